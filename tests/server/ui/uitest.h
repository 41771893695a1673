#pragma once

// The builders of the administration tests, and Qt's side of their texts.

#include "server/admin/admintest.h"

#include <QString>

inline QString Q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
