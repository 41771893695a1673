#pragma once

// A plain TCP client for driving the file service byte by byte in tests. Every receive gives up
// after a few seconds, so a service that stops answering fails the test instead of hanging it.

#include <asio.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/time.h>
#endif

class RawClient
{
public:
    // A source address other than 127.0.0.1 (127.0.0.2, say, also a loopback address) lets a
    // test act as a second machine.
    explicit RawClient(std::uint16_t port, const char* source = nullptr) : m_socket(m_io)
    {
        if (source) {
            m_socket.open(asio::ip::tcp::v4());
            m_socket.bind({asio::ip::make_address(source), 0});
        }
        m_socket.connect({asio::ip::make_address("127.0.0.1"), port});
#ifndef _WIN32
        timeval timeout{5, 0};
        setsockopt(m_socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
#endif
    }

    void Send(const std::string& text)
    {
        asio::write(m_socket, asio::buffer(text));
    }

    // Bytes up to and including the next "\r\n" (or what came before the connection closed).
    std::string Line()
    {
        std::string line;
        char c = 0;
        while (line.size() < 4096 && ReadByte(c)) {
            line += c;
            if (line.ends_with("\r\n"))
                break;
        }
        return line;
    }

    // Everything until the service closes the connection.
    std::string Rest()
    {
        std::string rest;
        char c = 0;
        while (ReadByte(c))
            rest += c;
        return rest;
    }

    // True when the service closed the connection (a receive gives end of file).
    bool Closed()
    {
        char c = 0;
        asio::error_code error;
        m_socket.read_some(asio::buffer(&c, 1), error);
        return error == asio::error::eof || error == asio::error::connection_reset;
    }

    // True when nothing arrives within the time.
    bool Silent(std::chrono::milliseconds wait = std::chrono::milliseconds(150))
    {
        std::this_thread::sleep_for(wait);
        return m_socket.available() == 0;
    }

    asio::ip::tcp::socket& Socket()
    {
        return m_socket;
    }

private:
    bool ReadByte(char& c)
    {
        asio::error_code error;
        return m_socket.read_some(asio::buffer(&c, 1), error) == 1 && !error;
    }

    asio::io_context m_io;
    asio::ip::tcp::socket m_socket;
};
