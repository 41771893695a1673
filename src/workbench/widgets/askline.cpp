#include "askline.h"

#include <QFontMetrics>
#include <QInputDialog>

#include <algorithm>

std::optional<QString> AskLine(QWidget* parent, const QString& title, const QString& label,
                               const QString& text)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    // The title bar also holds the window's buttons.
    const QFontMetrics metrics(dialog.font());
    dialog.setMinimumWidth(std::max(320, metrics.horizontalAdvance(title) * 3 / 2 + 120));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
