#include "fileservice.h"

#include "databaselock.h"
#include "gradebook.h"
#include "handin.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "servedfiles.h"
#include "transfer/filetransfer.h"
#include "transfer/partialfile.h"
#include "userdb.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

using asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view kReady = "#Server Ready.\r\n";
constexpr std::string_view kNoDatabase = "!Databaza neexistuje!\r\n";
constexpr std::string_view kLoggedIn = "#You are logged in!!!\r\n";
constexpr std::string_view kWrongLogin = "!Wrong user / pass!!!\r\n";
constexpr std::string_view kNotLoggedIn = "!Wrong user / pass.\r\n";
constexpr std::string_view kCannotDownload = "!You cannot download the file.\r\n";
constexpr std::string_view kNoSuchFile = "!File does not exist.\r\n";
constexpr std::string_view kMayDownload = "#You are allowed to download.\r\n";
constexpr std::string_view kSent = "#File sent successfully.\r\n";
constexpr std::string_view kCannotOpen = "!File couldnt be opened.\r\n";
constexpr std::string_view kNoRights = "!You do not have the rights to modify the file.\r\n";
constexpr std::string_view kMayModify = "#You are allowed to modify the file.\r\n";
constexpr std::string_view kCannotCreate = "!File couldnt be created.\r\n";
// After the data of a test upload that was larger than any test.
constexpr std::u16string_view kTooLarge = u"!Súbor je príliš veľký.";

std::u16string Trim(std::u16string_view text)
{
    const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::u16string(text);
}

std::u16string UpperAscii(std::u16string text)
{
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

// Waits until the listening socket has a connection to accept or the time is up.
void WaitReadable(tcp::acceptor::native_handle_type handle, std::chrono::milliseconds timeout)
{
#ifdef _WIN32
    WSAPOLLFD descriptor{handle, POLLRDNORM, 0};
    WSAPoll(&descriptor, 1, static_cast<int>(timeout.count()));
#else
    pollfd descriptor{handle, POLLIN, 0};
    ::poll(&descriptor, 1, static_cast<int>(timeout.count()));
#endif
}

// Collects an upload in memory and fails the stream beyond the limit.
class BoundedBuffer : public std::streambuf
{
public:
    explicit BoundedBuffer(std::size_t limit) : m_limit(limit) {}
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        if (count < 0 || m_bytes.size() + static_cast<std::size_t>(count) > m_limit)
            return 0;
        m_bytes.insert(m_bytes.end(), data, data + count);
        return count;
    }

private:
    std::size_t m_limit;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

const std::u16string_view kBusyReply =
    u"!Server je práve zaneprázdnený, skúste sa pripojiť o chvíľu znova.\r\n";

bool ParseCommandLine(std::string_view received, CommandSlots& slots)
{
    // The line ends at a NUL byte, as it always has for the service's peers.
    received = received.substr(0, received.find('\0'));
    const std::u16string text = Trim(FromCodePage1250(received));
    std::vector<std::size_t> blanks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ')
            blanks.push_back(i);
    }
    if (blanks.empty()) {
        if (UpperAscii(text) != u"QUIT")
            return false;
        slots.command = u"QUIT";
        return true;
    }
    if (blanks.size() == 1) {
        slots.command = text.substr(0, blanks[0]);
        slots.fileName = text.substr(blanks[0] + 1);
    } else if (blanks.size() == 2) {
        slots.command = text.substr(0, blanks[0]);
        slots.user = text.substr(blanks[0] + 1, blanks[1] - blanks[0] - 1);
        slots.password = text.substr(blanks[1] + 1);
    } else {
        return false;
    }
    slots.command = UpperAscii(slots.command);
    return slots.command == u"AUTH" || slots.command == u"FILE" || slots.command == u"SAVE";
}

struct FileService::State
{
    explicit State(FileServiceOptions o) : options(std::move(o)) {}

    void Notify(const std::string& line)
    {
        if (options.output) {
            options.output(line);
            return;
        }
        const std::lock_guard lock(outputMutex);
        std::cout << line << std::endl;
    }

    const FileServiceOptions options;
    asio::io_context io;
    std::atomic<bool> running{false};
    std::atomic<std::uint16_t> port{0};

    mutable std::mutex mutex; // guards active and sockets
    std::condition_variable changed;
    int active = 0;
    bool closing = false; // the service is being destroyed: connections end at once
    std::set<tcp::socket*> sockets;
    std::mutex outputMutex;
};

namespace {

using State = FileService::State;

// One connection from greeting to close.
class Connection
{
public:
    Connection(std::shared_ptr<State> state, tcp::socket socket)
        : m_state(std::move(state)), m_socket(std::move(socket))
    {
    }

