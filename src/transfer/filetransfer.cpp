#include "filetransfer.h"

#include "partialfile.h"

#include <asio.hpp>

#include <array>
#include <cerrno>
#include <fstream>
#include <istream>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

SendOutcome SendFile(asio::ip::tcp::socket& socket, const std::filesystem::path& file,
                     const TransferWait& wait)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return SendOutcome::CannotOpen;
    return SendStream(socket, in, wait);
}

SendOutcome SendStream(asio::ip::tcp::socket& socket, std::istream& in, const TransferWait& wait)
{
    std::array<char, 1024> piece;
    std::uint64_t sent = 0;
    for (;;) {
        in.read(piece.data(), piece.size());
        const auto count = static_cast<std::size_t>(in.gcount());
        if (wait && !wait(SocketWait::Write, sent))
            return SendOutcome::SocketError;
        sent += count;
        asio::error_code error;
        asio::write(socket, asio::buffer(piece.data(), count), error);
        if (error)
            return SendOutcome::SocketError;
        if (count < piece.size())
            return SendOutcome::Sent;
    }
}

std::string_view ReceiveOutcomeText(ReceiveOutcome outcome)
{
    switch (outcome) {
    case ReceiveOutcome::Saved:
        return "File has been saved";
    case ReceiveOutcome::NotFound:
        return "File not found on server!";
    case ReceiveOutcome::SocketError:
        return "socket error socket error socket error";
    case ReceiveOutcome::Closed:
        return "connection closed before the end of the file";
    case ReceiveOutcome::WriteError:
        return "the file could not be written";
    }
    return {};
}

bool WaitForData(asio::ip::tcp::socket& socket, std::chrono::milliseconds timeout)
{
    return WaitForSocket(socket, SocketWait::Read, timeout);
}

bool WaitForSocket(asio::ip::tcp::socket& socket, SocketWait direction, std::chrono::milliseconds timeout)
{
    if (timeout.count() <= 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
#ifdef _WIN32
        WSAPOLLFD descriptor{socket.native_handle(),
                             static_cast<SHORT>(direction == SocketWait::Read ? POLLRDNORM : POLLWRNORM), 0};
        const int ready = WSAPoll(&descriptor, 1, static_cast<int>(left.count()));
#else
        pollfd descriptor{socket.native_handle(),
                          static_cast<short>(direction == SocketWait::Read ? POLLIN : POLLOUT), 0};
        const int ready = ::poll(&descriptor, 1, static_cast<int>(left.count()));
#endif
#ifndef _WIN32
        if (ready < 0 && errno == EINTR)
            continue;
#endif
        // Data, a hang-up or an error: the next receive tells which.
        if (ready != 0)
            return true;
    }
}

ReceiveOutcome ReceiveFile(asio::ip::tcp::socket& socket, std::ostream& out,
                           std::chrono::milliseconds idleTimeout)
{
    if (idleTimeout.count() <= 0)
        return ReceiveFile(socket, out, TransferWait{});
    return ReceiveFile(socket, out, [&socket, idleTimeout](SocketWait direction, std::uint64_t) {
        return WaitForSocket(socket, direction, idleTimeout);
    });
}

ReceiveOutcome ReceiveFile(asio::ip::tcp::socket& socket, std::ostream& out, const TransferWait& wait)
{
    std::array<char, 128> block;
    std::uint64_t written = 0;
    std::string firstBlocks; // the first two blocks, watched for the error marker
    std::string pending;     // received but not yet written
    for (int blockNumber = 1;; ++blockNumber) {
        if (wait && !wait(SocketWait::Read, written))
            return ReceiveOutcome::SocketError;
        asio::error_code error;
        const std::size_t count = socket.read_some(asio::buffer(block), error);
        if (error == asio::error::eof || (!error && count == 0))
            return ReceiveOutcome::Closed;
        if (error)
            return ReceiveOutcome::SocketError;
        if (blockNumber <= 2) {
            firstBlocks.append(block.data(), count);
            if (firstBlocks.find(kErrorMarker) != std::string::npos)
                return ReceiveOutcome::NotFound;
        }
        pending.append(block.data(), count);
        const std::size_t marker = pending.find(kEndMarker);
        if (marker != std::string::npos) {
            out.write(pending.data(), static_cast<std::streamsize>(marker));
            out.flush();
            return out ? ReceiveOutcome::Saved : ReceiveOutcome::WriteError;
        }
        // The last bytes may be the beginning of a marker that the next block completes.
        const std::size_t keep = kEndMarker.size() - 1;
        if (pending.size() > keep) {
            out.write(pending.data(), static_cast<std::streamsize>(pending.size() - keep));
            written += pending.size() - keep;
            pending.erase(0, pending.size() - keep);
        }
        if (!out)
            return ReceiveOutcome::WriteError;
    }
}

ReceiveOutcome ReceiveFileAs(asio::ip::tcp::socket& socket, const std::filesystem::path& target)
{
    PartialFile file(target);
    if (!file.IsOpen())
        return ReceiveOutcome::WriteError;
    const ReceiveOutcome outcome = ReceiveFile(socket, file.Stream());
    if (outcome != ReceiveOutcome::Saved)
        return outcome;
    return file.Commit() ? ReceiveOutcome::Saved : ReceiveOutcome::WriteError;
}

bool SendText(asio::ip::tcp::socket& socket, std::string_view text)
{
    asio::error_code error;
    asio::write(socket, asio::buffer(text.data(), text.size()), error);
    return !error;
}
