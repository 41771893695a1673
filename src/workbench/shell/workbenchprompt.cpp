#include "workbenchprompt.h"

#include <QMessageBox>

bool WorkbenchPrompt::AskYesNo(const std::u16string& question)
{
    if (m_script)
        return m_script->AskYesNo(question);
    return QMessageBox::warning(m_parent, QString(), QString::fromStdU16String(question),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void WorkbenchPrompt::Tell(const std::u16string& message)
{
    if (m_script) {
        m_script->Tell(message);
        return;
    }
    QMessageBox::information(m_parent, QString(), QString::fromStdU16String(message));
}
