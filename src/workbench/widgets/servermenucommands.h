#pragma once

// The server menu of the main window: the transfer commands with the login dialog, "Zmeniť
// používateľa", and "Zmenť IP adresu servera" for the address kept in the settings. A fetched test
// is opened in the view, since the file has no extension the Open dialog would show.

#include "workbench/document/commandregistry.h"
#include "workbench/pages/servermenu.h"
#include "workbench/widgets/logindialog.h"
#include "workbench/widgets/serveraddress.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

class CServerMenuCommands
{
public:
    using OpenDocument = std::function<void(const QString& path)>;

    CServerMenuCommands(QWidget* parent, Prompt& prompt, OpenDocument open,
                        LoginDialogCredentials::Runner runLogin = {});

    // The transfer commands, "Zmeniť používateľa" and the server address, always enabled.
    void RegisterCommands(CommandRegistry& registry);
    static bool Handles(int command);
    // Carries out a server command; false for any other id.
    bool Run(int command);

    // Tests ask for the address here instead of a dialog.
    void SetAddressQuestion(AddressQuestion ask) { m_askAddress = std::move(ask); }
    // The service listens on the fixed port; tests run one on a free port.
    void SetPort(std::uint16_t port) { m_port = port; }
    const ServerMenu& Menu() const { return m_menu; }

private:
    QWidget* m_parent;
    OpenDocument m_open;
    LoginDialogCredentials m_login;
    ServerMenu m_menu;
    AddressQuestion m_askAddress;
    std::uint16_t m_port = ServerEndpoint{}.port;
};
