#include "filetransfer.h"

#include "partialfile.h"

#include <asio.hpp>

#include <array>
#include <fstream>

SendOutcome SendFile(asio::ip::tcp::socket& socket, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return SendOutcome::CannotOpen;
    std::array<char, 1024> piece;
    for (;;) {
        in.read(piece.data(), piece.size());
        const auto count = static_cast<std::size_t>(in.gcount());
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

ReceiveOutcome ReceiveFile(asio::ip::tcp::socket& socket, std::ostream& out)
{
    std::array<char, 128> block;
    std::string firstBlocks; // the first two blocks, watched for the error marker
    std::string pending;     // received but not yet written
    for (int blockNumber = 1;; ++blockNumber) {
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
