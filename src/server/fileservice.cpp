#include "fileservice.h"

#include "connection.h"
#include "model/textcodec.h"
#include "servicestate.h"
#include "transfer/filetransfer.h"

#include <asio.hpp>

#include <chrono>
#include <iostream>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

using asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

using State = FileService::State;

// How often the listener tries again to repair what a hand-in could not write.
constexpr auto kRepairInterval = 5s;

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

void ConnectionThread(std::shared_ptr<State> state, tcp::socket socket, std::string address)
{
    bool closing = false;
    {
        const std::lock_guard lock(state->mutex);
        state->sockets.insert(&socket);
        closing = state->closing;
    }
    try {
        if (!closing)
            RunConnection(state, socket);
    } catch (const std::exception& error) {
        state->Notify(std::string("connection ended: ") + error.what());
    }
    asio::error_code ignored;
    {
        const std::lock_guard lock(state->mutex);
        state->sockets.erase(&socket);
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        --state->active;
        if (--state->perAddress[address] <= 0)
            state->perAddress.erase(address);
    }
    state->changed.notify_all();
}

// Tells a client over a limit so at once rather than leaving it waiting in silence; the reply is
// short enough for the socket's buffer, so sending it cannot block the listener.
void TurnAway(tcp::socket& socket)
{
    asio::error_code error;
    SendText(socket, ReplyLine(Reply::Busy));
    socket.shutdown(tcp::socket::shutdown_both, error);
    socket.close(error);
}

void RepairIfPending(State& state, std::chrono::steady_clock::time_point& lastTry)
{
    if (!state.repairPending || std::chrono::steady_clock::now() - lastTry < kRepairInterval)
        return;
    lastTry = std::chrono::steady_clock::now();
    state.repairPending = false;
    // No waiting for the lock here: the listener must go on accepting; a busy lock means next time.
    const RepairReport report = state.folder.Repair(0ms);
    for (const std::string& line : report.lines)
        state.Notify(line);
    if (!report.complete)
        state.repairPending = true;
}

void ListenerThread(std::shared_ptr<State> state, std::unique_ptr<tcp::acceptor> acceptor)
{
    auto lastRepair = std::chrono::steady_clock::now() - kRepairInterval;
    while (state->running) {
        RepairIfPending(*state, lastRepair);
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
        // Replies and file pieces are small writes the client waits for: sent at once, not held
        // back for the client's delayed acknowledgement.
        socket.set_option(tcp::no_delay(true), error);
        const std::string address = socket.remote_endpoint(error).address().to_string();
        {
            std::unique_lock lock(state->mutex);
            if (state->active >= state->options.maxConnections ||
                state->perAddress[address] >= state->options.maxPerAddress) {
                if (state->perAddress[address] == 0)
                    state->perAddress.erase(address);
                lock.unlock();
                TurnAway(socket);
                continue;
            }
            ++state->active;
            ++state->perAddress[address];
        }
        try {
            std::thread(ConnectionThread, state, std::move(socket), address).detach();
        } catch (const std::system_error&) {
            const std::lock_guard lock(state->mutex);
            --state->active;
            if (--state->perAddress[address] <= 0)
                state->perAddress.erase(address);
        }
    }
    asio::error_code ignored;
    acceptor->close(ignored);
}

} // namespace

void FileService::State::Notify(const std::string& line)
{
    if (options.output) {
        options.output(line);
        return;
    }
    const std::lock_guard lock(outputMutex);
    std::cout << line << std::endl;
}

std::int64_t FileService::State::Now() const
{
    if (options.clock)
        return options.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(m_state->options.address), m_state->options.port);
        auto acceptor = std::make_unique<tcp::acceptor>(m_state->io);
        acceptor->open(endpoint.protocol());
        acceptor->set_option(tcp::acceptor::reuse_address(true));
        acceptor->bind(endpoint);
        acceptor->listen(tcp::socket::max_listen_connections);
        // Accepting without blocking lets the listener notice a stop within 100 ms.
        acceptor->non_blocking(true);
        // What a crash left behind is put right before the first student is let in; a service
        // that cannot listen leaves the folder alone.
        for (const std::string& line : m_state->folder.Recover().lines)
            m_state->Notify(line);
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
