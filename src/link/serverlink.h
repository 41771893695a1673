#pragma once

// The workbench's side of the file service: one connection per file, logging in with the user's
// credentials, then fetching a file into the local folder or storing a local file on the server.
// Nothing here shows a window: the outcome comes back as the texts the user is to be told.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ServerEndpoint
{
    std::string host = "127.0.0.1"; // an IPv4 address in dotted form or a host name
    std::uint16_t port = 20248;
};

enum class LinkDirection
{
    Download,
    Upload
};

struct LinkResult
{
    bool ok = false;
    std::vector<std::u16string> messages; // what the workbench shows, in order ("File has been saved", ...)
    std::string detail;                   // why it failed, for a log or a command line
};

// The name a download is stored under: the part of the requested name after the last "\" or "/".
std::u16string LocalNameFor(std::u16string_view requestedName);

// A download lands in the folder under LocalNameFor(fileName) only when it arrived whole; a
// failed download never creates or empties the local file. An upload sends the file of that
// name from the folder.
LinkResult TransferFile(LinkDirection direction, const ServerEndpoint& server, std::u16string_view login,
                        std::u16string_view password, std::u16string_view fileName,
                        const std::filesystem::path& localFolder);
