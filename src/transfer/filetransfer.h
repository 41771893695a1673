#pragma once

// Moving one file over a connection of the file service, in both directions. No length travels:
// the data is followed directly by the sender's status line, and the receiver stops at the end
// marker "#File" that begins it. The error marker "!File" early in the stream means the sender
// had no file to give.

#include <asio/ip/tcp.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

inline constexpr std::string_view kEndMarker = "#File";
inline constexpr std::string_view kErrorMarker = "!File";

enum class SendOutcome
{
    Sent,
    CannotOpen, // nothing was sent
    SocketError,
};

enum class SocketWait
{
    Read,
    Write,
};

// Called before each block a transfer receives or sends, with the bytes moved so far; it waits
// until the socket is ready and returns false to end the transfer as a failed one. A client
// bounds the silence of its peer and lets its user stop the transfer with it.
using TransferWait = std::function<bool(SocketWait direction, std::uint64_t bytesSoFar)>;

// Sends the file in pieces of 1024 bytes, stopping after the first shorter read.
SendOutcome SendFile(asio::ip::tcp::socket& socket, const std::filesystem::path& file,
                     const TransferWait& wait = {});
// The same for data made in memory (a file as it is served to one reader).
SendOutcome SendStream(asio::ip::tcp::socket& socket, std::istream& in, const TransferWait& wait = {});

enum class ReceiveOutcome
{
    Saved,       // the end marker arrived; what came before it is written
    NotFound,    // the error marker came in the first or second block
    SocketError, // the receive failed
    Closed,      // the peer closed the connection before the end marker
    WriteError,  // the output could not take the data
};

// The text the programs show for an outcome ("File has been saved", ...).
std::string_view ReceiveOutcomeText(ReceiveOutcome outcome);

// Receives blocks of up to 128 bytes into the output until the end marker, which is found also
// when it is split across two blocks. With an idle time-out, a sender that sends nothing for that
// long ends the receive as a failed one.
ReceiveOutcome ReceiveFile(asio::ip::tcp::socket& socket, std::ostream& out,
                           std::chrono::milliseconds idleTimeout = std::chrono::milliseconds::zero());
// The same with a wait of the caller's before each block; a refused wait is a SocketError.
ReceiveOutcome ReceiveFile(asio::ip::tcp::socket& socket, std::ostream& out, const TransferWait& wait);

// Waits until the socket has data to read, the peer has closed or the time is up; false only
// when the time ran out. Zero or less waits without end.
bool WaitForData(asio::ip::tcp::socket& socket, std::chrono::milliseconds timeout);
// The same for either direction: a write waits until the socket takes more data.
bool WaitForSocket(asio::ip::tcp::socket& socket, SocketWait direction, std::chrono::milliseconds timeout);

// Receives into a temporary file beside the target that replaces the target only when the end
// marker arrives; on every other outcome the target is left as it was.
ReceiveOutcome ReceiveFileAs(asio::ip::tcp::socket& socket, const std::filesystem::path& target);

// One send of the whole text; false when the connection failed.
bool SendText(asio::ip::tcp::socket& socket, std::string_view text);
