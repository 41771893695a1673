#include "bootstrap.h"

#include "model/archive.h"
#include "model/textcodec.h"

#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

constexpr std::string_view kHashKey = "password-hash=";

} // namespace

BootstrapPassword BootstrapPassword::FromPlain(std::u16string password)
{
    BootstrapPassword result;
    result.m_plain = std::move(password);
    return result;
}

BootstrapPassword BootstrapPassword::FromHash(std::string hash)
{
    BootstrapPassword result;
    result.m_hash = std::move(hash);
    return result;
}

bool BootstrapPassword::Matches(std::u16string_view password) const
{
    if (m_hash.empty())
        return password == m_plain;
    if (!SodiumReady())
        return false;
    const std::string utf8 = ToUtf8(password);
    return crypto_pwhash_str_verify(m_hash.c_str(), utf8.data(), utf8.size()) == 0;
}

std::string HashBootstrapPassword(std::u16string_view password)
{
    if (!SodiumReady())
        return {};
    const std::string utf8 = ToUtf8(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.data(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return hash;
}

std::filesystem::path BootstrapSettingsPath()
{
#ifdef _WIN32
    if (const char* appData = std::getenv("APPDATA"))
        return std::filesystem::u8path(appData) / "brellis" / "bootstrap";
#else
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::u8path(config) / "brellis" / "bootstrap";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::u8path(home) / ".config" / "brellis" / "bootstrap";
#endif
    return {};
}

BootstrapPassword LoadBootstrapPassword(const std::filesystem::path& settingsFile)
{
    if (const char* fromEnvironment = std::getenv("BRELLIS_BOOTSTRAP_PASSWORD"))
        return BootstrapPassword::FromPlain(FromUtf8(fromEnvironment));
    if (settingsFile.empty())
        return {};
    std::ifstream in(settingsFile);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kHashKey))
            return BootstrapPassword::FromHash(line.substr(kHashKey.size()));
    }
    return {};
}

bool SaveBootstrapPassword(std::u16string_view password, const std::filesystem::path& settingsFile)
{
    namespace fs = std::filesystem;
    if (settingsFile.empty())
        return false;
    const std::string hash = HashBootstrapPassword(password);
    if (hash.empty())
        return false;
    std::error_code error;
    fs::create_directories(settingsFile.parent_path(), error);
    const std::string text = std::string(kHashKey) + hash + '\n';
    return WriteFileBytes(PathToUtf8(settingsFile),
                          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                          FileAccess::OwnerOnly);
}
