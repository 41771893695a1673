#include "servermenucommands.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>

CServerMenuCommands::CServerMenuCommands(QWidget* parent, Prompt& prompt, OpenDocument open,
                                         LoginDialogCredentials::Runner runLogin)
    : m_parent(parent), m_open(std::move(open)), m_login(parent, std::move(runLogin)), m_menu(m_login, prompt)
{
    // The transfer blocks the window; the cursor says so until the messages come.
    m_menu.SetBusyIndicator([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

void CServerMenuCommands::RegisterCommands(CommandRegistry& registry)
{
    for (int id : {CommandId::FetchTest, CommandId::FetchStudents, CommandId::FetchQuestions,
                   CommandId::FetchTests, CommandId::StoreStudents, CommandId::StoreQuestions,
                   CommandId::StoreTests, CommandId::ChangeUser, CommandId::ServerAddress})
        registry.Register(id, [this, id] { Run(id); });
}

bool CServerMenuCommands::Handles(int command)
{
    return (command >= CommandId::FetchTest && command <= CommandId::StoreTests) ||
           command == CommandId::ChangeUser || command == CommandId::ServerAddress;
}

bool CServerMenuCommands::Run(int command)
{
    if (!Handles(command))
        return false;
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    if (command == CommandId::ServerAddress) {
        ChangeServerAddress(m_parent, settings, m_askAddress);
        return true;
    }
    if (command == CommandId::ChangeUser) {
        m_menu.PromptCredentials();
        return true;
    }
    ServerEndpoint endpoint = ServerEndpointFrom(settings);
    endpoint.port = m_port;
    const std::filesystem::path folder = std::filesystem::current_path();
    const std::optional<ServerMenu::Outcome> outcome = m_menu.Run(command, endpoint, folder);
    if (outcome && command == CommandId::FetchTest && outcome->result.ok && m_open) {
        const std::u16string local = LocalNameFor(outcome->fileName);
        m_open(QDir(QString::fromStdString(folder.string())).filePath(QString::fromStdU16String(local)));
    }
    return true;
}
