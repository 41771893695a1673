#include "transfer/filetransfer.h"

#include "support/tempfolder.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

// Two ends of one loopback connection.
struct Connection
{
    Connection() : sender(io), receiver(io)
    {
        tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
        sender.connect(acceptor.local_endpoint());
        acceptor.accept(receiver);
    }

    // Sends each chunk with a pause after it, so each arrives as a block of its own, then closes.
    std::thread SendChunks(std::vector<std::string> chunks, bool close = true)
    {
        return std::thread([this, chunks = std::move(chunks), close] {
            for (const std::string& chunk : chunks) {
                asio::write(sender, asio::buffer(chunk));
                std::this_thread::sleep_for(30ms);
            }
            if (close)
                sender.shutdown(tcp::socket::shutdown_send);
        });
    }

    asio::io_context io;
    tcp::socket sender;
    tcp::socket receiver;
};

std::string ReadAll(tcp::socket& socket)
{
    std::string data;
    std::array<char, 4096> buffer;
    asio::error_code error;
    while (!error) {
        const std::size_t count = socket.read_some(asio::buffer(buffer), error);
        data.append(buffer.data(), count);
    }
    return data;
}

TEST(ReceiveFileTest, MarkersAndOutcomes)
{
    const std::string long300(300, 'a');
    struct Row
    {
        const char* what;
        std::vector<std::string> chunks;
        ReceiveOutcome outcome;
        std::string written;
    };
    const Row rows[] = {
        {"plain", {"data#File sent successfully.\r\n"}, ReceiveOutcome::Saved, "data"},
        {"empty file", {"#File sent successfully.\r\n"}, ReceiveOutcome::Saved, ""},
        {"marker split in two", {"abc#Fi", "le sent"}, ReceiveOutcome::Saved, "abc"},
        {"marker byte by byte", {"xy#", "F", "i", "l", "e"}, ReceiveOutcome::Saved, "xy"},
        {"near misses", {"ab#Fx#", "Fil", "#File"}, ReceiveOutcome::Saved, "ab#Fx#Fil"},
        {"content holds the marker", {"head#File tail#File"}, ReceiveOutcome::Saved, "head"},
        {"error marker", {"!File couldnt be opened.\r\n"}, ReceiveOutcome::NotFound, ""},
        {"error marker split over the first blocks", {"!Fi", "le"}, ReceiveOutcome::NotFound, ""},
        {"error marker after two blocks is data",
         {"one", "two", "!File", "#File"},
         ReceiveOutcome::Saved,
         "onetwo!File"},
        {"closed before the marker", {"partial data"}, ReceiveOutcome::Closed, "partial "},
    };
    for (const Row& row : rows) {
        Connection connection;
        std::thread sender = connection.SendChunks(row.chunks);
        std::ostringstream out;
        EXPECT_EQ(ReceiveFile(connection.receiver, out), row.outcome) << row.what;
        EXPECT_EQ(out.str(), row.written) << row.what;
        sender.join();
    }
}

TEST(SendFileTest, SendsTheWholeFileOrNothing)
{
    TempFolder folder;
    std::string content(2048 + 1024, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    folder.Write("f", content);
    folder.Write("empty", "");
    for (const std::string& name : {std::string("f"), std::string("empty")}) {
        Connection connection;
        EXPECT_EQ(SendFile(connection.sender, folder.Path() / name), SendOutcome::Sent);
        connection.sender.shutdown(tcp::socket::shutdown_send);
        EXPECT_EQ(ReadAll(connection.receiver), folder.Read(name));
    }
    Connection connection;
    EXPECT_EQ(SendFile(connection.sender, folder.Path() / "missing"), SendOutcome::CannotOpen);
    connection.sender.shutdown(tcp::socket::shutdown_send);
    EXPECT_EQ(ReadAll(connection.receiver), "");
}

TEST(ReceiveFileAsTest, TargetIsReplacedOnlyByAWholeFile)
{
    TempFolder folder;
    folder.Write("target", "old");
    {
        Connection connection;
        std::thread sender = connection.SendChunks({"half of it"});
        EXPECT_EQ(ReceiveFileAs(connection.receiver, folder.Path() / "target"), ReceiveOutcome::Closed);
        sender.join();
        EXPECT_EQ(folder.Read("target"), "old");
    }
    {
        Connection connection;
        std::thread sender = connection.SendChunks({"!File couldnt be opened.\r\n"});
        EXPECT_EQ(ReceiveFileAs(connection.receiver, folder.Path() / "new"), ReceiveOutcome::NotFound);
        sender.join();
        EXPECT_FALSE(folder.Exists("new"));
    }
    {
        Connection connection;
        std::thread sender = connection.SendChunks({std::string(1000, 'z') + "#File sent"});
        EXPECT_EQ(ReceiveFileAs(connection.receiver, folder.Path() / "target"), ReceiveOutcome::Saved);
        sender.join();
        EXPECT_EQ(folder.Read("target"), std::string(1000, 'z'));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left";
}

} // namespace
