#include "servermenu.h"

int ServerMenu::PromptCredentials()
{
    for (;;) {
        std::u16string login;
        std::u16string password;
        switch (m_dialog.Ask(login, password)) {
        case CredentialsDialog::Outcome::NotShown:
            m_prompt.Tell(kDialogNotCreated);
            return -1;
        case CredentialsDialog::Outcome::Cancelled:
            return 2;
        case CredentialsDialog::Outcome::Confirmed:
            if (!login.empty() && !password.empty()) {
                m_login = std::move(login);
                m_password = std::move(password);
                return 0;
            }
            break;
        }
    }
}

std::u16string ServerMenu::FileOfCommand(int command) const
{
    switch (command) {
    case CommandId::FetchTest:
        return m_login;
    case CommandId::FetchStudents:
    case CommandId::StoreStudents:
        return u"userdb";
    case CommandId::FetchQuestions:
    case CommandId::StoreQuestions:
        return u"quesdb";
    case CommandId::FetchTests:
    case CommandId::StoreTests:
        return u"testdb_bla";
    default:
        return {};
    }
}

std::optional<ServerMenu::Outcome> ServerMenu::Run(int command, const ServerEndpoint& server,
                                                   const std::filesystem::path& folder)
{
    if (command == CommandId::ChangeUser) {
        PromptCredentials();
        return std::nullopt;
    }
    if (command < CommandId::FetchTest || command > CommandId::StoreTests)
        return std::nullopt;
    while (!HasCredentials()) {
        if (PromptCredentials() != 0)
            return std::nullopt;
    }
    Outcome outcome;
    outcome.fileName = FileOfCommand(command);
    outcome.direction = command >= CommandId::StoreStudents ? LinkDirection::Upload : LinkDirection::Download;
    if (m_busy)
        m_busy(true);
    outcome.result = TransferFile(outcome.direction, server, m_login, m_password, outcome.fileName, folder);
    if (m_busy)
        m_busy(false);
    for (const std::u16string& message : outcome.result.messages)
        m_prompt.Tell(message);
    return outcome;
}
