#include "serverlink.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "protocol/protocol.h"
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

// What a line of the server means for the transfer: None to go on, or why it stops. Our own
// explanations replace the service's words where the workbench acts on the failure or knows
// better what the user can do about it.
LinkFailure Meaning(std::string_view line)
{
    const std::optional<Reply> reply = ClassifyReply(line);
    // An older or newer server's words decide by their first character.
    if (!reply)
        return IsSuccessLine(line) ? LinkFailure::None : LinkFailure::Refused;
    switch (*reply) {
    case Reply::Ready:
    case Reply::LoggedIn:
    case Reply::MayDownload:
    case Reply::Sent:
    case Reply::MayModify:
    case Reply::HandedIn:
    case Reply::HandedInLate:
    case Reply::ReviewStored:
    case Reply::TestStored:
        return LinkFailure::None;
    case Reply::WrongLogin:
    case Reply::NotLoggedIn:
        return LinkFailure::WrongLogin;
    case Reply::NoDatabase:
        return LinkFailure::NoUserDatabase;
    case Reply::NoSuchFile:
        return LinkFailure::NotOnServer;
    case Reply::CannotDownload:
    case Reply::NoRights:
        return LinkFailure::NoRights;
    case Reply::CannotOpen:
    case Reply::CannotCreate:
    case Reply::Busy:
    case Reply::AlreadyHandedIn:
    case Reply::HandInRunning:
    case Reply::NothingToHandIn:
    case Reply::NoTestDatabase:
    case Reply::NotATest:
    case Reply::NotYours:
    case Reply::NotAssigned:
    case Reply::AnswersUnmatched:
    case Reply::PointsOutOfRange:
    case Reply::NoGradebook:
    case Reply::NotStored:
    case Reply::DiskFull:
    case Reply::HandInMissing:
    case Reply::TooLarge:
        return LinkFailure::Refused;
    }
    return LinkFailure::Refused;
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
    Failing(LinkResult& result, const ServerEndpoint& server, std::u16string_view fileName,
            LinkDirection direction)
        : m_result(result), m_server(server), m_fileName(fileName), m_direction(direction)
    {
    }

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

    // A line of the server that stops the transfer, with the failure Meaning gave it.
    void Refused(LinkFailure failure, std::string_view line)
    {
        const std::u16string words = ReplyWords(line);
        Fail(failure, "the server refused: " + ToUtf8(words));
        m_result.refusal = ClassifyReply(line);
        switch (failure) {
        case LinkFailure::NotOnServer:
            Tell(u"Súbor " + Quoted(m_fileName) + u" na serveri nie je.");
            break;
        case LinkFailure::NoRights:
            Tell(u"Súbor " + Quoted(m_fileName) +
                 (m_direction == LinkDirection::Download
                      ? u" si s týmto prihlásením nemôžete stiahnuť."
                      : u" nemôžete s týmto prihlásením uložiť na server.") +
                 u" Prihláste sa inak (Úpravy > Zmeniť používateľa).");
            break;
        case LinkFailure::Refused:
            Tell(words);
            break;
        default: // Fail has explained a refused login or a missing user database
            break;
        }
    }

    void Tell(std::u16string text) { m_result.messages.push_back(std::move(text)); }

private:
    LinkResult& m_result;
    const ServerEndpoint& m_server;
    const std::u16string_view m_fileName;
    const LinkDirection m_direction;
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
    if (const LinkFailure failure = Meaning(*greeting); failure != LinkFailure::None) {
        fail.Refused(failure, *greeting);
        return false;
    }
    const std::optional<std::string> reply =
        Send(socket, watch, AuthLine(login, password)) ? ReceiveReply(socket, watch) : std::nullopt;
    if (!reply) {
        fail.Interrupted(watch, "the server closed the connection");
        return false;
    }
    if (const LinkFailure failure = Meaning(*reply); failure != LinkFailure::None) {
        fail.Refused(failure, *reply);
        return false;
    }
    return true;
}

