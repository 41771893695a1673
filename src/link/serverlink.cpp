#include "serverlink.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "transfer/filetransfer.h"
#include "transfer/partialfile.h"

#include <asio.hpp>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

using asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

constexpr std::u16string_view kNotFound = u"File not found on server!";
constexpr std::u16string_view kSaved = u"File has been saved";
constexpr std::u16string_view kSocketError = u"socket error socket error socket error";
constexpr std::u16string_view kSent = u"File was successfuly sent.";
constexpr std::u16string_view kSendError = u"An Error occured while sending the file.";

// The service's own refusals that our texts explain better than its words.
constexpr std::string_view kWrongLoginReply = "!Wrong user / pass";
constexpr std::string_view kNoDatabaseReply = "!Databaza neexistuje";
constexpr std::string_view kCannotDownloadReply = "!You cannot download";
constexpr std::string_view kNoRightsReply = "!You do not have the rights";
constexpr std::string_view kNoSuchFileReply = "!File does not exist";

// How often a waiting transfer looks at the cancel flag.
constexpr auto kSlice = 100ms;

std::u16string Quoted(std::u16string_view name)
{
    return u"„" + std::u16string(name) + u"“";
}

std::u16string Number(long long value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A reply line of the service as the user reads it: without its first character and line end.
std::u16string ReplyText(const std::string& reply)
{
    const std::string line = Trimmed(reply);
    return FromCodePage1250(std::string_view(line).substr(line.empty() ? 0 : 1));
}

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One transfer's bounds: every wait for the server ends when the user cancels or the server has
// been silent for the control's time, and says which.
class Watch
{
public:
    explicit Watch(LinkControl& control) : m_control(control) {}

    bool Wait(tcp::socket& socket, SocketWait direction)
    {
        const auto deadline = std::chrono::steady_clock::now() + m_control.silence;
        for (;;) {
            if (m_control.cancel) {
                m_failure = LinkFailure::Cancelled;
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                m_failure = LinkFailure::TimedOut;
                return false;
            }
            if (WaitForSocket(socket, direction, std::min<std::chrono::milliseconds>(left, kSlice)))
                return true;
        }
    }

    TransferWait Hook(tcp::socket& socket)
    {
        return [this, &socket](SocketWait direction, std::uint64_t bytes) {
            m_control.bytes = bytes;
            return Wait(socket, direction);
        };
    }

    // Runs the asynchronous work queued on io until done says so, within the same bounds.
    bool Run(asio::io_context& io, const bool& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + m_control.silence;
        while (!done) {
            if (m_control.cancel) {
                m_failure = LinkFailure::Cancelled;
                return false;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                m_failure = LinkFailure::TimedOut;
                return false;
            }
            io.run_for(kSlice);
            if (io.stopped() && !done)
                io.restart();
        }
        return true;
    }

    // Why the last wait failed; Broken when no wait did.
    LinkFailure Failure() const { return m_failure; }
    std::chrono::milliseconds Silence() const { return m_control.silence; }

private:
    LinkControl& m_control;
    LinkFailure m_failure = LinkFailure::Broken;
};

// One reply line of the service; the service sends nothing more until it hears from us, so
// reading up to the line end takes no bytes of what follows.
std::optional<std::string> ReceiveReply(tcp::socket& socket, Watch& watch)
{
    std::string reply;
    std::array<char, 512> buffer;
    while (reply.size() < buffer.size() && (reply.empty() || reply.back() != '\n')) {
        if (!watch.Wait(socket, SocketWait::Read))
            return std::nullopt;
        asio::error_code error;
        const std::size_t count =
            socket.read_some(asio::buffer(buffer.data(), buffer.size() - reply.size()), error);
        if (error || count == 0)
            return reply.empty() ? std::nullopt : std::optional(reply);
        reply.append(buffer.data(), count);
    }
    return reply;
}

bool Send(tcp::socket& socket, Watch& watch, std::string_view text)
{
    return watch.Wait(socket, SocketWait::Write) && SendText(socket, text);
}

// A transfer that ended early: its failure, the detail for a log and the messages for the user.
class Failing
{
public:
    Failing(LinkResult& result, const ServerEndpoint& server) : m_result(result), m_server(server) {}

    void Fail(LinkFailure failure, std::string detail)
    {
        m_result.ok = false;
        m_result.failure = failure;
        m_result.detail = std::move(detail);
        switch (failure) {
        case LinkFailure::Unreachable:
            Tell(u"Server " + FromUtf8(m_server.host) + u":" + Number(m_server.port) +
                 u" nie je dostupný. Skontrolujte adresu servera (Server > Zmenť IP adresu servera) a či "
                 u"server beží.");
            break;
        case LinkFailure::WrongLogin:
            Tell(u"Server odmietol meno alebo heslo. Pri ďalšom príkaze ich zadajte znova.");
            break;
        case LinkFailure::NoUserDatabase:
            Tell(u"Server nemá databázu používateľov, nikto sa nemôže prihlásiť. Učiteľ ju musí na server "
                 u"uložiť.");
            break;
        default:
            break;
        }
    }

    // A broken connection, a silent server or the user's cancel, from the watch.
    void Interrupted(const Watch& watch, std::string detail)
    {
        const LinkFailure failure = watch.Failure();
        Fail(failure, std::move(detail));
        switch (failure) {
        case LinkFailure::TimedOut:
            Tell(u"Server neodpovedal " + Number((watch.Silence().count() + 999) / 1000) +
                 u" s, prenos bol prerušený.");
            break;
        case LinkFailure::Cancelled:
            Tell(u"Prenos bol zrušený.");
            break;
        default:
            Tell(u"Spojenie so serverom sa prerušilo, prenos nebol dokončený.");
            break;
        }
    }

    void Tell(std::u16string text) { m_result.messages.push_back(std::move(text)); }

private:
    LinkResult& m_result;
    const ServerEndpoint& m_server;
};

// Connects and logs in. False, with the failure set, when the server cannot be reached, refuses
// the login or stops answering.
bool OpenSession(tcp::socket& socket, asio::io_context& io, const ServerEndpoint& server,
                 std::u16string_view login, std::u16string_view password, Watch& watch, Failing& fail)
{
    tcp::resolver resolver(io);
    bool resolved = false;
    asio::error_code error;
    tcp::resolver::results_type addresses;
    resolver.async_resolve(tcp::v4(), server.host, std::to_string(server.port),
                           [&](const asio::error_code& e, tcp::resolver::results_type results) {
                               error = e;
                               addresses = std::move(results);
                               resolved = true;
                           });
    if (!watch.Run(io, resolved)) {
        resolver.cancel();
        fail.Interrupted(watch, "no answer while looking up " + server.host);
        return false;
    }
    if (error || addresses.empty()) {
        fail.Fail(LinkFailure::Unreachable, "cannot resolve " + server.host);
        return false;
    }
    bool connected = false;
    socket.async_connect(addresses.begin()->endpoint(), [&](const asio::error_code& e) {
        error = e;
        connected = true;
    });
    if (!watch.Run(io, connected)) {
        socket.close(error);
        fail.Interrupted(watch, "no answer from " + server.host + ":" + std::to_string(server.port));
        return false;
    }
    if (error) {
        fail.Fail(LinkFailure::Unreachable, "cannot connect to " + server.host + ":" +
                                                std::to_string(server.port) + ": " + error.message());
        return false;
    }
    const std::optional<std::string> greeting = ReceiveReply(socket, watch);
    if (!greeting) {
        fail.Interrupted(watch, "the server closed the connection");
        return false;
    }
    // A service with every connection taken says so instead of its greeting.
    if (!greeting->empty() && greeting->front() == '!') {
        fail.Fail(LinkFailure::Refused, "the server refused: " + Trimmed(*greeting));
        fail.Tell(ReplyText(*greeting));
        return false;
    }
    const std::optional<std::string> reply =
        Send(socket, watch, "auth " + ToCodePage1250(login) + " " + ToCodePage1250(password) + "\r\n")
            ? ReceiveReply(socket, watch)
            : std::nullopt;
    if (!reply) {
        fail.Interrupted(watch, "the server closed the connection");
        return false;
    }
    if (StartsWith(*reply, kWrongLoginReply)) {
        fail.Fail(LinkFailure::WrongLogin, "the server refused the login: " + Trimmed(*reply));
        return false;
    }
    if (StartsWith(*reply, kNoDatabaseReply)) {
        fail.Fail(LinkFailure::NoUserDatabase, "the server refused: " + Trimmed(*reply));
        return false;
    }
    return true;
}

// Explains a refusal of FILE or SAVE: a login, a database, rights, a missing file, or the
// server's own words.
void Refusal(Failing& fail, const std::string& reply, std::u16string_view fileName, LinkDirection direction)
{
    const std::string detail = "the server refused: " + Trimmed(reply);
    if (StartsWith(reply, kWrongLoginReply)) {
        fail.Fail(LinkFailure::WrongLogin, detail);
    } else if (StartsWith(reply, kNoDatabaseReply)) {
        fail.Fail(LinkFailure::NoUserDatabase, detail);
    } else if (StartsWith(reply, kNoSuchFileReply)) {
        fail.Fail(LinkFailure::NotOnServer, detail);
        fail.Tell(u"Súbor " + Quoted(fileName) + u" na serveri nie je.");
    } else if (StartsWith(reply, kCannotDownloadReply) || StartsWith(reply, kNoRightsReply)) {
        fail.Fail(LinkFailure::NoRights, detail);
        fail.Tell(u"Súbor " + Quoted(fileName) +
                  (direction == LinkDirection::Download
                       ? u" si s týmto prihlásením nemôžete stiahnuť."
                       : u" nemôžete s týmto prihlásením uložiť na server.") +
                  u" Prihláste sa inak (Úpravy > Zmeniť používateľa).");
    } else {
        fail.Fail(LinkFailure::Refused, detail);
        fail.Tell(ReplyText(reply));
    }
}

LinkResult Download(const ServerEndpoint& server, std::u16string_view login, std::u16string_view password,
                    std::u16string_view fileName, const std::filesystem::path& localFolder,
                    LinkControl& control)
{
    LinkResult result;
    Failing fail(result, server);
    Watch watch(control);
    const std::u16string localName = LocalNameFor(fileName);
    if (localName.empty() || localName == u"." || localName == u"..") {
        result.detail = "no local file name in " + ToUtf8(fileName);
        return result;
    }
    asio::io_context io;
    tcp::socket socket(io);
    if (!OpenSession(socket, io, server, login, password, watch, fail))
        return result;
    if (!Send(socket, watch, "file " + ToCodePage1250(fileName) + "\r\n")) {
        fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    const std::optional<std::string> reply = ReceiveReply(socket, watch);
    if (!reply) {
        fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    if (reply->empty() || reply->front() != '#') {
        if (reply->find(kErrorMarker) != std::string::npos)
            fail.Tell(std::u16string(kNotFound));
        Refusal(fail, *reply, fileName, LinkDirection::Download);
        return result;
    }
    PartialFile file(localFolder / std::filesystem::u8path(ToUtf8(localName)));
    if (!file.IsOpen()) {
        fail.Fail(LinkFailure::LocalFile, "cannot create the local file " + ToUtf8(localName));
        fail.Tell(u"Súbor " + Quoted(localName) + u" sa nedá vytvoriť v priečinku " +
                  FromUtf8(PathToUtf8(localFolder)) + u".");
        return result;
    }
    if (!Send(socket, watch, "#OK\r\n")) {
        fail.Tell(std::u16string(kSocketError));
        fail.Interrupted(watch, "the connection broke");
        return result;
    }
    const ReceiveOutcome outcome = ReceiveFile(socket, file.Stream(), watch.Hook(socket));
    switch (outcome) {
    case ReceiveOutcome::Saved:
        if (!file.Commit()) {
            fail.Fail(LinkFailure::LocalFile, "cannot write the local file " + ToUtf8(localName));
            fail.Tell(u"Súbor " + Quoted(localName) + u" sa nedá zapísať.");
            return result;
        }
        result.ok = true;
        result.messages.emplace_back(kSaved);
        return result;
    case ReceiveOutcome::NotFound:
        fail.Tell(std::u16string(kNotFound));
        fail.Fail(LinkFailure::NotOnServer, std::string(ReceiveOutcomeText(outcome)));
        fail.Tell(u"Súbor " + Quoted(fileName) + u" sa na serveri nedá otvoriť.");
        return result;
    case ReceiveOutcome::SocketError:
        // A refused wait (silence, cancel) shows as a receive error; the user hears which.
        if (watch.Failure() == LinkFailure::Broken)
            fail.Tell(std::u16string(kSocketError));
        fail.Interrupted(watch, std::string(ReceiveOutcomeText(outcome)));
        break;
    case ReceiveOutcome::Closed:
        fail.Interrupted(watch, std::string(ReceiveOutcomeText(outcome)));
        break;
    case ReceiveOutcome::WriteError:
        fail.Fail(LinkFailure::LocalFile, std::string(ReceiveOutcomeText(outcome)));
        fail.Tell(u"Súbor " + Quoted(localName) + u" sa nedá zapísať.");
        return result;
    }
    fail.Tell(u"Miestny súbor " + Quoted(localName) + u" zostal nezmenený.");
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
                  const std::filesystem::path& path, std::u16string_view remoteName, LinkControl& control)
{
    LinkResult result;
    Failing fail(result, server);
    Watch watch(control);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary)) {
        fail.Tell(std::u16string(kSendError));
        fail.Fail(LinkFailure::LocalFile, "cannot open the local file " + PathToUtf8(path));
        fail.Tell(u"Súbor " + FromUtf8(PathToUtf8(path)) + u" sa nedá otvoriť.");
        return result;
    }
    if (const std::optional<std::string> problem = FramingProblem(path)) {
        fail.Tell(std::u16string(kSendError));
        fail.Fail(LinkFailure::LocalFile, *problem);
        fail.Tell(u"Súbor " + FromUtf8(PathToUtf8(path)) +
                  u" obsahuje bajty, ktoré by prenos ukončili predčasne; takto sa odoslať nedá.");
        return result;
    }
    asio::io_context io;
    tcp::socket socket(io);
    if (!OpenSession(socket, io, server, login, password, watch, fail)) {
        result.messages.insert(result.messages.begin(), std::u16string(kSendError));
        return result;
    }
    if (!Send(socket, watch, "save " + ToCodePage1250(remoteName) + "\r\n")) {
        fail.Tell(std::u16string(kSendError));
        fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    const std::optional<std::string> reply = ReceiveReply(socket, watch);
    if (!reply || reply->empty() || reply->front() != '#') {
        fail.Tell(std::u16string(kSendError));
        if (reply)
            Refusal(fail, *reply, remoteName, LinkDirection::Upload);
        else
            fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    if (SendFile(socket, path, watch.Hook(socket)) != SendOutcome::Sent ||
        !Send(socket, watch, "#File sent successfully.\r\n")) {
        fail.Tell(std::u16string(kSendError));
        fail.Interrupted(watch, "the connection broke while sending");
        return result;
    }
    // A server that judges what it got (a hand-in, a review) says so in one line: "#" stored,
    // "!" refused. Others close the connection once the file is stored.
    const std::optional<std::string> verdict = ReceiveReply(socket, watch);
    if (!verdict && watch.Failure() != LinkFailure::Broken) {
        fail.Interrupted(watch, "no word from the server after sending");
        return result;
    }
    socket.shutdown(tcp::socket::shutdown_send, error);
    std::array<char, 64> rest;
    while (!error && watch.Wait(socket, SocketWait::Read))
        socket.read_some(asio::buffer(rest), error);
    if (verdict && !verdict->empty() && verdict->front() == '!') {
        fail.Fail(LinkFailure::Refused, "the server refused: " + Trimmed(*verdict));
        fail.Tell(ReplyText(*verdict));
        return result;
    }
    result.ok = true;
    if (verdict && !verdict->empty() && verdict->front() == '#')
        result.messages.push_back(ReplyText(*verdict));
    else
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
                        const std::filesystem::path& localFolder, LinkControl* control)
{
    if (direction == LinkDirection::Upload)
        return StoreFile(server, login, password, localFolder / std::filesystem::u8path(ToUtf8(fileName)),
                         fileName, control);
    LinkControl own;
    try {
        return Download(server, login, password, fileName, localFolder, control ? *control : own);
    } catch (const std::exception& failure) {
        LinkResult result;
        result.failure = LinkFailure::Broken;
        result.detail = failure.what();
        return result;
    }
}

LinkResult StoreFile(const ServerEndpoint& server, std::u16string_view login, std::u16string_view password,
                     const std::filesystem::path& localFile, std::u16string_view remoteName,
                     LinkControl* control)
{
    LinkControl own;
    try {
        return Upload(server, login, password, localFile, remoteName, control ? *control : own);
    } catch (const std::exception& failure) {
        LinkResult result;
        result.failure = LinkFailure::Broken;
        result.detail = failure.what();
        return result;
    }
}
