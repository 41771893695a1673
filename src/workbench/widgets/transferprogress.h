#pragma once

// A server transfer beside a progress dialog: the transfer runs on a thread of its own, so the
// window keeps painting; the dialog says how much has moved and its "Zrušiť" stops the transfer.

#include "link/serverlink.h"

#include <QString>

#include <functional>

class QWidget;

LinkResult RunWithProgress(QWidget* parent, const QString& caption,
                           const std::function<LinkResult(LinkControl&)>& transfer);
