#pragma once

#include <asio.hpp>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A peer on loopback that plays the service's side from a script: it sends each reply and reads
// what the client says to it (a line, or an upload's data up to its end line). At the end of the
// script it closes the connection, or holds it open in silence until the test ends.
class ScriptedPeer
{
public:
    ScriptedPeer(std::vector<std::string> replies, bool holdOpen)
        : m_acceptor(m_io, {asio::ip::make_address("127.0.0.1"), 0})
    {
        m_thread = std::thread([this, replies = std::move(replies), holdOpen] {
            asio::ip::tcp::socket socket(m_io);
            m_acceptor.accept(socket);
            std::array<char, 4096> buffer;
            asio::error_code error;
            for (const std::string& reply : replies) {
                asio::write(socket, asio::buffer(reply), error);
                std::string received;
                while (!error && (received.empty() || received.back() != '\n')) {
                    const std::size_t count = socket.read_some(asio::buffer(buffer), error);
                    received.append(buffer.data(), error ? 0 : count);
                }
            }
            if (!holdOpen)
                return;
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_release; });
        });
    }
    ~ScriptedPeer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        m_thread.join();
    }
    std::uint16_t Port() const { return m_acceptor.local_endpoint().port(); }

private:
    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    std::thread m_thread;
};