LinkResult Download(const ServerEndpoint& server, std::u16string_view login, std::u16string_view password,
                    std::u16string_view fileName, const std::filesystem::path& localFolder,
                    LinkControl& control)
{
    LinkResult result;
    Failing fail(result, server, fileName, LinkDirection::Download);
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
    if (!Send(socket, watch, FileLine(fileName))) {
        fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    const std::optional<std::string> reply = ReceiveReply(socket, watch);
    if (!reply) {
        fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    if (const LinkFailure failure = Meaning(*reply); failure != LinkFailure::None) {
        // Users know the workbench's old word for a file the server will not give; ours follows it.
        const std::optional<Reply> refusal = ClassifyReply(*reply);
        if (refusal == Reply::NoSuchFile || refusal == Reply::CannotOpen)
            fail.Tell(std::u16string(kNotFound));
        fail.Refused(failure, *reply);
        return result;
    }
    // The users' passwords and the tests' keys stay the teacher's own on his machine too.
    const bool secret = localName == kUsersFile || localName == kTestsFile;
    PartialFile file(localFolder / std::filesystem::u8path(ToUtf8(localName)), secret);
    if (!file.IsOpen()) {
        fail.Fail(LinkFailure::LocalFile, "cannot create the local file " + ToUtf8(localName));
        fail.Tell(u"Súbor " + Quoted(localName) + u" sa nedá vytvoriť v priečinku " +
                  FromUtf8(PathToUtf8(localFolder)) + u".");
        return result;
    }
    if (!Send(socket, watch, kAcknowledgement)) {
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
                  const std::filesystem::path& path, std::u16string_view remoteName, LinkControl& control,
                  UploadKind kind)
{
    LinkResult result;
    Failing fail(result, server, remoteName, LinkDirection::Upload);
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
    if (!Send(socket, watch, SaveLine(remoteName))) {
        fail.Tell(std::u16string(kSendError));
        fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    const std::optional<std::string> reply = ReceiveReply(socket, watch);
    if (!reply) {
        fail.Tell(std::u16string(kSendError));
        fail.Interrupted(watch, "the server closed the connection");
        return result;
    }
    if (const LinkFailure failure = Meaning(*reply); failure != LinkFailure::None) {
        fail.Tell(std::u16string(kSendError));
        fail.Refused(failure, *reply);
        return result;
    }
    if (SendFile(socket, path, watch.Hook(socket)) != SendOutcome::Sent ||
        !Send(socket, watch, ReplyLine(Reply::Sent))) {
        fail.Tell(std::u16string(kSendError));
        fail.Interrupted(watch, "the connection broke while sending");
        return result;
    }
    // A server that judges what it got (a hand-in, a review) says so in one line, its verdict
    // perhaps followed by a detail such as the answers it took. Others close the connection once
    // the file is stored.
    const std::optional<std::string> verdict = ReceiveReply(socket, watch);
    if (!verdict && watch.Failure() != LinkFailure::Broken) {
        fail.Interrupted(watch, "no word from the server after sending");
        return result;
    }
    socket.shutdown(tcp::socket::shutdown_send, error);
    std::array<char, 64> rest;
    while (!error && watch.Wait(socket, SocketWait::Read))
        socket.read_some(asio::buffer(rest), error);
    if (!verdict && kind == UploadKind::Judged) {
        fail.Fail(LinkFailure::Broken, "the connection ended without the server's verdict");
        fail.Tell(
            u"Server nepotvrdil prijatie testu, spojenie sa prerušilo. Nie je isté, či test prijal: "
            u"odovzdajte ho znova (Server > Odovzdaj test na server); ak už prijatý bol, server to povie.");
        return result;
    }
    if (!verdict) {
        result.ok = true;
        result.messages.emplace_back(kSent);
        return result;
    }
    if (const LinkFailure failure = Meaning(*verdict); failure != LinkFailure::None) {
        fail.Refused(failure, *verdict);
        return result;
    }
    result.ok = true;
    result.messages.push_back(ReplyWords(*verdict));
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
                     LinkControl* control, UploadKind kind)
{
    LinkControl own;
    try {
        return Upload(server, login, password, localFile, remoteName, control ? *control : own, kind);
    } catch (const std::exception& failure) {
        LinkResult result;
        result.failure = LinkFailure::Broken;
        result.detail = failure.what();
        return result;
    }
}
