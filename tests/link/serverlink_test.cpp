#include "link/serverlink.h"

#include "server/fileservice.h"
#include "server/userdb.h"
#include "support/servedfolder.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Messages = std::vector<std::u16string>;

// A server folder with the teacher boss/secret and the student jan/pw, served on loopback, and
// an empty local folder for the workbench.
class ServerLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteUsers(server, {{u"jan", u"pw"}, {u"Ľuboš", u"pl"}});
        server.Write("jan", "jan's test");
        server.Write("testdb_bla", "tests");
        service = ServeOnLoopback(server);
        endpoint.port = service->Port();
    }

    LinkResult Fetch(std::u16string_view login, std::u16string_view password, std::u16string_view name)
    {
        return TransferFile(LinkDirection::Download, endpoint, login, password, name, local.Path());
    }
    LinkResult Store(std::u16string_view login, std::u16string_view password, std::u16string_view name)
    {
        return TransferFile(LinkDirection::Upload, endpoint, login, password, name, local.Path());
    }

    TempFolder server;
    TempFolder local;
    std::unique_ptr<FileService> service;
    ServerEndpoint endpoint;
};

TEST_F(ServerLinkTest, StudentFetchesHisTest)
{
    const LinkResult result = Fetch(u"jan", u"pw", u"jan");
    EXPECT_TRUE(result.ok) << result.detail;
    EXPECT_EQ(result.messages, Messages{u"File has been saved"});
    EXPECT_EQ(local.Read("jan"), "jan's test");
}

TEST_F(ServerLinkTest, LoginsWithCentralEuropeanLettersReachTheirFile)
{
    std::ofstream(server.Path() / std::filesystem::u8path("Ľuboš"), std::ios::binary) << "his test";
    const LinkResult result = Fetch(u"Ľuboš", u"pl", u"Ľuboš");
    EXPECT_TRUE(result.ok) << result.detail;
    std::ifstream in(local.Path() / std::filesystem::u8path("Ľuboš"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "his test");
}

TEST_F(ServerLinkTest, FailedDownloadsNeverTouchTheLocalFile)
{
    local.Write("testdb_bla", "mine");
    local.Write("nothing", "mine");
    struct Row
    {
        std::u16string login, password, name;
        Messages messages;
    };
    const Row rows[] = {
        {u"jan", u"pw", u"testdb_bla", {}},
        {u"jan", u"wrong", u"testdb_bla", {}},
        {u"boss", u"secret", u"nothing", {u"File not found on server!"}},
    };
    for (const Row& row : rows) {
        const LinkResult result = Fetch(row.login, row.password, row.name);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messages, row.messages);
        EXPECT_FALSE(result.detail.empty());
    }
    EXPECT_EQ(local.Read("testdb_bla"), "mine");
    EXPECT_EQ(local.Read("nothing"), "mine");
    EXPECT_FALSE(local.Exists("jan"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local.Path()), {}), 2);
}

TEST_F(ServerLinkTest, DownloadIsCutAtTheEndMarker)
{
    server.Write("jan", "before#File after");
    EXPECT_TRUE(Fetch(u"jan", u"pw", u"jan").ok);
    EXPECT_EQ(local.Read("jan"), "before");
}

TEST_F(ServerLinkTest, TeacherStoresTheUserDatabaseAStudentCannot)
{
    CPNUserDB users;
    ASSERT_TRUE(users.AddUserWithPassword(u"boss", u"B", u"new", u"new", true, kBootstrapLogin, u""));
    ASSERT_EQ(users.Save(local.File("userdb")), DatabaseSave::Written);
    const std::string before = server.Read("userdb");

    const LinkResult refused = Store(u"jan", u"pw", u"userdb");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages, Messages{u"An Error occured while sending the file."});
    EXPECT_EQ(server.Read("userdb"), before);

    const LinkResult stored = Store(u"boss", u"secret", u"userdb");
    EXPECT_TRUE(stored.ok) << stored.detail;
    EXPECT_EQ(stored.messages, Messages{u"File was successfuly sent."});
    EXPECT_EQ(server.Read("userdb"), local.Read("userdb"));
    EXPECT_TRUE(Fetch(u"boss", u"new", u"testdb_bla").ok) << "the new database counts at once";
}

TEST_F(ServerLinkTest, UploadsThatCannotArriveWholeAreNotSent)
{
    local.Write("jan", "answers #File more");
    local.Write("early", "!File at the start");
    for (const char16_t* name : {u"jan", u"early", u"missing"}) {
        const LinkResult result = Store(u"boss", u"secret", name);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messages, Messages{u"An Error occured while sending the file."});
    }
    EXPECT_EQ(server.Read("jan"), "jan's test");
    EXPECT_FALSE(server.Exists("early"));
}

TEST_F(ServerLinkTest, UnreachableServerEndsSilently)
{
    const std::uint16_t port = endpoint.port;
    service->StopServer();
    endpoint.port = port;
    const LinkResult result = Fetch(u"jan", u"pw", u"jan");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(local.Exists("jan"));
}

TEST(ServerLinkBrokenPeerTest, ADownloadCutOffKeepsTheLocalFile)
{
    TempFolder local;
    local.Write("jan", "mine");
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    std::thread peer([&] {
        asio::ip::tcp::socket socket(io);
        acceptor.accept(socket);
        std::array<char, 512> buffer;
        asio::write(socket, asio::buffer(std::string("#Server Ready.\r\n")));
        socket.read_some(asio::buffer(buffer));
        asio::write(socket, asio::buffer(std::string("#You are logged in!!!\r\n")));
        socket.read_some(asio::buffer(buffer));
        asio::write(socket, asio::buffer(std::string("#You are allowed to download.\r\n")));
        socket.read_some(asio::buffer(buffer));
        asio::write(socket, asio::buffer(std::string(700, 'p')));
    });
    ServerEndpoint endpoint;
    endpoint.port = acceptor.local_endpoint().port();
    const LinkResult result =
        TransferFile(LinkDirection::Download, endpoint, u"jan", u"pw", u"jan", local.Path());
    peer.join();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(local.Read("jan"), "mine");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local.Path()), {}), 1);
}

TEST(LocalNameTest, PartAfterTheLastSeparator)
{
    EXPECT_EQ(LocalNameFor(u"jan"), u"jan");
    EXPECT_EQ(LocalNameFor(u"a\\b\\test"), u"test");
    EXPECT_EQ(LocalNameFor(u"../x"), u"x");
    EXPECT_EQ(LocalNameFor(u"dir\\"), u"");
}

} // namespace
