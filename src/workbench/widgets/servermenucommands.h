#pragma once

// The server menu of the main window: the transfer commands with the login dialog, "Zmeniť
// používateľa", and "Zmenť IP adresu servera" for the address kept in the settings. A fetched test
// is opened in the view, since the file has no extension the Open dialog would show.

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
    using PromptSource = std::function<Prompt&()>;
    using OpenDocument = std::function<void(const QString& path)>;

    CServerMenuCommands(QWidget* parent, PromptSource prompt, OpenDocument open,
                        LoginDialogCredentials::Runner runLogin = {});

    static bool Handles(int command);
    // Carries out a server command; false for any other id.
    bool Run(int command);

    // Tests ask for the address here instead of a dialog.
    void SetAddressQuestion(AddressQuestion ask) { m_askAddress = std::move(ask); }
    // The service listens on the fixed port; tests run one on a free port.
    void SetPort(std::uint16_t port) { m_port = port; }
    const ServerMenu& Menu() const { return m_menu; }

private:
    // Hands whatever the link has to say to the prompt the view uses at the time.
    class ForwardingPrompt : public Prompt
    {
    public:
        explicit ForwardingPrompt(PromptSource source) : m_source(std::move(source)) {}
        bool AskYesNo(const std::u16string& question) override { return m_source().AskYesNo(question); }
        void Tell(const std::u16string& message) override { m_source().Tell(message); }

    private:
        PromptSource m_source;
    };

    QWidget* m_parent;
    ForwardingPrompt m_prompt;
    OpenDocument m_open;
    LoginDialogCredentials m_login;
    ServerMenu m_menu;
    AddressQuestion m_askAddress;
    std::uint16_t m_port = ServerEndpoint{}.port;
};
