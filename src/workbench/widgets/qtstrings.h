#pragma once

// Texts and paths between the page logic, which keeps them as UTF-8 std::string, and Qt.

#include <QString>

#include <string>

inline QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToPath(const QString& path)
{
    return path.toStdString();
}