    void Run()
    {
        SendText(m_socket, kReady);
        std::array<char, 512> line;
        for (;;) {
            if (!WaitForData(m_socket, m_state->options.idleTimeout))
                return;
            asio::error_code error;
            const std::size_t count = m_socket.read_some(asio::buffer(line), error);
            if (error || count == 0)
                return;
            if (!ParseCommandLine(std::string_view(line.data(), count), m_slots))
                continue;
            if (m_slots.command == u"QUIT")
                return;
            if (m_slots.command == u"AUTH") {
                Auth();
            } else if (m_slots.command == u"FILE") {
                if (!File())
                    return;
            } else {
                // Every SAVE ends the connection, done or refused.
                Save();
                return;
            }
        }
    }

    tcp::socket& Socket() { return m_socket; }

private:
    // A fresh copy of the user database for each check; none when "userdb" is missing, cannot be
    // read or is damaged, which the service treats alike.
    std::unique_ptr<CPNUserDB> LoadUsers() const
    {
        auto users = std::make_unique<CPNUserDB>();
        if (users->Load(PathToUtf8(m_state->options.folder / "userdb")) != DatabaseLoad::Loaded)
            return nullptr;
        return users;
    }

    std::filesystem::path ServedPath(std::u16string_view name) const
    {
        return m_state->options.folder / std::filesystem::u8path(ToUtf8(name));
    }

    // True when the name reaches one of the files through another spelling or a link.
    bool ReachesOneOf(std::u16string_view name, std::span<const std::u16string_view> files) const
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path path = ServedPath(name);
        if (!fs::exists(path, error))
            return false;
        for (const std::u16string_view file : files) {
            const fs::path filePath = ServedPath(file);
            if (fs::exists(filePath, error) && fs::equivalent(path, filePath, error))
                return true;
        }
        return false;
    }

    // A name that reaches a database file through another spelling or a link counts as it.
    bool IsProtectedFile(std::u16string_view name) const
    {
        return IsProtectedName(name) || ReachesOneOf(name, kDatabaseNames);
    }

    // The gradebook and its journals, also when reached through another spelling or a link.
    bool IsNeverServedFile(std::u16string_view name) const
    {
        return IsNeverServedName(name) || ReachesOneOf(name, kNeverServedNames);
    }

    bool IsTeacher() const
    {
        const std::unique_ptr<CPNUserDB> users = LoadUsers();
        return users && users->CheckTeacher(m_slots.user, m_slots.password);
    }

