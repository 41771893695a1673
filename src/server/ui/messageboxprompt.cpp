#include "messageboxprompt.h"

#include <QMessageBox>
#include <QString>

bool MessageBoxPrompt::AskYesNo(const std::u16string& question)
{
    return QMessageBox::question(m_parent, QStringLiteral("Brellis"), QString::fromStdU16String(question),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompt::Tell(const std::u16string& message)
{
    QMessageBox::information(m_parent, QStringLiteral("Brellis"), QString::fromStdU16String(message));
}
