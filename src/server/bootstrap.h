#pragma once

// The bootstrap password: the password of the login "Tolvu" while the server has no user
// database file, so the first teacher account can be made. It is a setting of the operator's
// account, kept outside the served folder where no client can download it, stored as a salted
// hash; the environment variable BRELLIS_BOOTSTRAP_PASSWORD overrides it. Default: empty.

#include <filesystem>
#include <string>
#include <string_view>

class BootstrapPassword
{
public:
    // The empty password.
    BootstrapPassword() = default;
    static BootstrapPassword FromPlain(std::u16string password);
    // A hash made by HashBootstrapPassword.
    static BootstrapPassword FromHash(std::string hash);

    bool Matches(std::u16string_view password) const;

private:
    std::u16string m_plain;
    std::string m_hash; // when set, it decides alone
};

// A salted, slow hash of the password in libsodium's string form; empty when hashing fails.
std::string HashBootstrapPassword(std::u16string_view password);

// $XDG_CONFIG_HOME/brellis/bootstrap (or ~/.config/..., %APPDATA%\brellis\bootstrap on Windows).
std::filesystem::path BootstrapSettingsPath();

// The environment variable when it is set, else the stored hash, else the empty password.
BootstrapPassword LoadBootstrapPassword(const std::filesystem::path& settingsFile = BootstrapSettingsPath());

// Stores the hash of the password, readable by the owner only; false when it cannot be written.
bool SaveBootstrapPassword(std::u16string_view password,
                           const std::filesystem::path& settingsFile = BootstrapSettingsPath());
