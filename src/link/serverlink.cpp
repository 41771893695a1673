#include "serverlink.h"

#include "model/textcodec.h"
#include "transfer/filetransfer.h"
#include "transfer/partialfile.h"

#include <asio.hpp>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

using asio::ip::tcp;

namespace {

constexpr std::u16string_view kNotFound = u"File not found on server!";
constexpr std::u16string_view kSaved = u"File has been saved";
constexpr std::u16string_view kSocketError = u"socket error socket error socket error";
constexpr std::u16string_view kSent = u"File was successfuly sent.";
constexpr std::u16string_view kSendError = u"An Error occured while sending the file.";

// One reply line of the service; the service sends nothing more until it hears from us, so
// reading up to the line end takes no bytes of what follows.
std::optional<std::string> ReceiveReply(tcp::socket& socket)
{
    std::string reply;
    std::array<char, 512> buffer;
    while (reply.size() < buffer.size() && (reply.empty() || reply.back() != '\n')) {
        asio::error_code error;
        const std::size_t count =
            socket.read_some(asio::buffer(buffer.data(), buffer.size() - reply.size()), error);
        if (error || count == 0)
            return reply.empty() ? std::nullopt : std::optional(reply);
        reply.append(buffer.data(), count);
    }
    return reply;
}

// Connects and logs in; the reply to AUTH is not judged here: a refused login shows in the
// reply to the next line.
bool OpenSession(tcp::socket& socket, asio::io_context& io, const ServerEndpoint& server,
                 std::u16string_view login, std::u16string_view password, std::string& detail)
{
    asio::error_code error;
    tcp::resolver resolver(io);
    const auto addresses = resolver.resolve(tcp::v4(), server.host, std::to_string(server.port), error);
    if (error || addresses.empty()) {
        detail = "cannot resolve " + server.host;
        return false;
    }
    socket.connect(addresses.begin()->endpoint(), error);
    if (error) {
        detail =
            "cannot connect to " + server.host + ":" + std::to_string(server.port) + ": " + error.message();
        return false;
    }
    if (!ReceiveReply(socket)) {
        detail = "the server closed the connection";
        return false;
    }
    if (!SendText(socket, "auth " + ToCodePage1250(login) + " " + ToCodePage1250(password) + "\r\n") ||
        !ReceiveReply(socket)) {
        detail = "the server closed the connection";
        return false;
    }
    return true;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

LinkResult Download(const ServerEndpoint& server, std::u16string_view login, std::u16string_view password,
                    std::u16string_view fileName, const std::filesystem::path& localFolder)
{
    LinkResult result;
    const std::u16string localName = LocalNameFor(fileName);
    if (localName.empty() || localName == u"." || localName == u"..") {
        result.detail = "no local file name in " + ToUtf8(fileName);
        return result;
    }
    asio::io_context io;
    tcp::socket socket(io);
    if (!OpenSession(socket, io, server, login, password, result.detail))
        return result;
    if (!SendText(socket, "file " + ToCodePage1250(fileName) + "\r\n")) {
        result.detail = "the server closed the connection";
        return result;
    }
    const std::optional<std::string> reply = ReceiveReply(socket);
    if (!reply || reply->empty() || reply->front() != '#') {
        if (reply && reply->find(kErrorMarker) != std::string::npos)
            result.messages.emplace_back(kNotFound);
        result.detail = reply ? "the server refused: " + Trimmed(*reply) : "the server closed the connection";
        return result;
    }
    PartialFile file(localFolder / std::filesystem::u8path(ToUtf8(localName)));
    if (!file.IsOpen()) {
        result.detail = "cannot create the local file " + ToUtf8(localName);
        return result;
    }
    if (!SendText(socket, "#OK\r\n")) {
        result.messages.emplace_back(kSocketError);
        result.detail = "the connection broke";
        return result;
    }
    const ReceiveOutcome outcome = ReceiveFile(socket, file.Stream());
    switch (outcome) {
    case ReceiveOutcome::Saved:
        if (!file.Commit()) {
            result.detail = "cannot write the local file " + ToUtf8(localName);
            return result;
        }
        result.ok = true;
        result.messages.emplace_back(kSaved);
        return result;
    case ReceiveOutcome::NotFound:
        result.messages.emplace_back(kNotFound);
        break;
    case ReceiveOutcome::SocketError:
        result.messages.emplace_back(kSocketError);
        break;
    case ReceiveOutcome::Closed:
    case ReceiveOutcome::WriteError:
        break;
    }
    result.detail = std::string(ReceiveOutcomeText(outcome));
    return result;
}

// The receiver cuts a file at the end marker and takes the error marker early in the data for a
// refusal, so such a file would arrive cut short or not at all.
std::optional<std::string> FramingProblem(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (content.find(kEndMarker) != std::string::npos)
        return "the file holds the bytes \"#File\", which would end the transfer early";
    if (content.substr(0, 256).find(kErrorMarker) != std::string::npos)
        return "the file begins with the bytes \"!File\", which the server takes for a refusal";
    return std::nullopt;
}

LinkResult Upload(const ServerEndpoint& server, std::u16string_view login, std::u16string_view password,
                  std::u16string_view fileName, const std::filesystem::path& localFolder)
{
    LinkResult result;
    const std::filesystem::path path = localFolder / std::filesystem::u8path(ToUtf8(fileName));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary)) {
        result.messages.emplace_back(kSendError);
        result.detail = "cannot open the local file " + ToUtf8(fileName);
        return result;
    }
    if (const std::optional<std::string> problem = FramingProblem(path)) {
        result.messages.emplace_back(kSendError);
        result.detail = *problem;
        return result;
    }
    asio::io_context io;
    tcp::socket socket(io);
    if (!OpenSession(socket, io, server, login, password, result.detail))
        return result;
    const std::optional<std::string> reply =
        SendText(socket, "save " + ToCodePage1250(fileName) + "\r\n") ? ReceiveReply(socket) : std::nullopt;
    if (!reply || reply->empty() || reply->front() != '#') {
        result.messages.emplace_back(kSendError);
        result.detail = reply ? "the server refused: " + Trimmed(*reply) : "the server closed the connection";
        return result;
    }
    if (SendFile(socket, path) != SendOutcome::Sent || !SendText(socket, "#File sent successfully.\r\n")) {
        result.messages.emplace_back(kSendError);
        result.detail = "the connection broke while sending";
        return result;
    }
    // The service closes the connection once it has stored the file; waiting for that means
    // the file is in place when we report success.
    socket.shutdown(tcp::socket::shutdown_send, error);
    std::array<char, 64> rest;
    while (!error)
        socket.read_some(asio::buffer(rest), error);
    result.ok = true;
    result.messages.emplace_back(kSent);
    return result;
}

} // namespace

std::u16string LocalNameFor(std::u16string_view requestedName)
{
    const std::size_t slash = requestedName.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? requestedName
                                                             : requestedName.substr(slash + 1));
}

LinkResult TransferFile(LinkDirection direction, const ServerEndpoint& server, std::u16string_view login,
                        std::u16string_view password, std::u16string_view fileName,
                        const std::filesystem::path& localFolder)
{
    try {
        return direction == LinkDirection::Download ? Download(server, login, password, fileName, localFolder)
                                                    : Upload(server, login, password, fileName, localFolder);
    } catch (const std::exception& failure) {
        LinkResult result;
        result.detail = failure.what();
        return result;
    }
}
