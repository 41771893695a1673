#pragma once

// A one-line question in a small dialog wide enough for its title, which window managers would
// otherwise cut to "Získaj…udenta".

#include <QString>

#include <optional>

class QWidget;

// The text typed, or nothing when the dialog was cancelled.
std::optional<QString> AskLine(QWidget* parent, const QString& title, const QString& label,
                               const QString& text = {});
