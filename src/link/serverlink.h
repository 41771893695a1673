#pragma once

// The workbench's side of the file service: one connection per file, logging in with the user's
// credentials, then fetching a file into the local folder or storing a local file on the server.
// Nothing here shows a window: the outcome comes back as the texts the user is to be told.

#include "protocol/protocol.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ServerEndpoint
{
    std::string host = "127.0.0.1"; // an IPv4 address in dotted form or a host name
    std::uint16_t port = kFileServicePort;
};

enum class LinkDirection
{
    Download,
    Upload
};

// Why a transfer failed, for the workbench to act on (a refused login clears the credentials).
enum class LinkFailure
{
    None,
    Unreachable,    // no address for the host, or nobody listens there
    WrongLogin,     // the server refused the login or the password
    NoUserDatabase, // the server has no user database, so nobody can log in
    NotOnServer,    // the file to fetch is not on the server
    NoRights,       // the login may not fetch or store that file
    Refused,        // the server said no in words of its own (busy, a hand-in refused, ...)
    Broken,         // the connection broke in the middle
    TimedOut,       // the server stopped answering
    Cancelled,      // the user stopped the transfer
    LocalFile,      // the local file could not be read or written
};

struct LinkResult
{
    bool ok = false;
    LinkFailure failure = LinkFailure::None;
    std::vector<std::u16string> messages; // what the workbench shows, in order ("File has been saved", ...)
    std::string detail;                   // why it failed, for a log or a command line
    // The server's line that refused the transfer, when it is one of the protocol's replies: the
    // workbench's advice depends on it (a test handed in already is not to be handed in again).
    std::optional<Reply> refusal;
};

// Lets the workbench follow a transfer that runs on another thread and stop it. Without one a
// transfer still ends when the server stays silent for the default time.
struct LinkControl
{
    static constexpr std::chrono::milliseconds kDefaultSilence{30000};

    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> bytes{0}; // moved so far
    std::chrono::milliseconds silence = kDefaultSilence;
};

// The name a download is stored under: the part of the requested name after the last "\" or "/".
std::u16string LocalNameFor(std::u16string_view requestedName);

// A download lands in the folder under LocalNameFor(fileName) only when it arrived whole; a
// failed download never creates or empties the local file. An upload sends the file of that
// name from the folder.
LinkResult TransferFile(LinkDirection direction, const ServerEndpoint& server, std::u16string_view login,
                        std::u16string_view password, std::u16string_view fileName,
                        const std::filesystem::path& localFolder, LinkControl* control = nullptr);

// A hand-in and a teacher's review are judged by the server, which always answers them with a
// verdict; a plain file is stored when the server closes the connection.
enum class UploadKind
{
    Plain,
    Judged,
};

// Stores a local file of any name as the server's file remoteName: a hand-in stores the saved
// test as the file of the student's login. A judged upload that ends without the server's verdict
// (the server stopped in between) is a failure: whether it was taken is not known, and handing it
// in again tells.
LinkResult StoreFile(const ServerEndpoint& server, std::u16string_view login, std::u16string_view password,
                     const std::filesystem::path& localFile, std::u16string_view remoteName,
                     LinkControl* control = nullptr, UploadKind kind = UploadKind::Plain);
