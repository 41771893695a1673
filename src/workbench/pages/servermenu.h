#pragma once

// The commands of the server menu: the credentials the user typed, kept for the life of the
// window, and one transfer per command between the local folder and the server's file service.
// The login dialog and the messages come through interfaces, so tests drive it without windows.

#include "link/serverlink.h"
#include "model/prompt.h"
#include "workbench/document/commandids.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CredentialsDialog
{
public:
    enum class Outcome
    {
        Confirmed,
        Cancelled,
        // The dialog could not be shown at all.
        NotShown,
    };
    virtual ~CredentialsDialog() = default;
    // Shows the dialog once; on Confirmed the two fields hold what was typed (either may be empty).
    virtual Outcome Ask(std::u16string& login, std::u16string& password) = 0;
};

inline constexpr char16_t kDialogNotCreated[] = u"Dialog box could not be created!";

class ServerMenu
{
public:
    ServerMenu(CredentialsDialog& dialog, Prompt& prompt) : m_dialog(dialog), m_prompt(prompt) {}

    // 0 once both fields are filled in and stored, 2 when the user cancelled (the stored ones
    // stay), -1 when the dialog could not be shown. A confirmed dialog with an empty field is
    // shown again.
    int PromptCredentials();

    // What one transfer command did: nothing when it ended before connecting.
    struct Outcome
    {
        std::u16string fileName;
        LinkDirection direction = LinkDirection::Download;
        LinkResult result;
    };

    // Commands 32803 to 32809: asks for credentials while either is empty, then moves the command's
    // file and tells the user the link's messages. 32811 asks for new credentials. Any other id,
    // and a command the user cancelled, give nothing.
    std::optional<Outcome> Run(int command, const ServerEndpoint& server,
                               const std::filesystem::path& folder);

    // The file a transfer command moves; for 32803 the login itself. Empty for other ids.
    std::u16string FileOfCommand(int command) const;

    // Called with true before a transfer blocks and with false after it, before any message.
    void SetBusyIndicator(std::function<void(bool)> busy) { m_busy = std::move(busy); }

    const std::u16string& Login() const { return m_login; }
    bool HasCredentials() const { return !m_login.empty() && !m_password.empty(); }

private:
    CredentialsDialog& m_dialog;
    Prompt& m_prompt;
    std::u16string m_login;
    std::u16string m_password;
    std::function<void(bool)> m_busy;
};