    std::int64_t Now() const
    {
        if (m_state->options.clock)
            return m_state->options.clock();
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void Notify(const std::string& line) const { m_state->Notify(line); }

    enum class Access
    {
        Allowed,
        Refused,
        NoDatabase
    };

    // Database files need teacher credentials; any other file a teacher, or the student whose
    // login names it.
    Access CheckAccess(std::u16string_view name) const
    {
        const std::unique_ptr<CPNUserDB> users = LoadUsers();
        if (IsProtectedFile(name)) {
            if (!users)
                return Access::NoDatabase;
            return users->CheckTeacher(m_slots.user, m_slots.password) ? Access::Allowed : Access::Refused;
        }
        if (users && users->CheckTeacher(m_slots.user, m_slots.password))
            return Access::Allowed;
        return m_authLogin && *m_authLogin == name ? Access::Allowed : Access::Refused;
    }

    void Auth()
    {
        const std::unique_ptr<CPNUserDB> users = LoadUsers();
        if (!users) {
            SendText(m_socket, kNoDatabase);
            return;
        }
        if (users->FindUser(m_slots.user) && users->CheckPassword(m_slots.password)) {
            m_loggedIn = true;
            m_authLogin = m_slots.user;
            SendText(m_socket, kLoggedIn);
            return;
        }
        // A connection that logged in once stays logged in.
        SendText(m_socket, kWrongLogin);
    }

    // False when the connection broke.
    bool File()
    {
        if (!m_loggedIn)
            return SendText(m_socket, kNotLoggedIn);
        const std::u16string name = m_slots.fileName;
        if (!IsPlainFileName(name))
            return SendText(m_socket, kNoSuchFile);
        if (IsNeverServedFile(name))
            return SendText(m_socket, kCannotDownload);
        switch (CheckAccess(name)) {
        case Access::NoDatabase:
            return SendText(m_socket, kNoDatabase);
        case Access::Refused:
            return SendText(m_socket, kCannotDownload);
        case Access::Allowed:
            break;
        }
        const std::filesystem::path path = ServedPath(name);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
            return SendText(m_socket, kNoSuchFile);
        if (!SendText(m_socket, kMayDownload) || !AwaitAcknowledgement())
            return false;
        switch (SendFile(m_socket, path)) {
        case SendOutcome::Sent:
            // A student's own file is the test he works on from now: its clock starts.
            if (m_authLogin && *m_authLogin == name && !IsTeacher())
                RecordDownload(m_state->options.folder, name, Now(),
                               [this](const std::string& line) { Notify(line); });
            return SendText(m_socket, kSent);
        case SendOutcome::CannotOpen:
            return SendText(m_socket, kCannotOpen);
        case SendOutcome::SocketError:
            return false;
        }
        return false;
    }

    bool AwaitAcknowledgement()
    {
        std::array<char, 32> reply;
        for (;;) {
            if (!WaitForData(m_socket, m_state->options.idleTimeout))
                return false;
            asio::error_code error;
            const std::size_t count = m_socket.read_some(asio::buffer(reply), error);
            if (error || count == 0)
                return false;
            if (reply[0] == '#')
                return true;
            std::this_thread::sleep_for(10ms);
        }
    }

    void Save()
    {
        if (!m_loggedIn)
            return;
        const std::u16string name = m_slots.fileName;
        if (!IsPlainFileName(name) || IsNeverServedFile(name)) {
            SendText(m_socket, kNoRights);
            return;
        }
        switch (CheckAccess(name)) {
        case Access::NoDatabase:
            SendText(m_socket, kNoDatabase);
            return;
        case Access::Refused:
            SendText(m_socket, kNoRights);
            return;
        case Access::Allowed:
            break;
        }
        const std::unique_ptr<CPNUserDB> users = LoadUsers();
        const bool teacher = users && users->CheckTeacher(m_slots.user, m_slots.password);
        // A student may store only the file of his login, and that is his hand-in.
        if (!teacher) {
            HandIn(name);
            return;
        }
        if (users->FindUser(name) && !users->GetCurrent()->IsTeacher()) {
            StoreStudentFile(name);
            return;
        }
        const std::filesystem::path path = ServedPath(name);
        std::error_code error;
        if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
            SendText(m_socket, kCannotCreate);
            return;
        }
        // The upload replaces the file only when it has arrived whole.
        // The databases (passwords among them) are for the server's own account only.
        PartialFile file(path, IsProtectedFile(name));
        if (!file.IsOpen()) {
            SendText(m_socket, kCannotCreate);
            return;
        }
        if (!SendText(m_socket, kMayModify))
            return;
        ReceiveOutcome outcome = ReceiveFile(m_socket, file.Stream(), m_state->options.idleTimeout);
        if (outcome == ReceiveOutcome::Saved && !Commit(file, name))
            outcome = ReceiveOutcome::WriteError;
        m_state->Notify(std::string(ReceiveOutcomeText(outcome)) + " (" + ToUtf8(name) + ")");
    }

    // Receives a test upload into memory; the reply for an upload that did not arrive whole, or
    // nothing.
    std::optional<std::vector<std::uint8_t>> ReceiveTest(std::u16string_view name)
    {
        BoundedBuffer buffer(kMaxTestUpload);
        std::ostream out(&buffer);
        const ReceiveOutcome outcome = ReceiveFile(m_socket, out, m_state->options.idleTimeout);
        if (outcome == ReceiveOutcome::Saved)
            return buffer.Bytes();
        Notify(std::string(ReceiveOutcomeText(outcome)) + " (" + ToUtf8(name) + ")");
        if (outcome == ReceiveOutcome::WriteError)
            SendText(m_socket, ToCodePage1250(kTooLarge) + "\r\n");
        return std::nullopt;
    }

    void HandIn(std::u16string_view login)
    {
        const std::filesystem::path& folder = m_state->options.folder;
        if (const std::optional<std::string> refusal = CheckHandIn(folder, login)) {
            SendText(m_socket, *refusal);
            return;
        }
        if (!SendText(m_socket, kMayModify))
            return;
        const std::optional<std::vector<std::uint8_t>> upload = ReceiveTest(login);
        if (!upload)
            return;
        SendText(m_socket, HandInTest(folder, login, *upload, Now(),
                                      [this](const std::string& line) { Notify(line); }));
    }

    void StoreStudentFile(std::u16string_view student)
    {
        if (!SendText(m_socket, kMayModify))
            return;
        const std::optional<std::vector<std::uint8_t>> upload = ReceiveTest(student);
        if (!upload)
            return;
        SendText(m_socket, StoreTeacherUpload(m_state->options.folder, student, m_slots.user, *upload, Now(),
                                              [this](const std::string& line) { Notify(line); }));
    }

