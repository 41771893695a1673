#include "messageboxprompt.h"

#include <QMessageBox>

bool MessageBoxPrompt::AskYesNo(const std::u16string& question)
{
    return QMessageBox::warning(m_parent, QString(), QString::fromStdU16String(question),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompt::Tell(const std::u16string& message)
{
    QMessageBox::information(m_parent, QString(), QString::fromStdU16String(message));
}