    // A database replaced by an upload is replaced under the folder's database lock, so that it
    // never lands between another writer's load and save.
    bool Commit(PartialFile& file, std::u16string_view name) const
    {
        if (!IsProtectedFile(name))
            return file.Commit();
        const DatabaseLock lock(m_state->options.folder);
        if (!lock.IsLocked()) {
            m_state->Notify(ToUtf8(kDatabaseBusy));
            return false;
        }
        return file.Commit();
    }

    std::shared_ptr<State> m_state;
    tcp::socket m_socket;
    CommandSlots m_slots;
    bool m_loggedIn = false;
    std::optional<std::u16string> m_authLogin;
};

void ConnectionThread(std::shared_ptr<State> state, tcp::socket socket)
{
    Connection connection(state, std::move(socket));
    bool closing = false;
    {
        const std::lock_guard lock(state->mutex);
        state->sockets.insert(&connection.Socket());
        closing = state->closing;
    }
    try {
        if (!closing)
            connection.Run();
    } catch (const std::exception& error) {
        state->Notify(std::string("connection ended: ") + error.what());
    }
    asio::error_code ignored;
    {
        const std::lock_guard lock(state->mutex);
        state->sockets.erase(&connection.Socket());
        connection.Socket().shutdown(tcp::socket::shutdown_both, ignored);
        connection.Socket().close(ignored);
        --state->active;
    }
    state->changed.notify_all();
}

void ListenerThread(std::shared_ptr<State> state, std::unique_ptr<tcp::acceptor> acceptor)
{
    while (state->running) {
        tcp::socket socket(state->io);
        asio::error_code error;
        acceptor->accept(socket, error);
        if (error == asio::error::would_block || error == asio::error::try_again) {
            WaitReadable(acceptor->native_handle(), 100ms);
            continue;
        }
        if (error) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        socket.non_blocking(false, error);
        {
            std::unique_lock lock(state->mutex);
            if (state->active >= state->options.maxConnections) {
                lock.unlock();
                // Told at once rather than left waiting in silence; the reply is short enough
                // for the socket's buffer, so sending it cannot block the listener.
                SendText(socket, ToCodePage1250(kBusyReply));
                socket.shutdown(tcp::socket::shutdown_both, error);
                socket.close(error);
                continue;
            }
            ++state->active;
        }
        try {
            std::thread(ConnectionThread, state, std::move(socket)).detach();
        } catch (const std::system_error&) {
            const std::lock_guard lock(state->mutex);
            --state->active;
        }
    }
    asio::error_code ignored;
    acceptor->close(ignored);
}

} // namespace

FileService::FileService(FileServiceOptions options) : m_state(std::make_shared<State>(std::move(options))) {}

FileService::~FileService()
{
    StopServer();
    std::unique_lock lock(m_state->mutex);
    m_state->closing = true;
    for (tcp::socket* socket : m_state->sockets) {
        asio::error_code ignored;
        socket->shutdown(tcp::socket::shutdown_both, ignored);
    }
    m_state->changed.wait(lock, [&] { return m_state->active == 0; });
}

bool FileService::StartServer(std::string* error)
{
    if (m_state->running)
        return true;
    RemovePartialFiles(m_state->options.folder);
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(m_state->options.address), m_state->options.port);
        auto acceptor = std::make_unique<tcp::acceptor>(m_state->io);
        acceptor->open(endpoint.protocol());
        acceptor->set_option(tcp::acceptor::reuse_address(true));
        acceptor->bind(endpoint);
        acceptor->listen(tcp::socket::max_listen_connections);
        // Accepting without blocking lets the listener notice a stop within 100 ms.
        acceptor->non_blocking(true);
        m_state->port = acceptor->local_endpoint().port();
        m_state->running = true;
        m_listener = std::thread(ListenerThread, m_state, std::move(acceptor));
        return true;
    } catch (const std::exception& failure) {
        if (error)
            *error = failure.what();
        m_state->running = false;
        m_state->port = 0;
        return false;
    }
}

void FileService::StopServer()
{
    if (!m_state->running.exchange(false))
        return;
    m_state->changed.notify_all();
    if (m_listener.joinable())
        m_listener.join();
    m_state->port = 0;
}

bool FileService::IsRunning() const
{
    return m_state->running;
}

std::uint16_t FileService::Port() const
{
    return m_state->port;
}

int FileService::OpenConnections() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->active;
}
