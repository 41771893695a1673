#include "link/serverlink.h"

#include "protocol/protocol.h"
#include "server/fileservice.h"
#include "server/userdb.h"
#include "support/scriptedpeer.h"
#include "support/servedfolder.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include "model/textcodec.h"

#include <optional>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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
        LinkFailure failure;
        Messages messages;
    };
    const Row rows[] = {
        {u"jan",
         u"pw",
         u"testdb_bla",
         LinkFailure::NoRights,
         {u"Súbor „testdb_bla“ si s týmto prihlásením nemôžete stiahnuť. Prihláste sa inak (Úpravy > Zmeniť "
          u"používateľa)."}},
        {u"jan",
         u"wrong",
         u"testdb_bla",
         LinkFailure::WrongLogin,
         {u"Server odmietol meno alebo heslo. Pri ďalšom príkaze ich zadajte znova."}},
        {u"boss",
         u"secret",
         u"nothing",
         LinkFailure::NotOnServer,
         {u"File not found on server!", u"Súbor „nothing“ na serveri nie je."}},
    };
    for (const Row& row : rows) {
        const LinkResult result = Fetch(row.login, row.password, row.name);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, row.failure);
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
    EXPECT_EQ(refused.failure, LinkFailure::NoRights);
    EXPECT_EQ(refused.messages.front(), u"An Error occured while sending the file.");
    EXPECT_EQ(server.Read("userdb"), before);

    const LinkResult stored = Store(u"boss", u"secret", u"userdb");
    EXPECT_TRUE(stored.ok) << stored.detail;
    EXPECT_EQ(stored.messages, Messages{u"File was successfuly sent."});
    EXPECT_EQ(server.Read("userdb"), local.Read("userdb"));
    EXPECT_TRUE(Fetch(u"boss", u"new", u"testdb_bla").ok) << "the new database counts at once";
}

#ifndef _WIN32
// A teacher's SAVE of a name the databases would be taken for makes no look-alike file, and the
// databases stay their owner's alone on both machines, whatever the umask.
TEST_F(ServerLinkTest, LookAlikeDatabaseNamesAreRefusedAndDatabasesStayPrivate)
{
    const mode_t previous = ::umask(022);
    local.Write("upload", "anything");
    for (const std::u16string name : {u"USERDB", u"userdb.", u"userdb\u00A0", u"user\u00A0db", u"TestDB."}) {
        const LinkResult refused = StoreFile(endpoint, u"boss", u"secret", local.Path() / "upload", name);
        EXPECT_FALSE(refused.ok) << ToUtf8(name);
        EXPECT_EQ(refused.failure, LinkFailure::NoRights) << ToUtf8(name);
        EXPECT_FALSE(std::filesystem::exists(server.Path() / std::filesystem::u8path(ToUtf8(name))));
    }

    ASSERT_TRUE(Fetch(u"boss", u"secret", u"userdb").ok);
    ASSERT_TRUE(StoreFile(endpoint, u"boss", u"secret", local.Path() / "upload", u"testdb").ok);
    ASSERT_TRUE(Fetch(u"boss", u"secret", u"testdb").ok);
    ServedFolder(server.Path()).OpenGradebook();
    const auto permissions = [](const std::filesystem::path& file) {
        return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
    };
    for (const std::filesystem::path& file :
         {local.Path() / "userdb", local.Path() / "testdb", server.Path() / "userdb",
          server.Path() / "testdb", server.Path() / "gradebook"})
        EXPECT_EQ(permissions(file), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    ::umask(previous);
}
#endif

TEST_F(ServerLinkTest, UploadsThatCannotArriveWholeAreNotSent)
{
    local.Write("jan", "answers #File more");
    local.Write("early", "!File at the start");
    for (const char16_t* name : {u"jan", u"early", u"missing"}) {
        const LinkResult result = Store(u"boss", u"secret", name);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, LinkFailure::LocalFile);
        ASSERT_EQ(result.messages.size(), 2u);
        EXPECT_EQ(result.messages.front(), u"An Error occured while sending the file.");
    }
    EXPECT_EQ(server.Read("jan"), "jan's test");
    EXPECT_FALSE(server.Exists("early"));
}

TEST_F(ServerLinkTest, UnreachableServerIsNamedWithItsAddress)
{
    const std::uint16_t port = endpoint.port;
    service->StopServer();
    endpoint.port = port;
    const LinkResult result = Fetch(u"jan", u"pw", u"jan");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, LinkFailure::Unreachable);
    ASSERT_EQ(result.messages.size(), 1u);
    const std::u16string address = u"127.0.0.1:" + FromUtf8(std::to_string(port));
    EXPECT_NE(result.messages.front().find(address), std::u16string::npos);
    EXPECT_FALSE(local.Exists("jan"));
}

TEST_F(ServerLinkTest, WrongPasswordOnUploadIsNamed)
{
    local.Write("quesdb", "questions");
    const LinkResult result = Store(u"boss", u"nope", u"quesdb");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, LinkFailure::WrongLogin);
    EXPECT_EQ(result.messages,
              (Messages{u"An Error occured while sending the file.",
                        u"Server odmietol meno alebo heslo. Pri ďalšom príkaze ich zadajte znova."}));
    EXPECT_FALSE(server.Exists("quesdb"));
}

TEST(ServerLinkSilenceTest, ASilentServerTimesOutAndACancelStopsAtOnce)
{
    TempFolder local;
    local.Write("jan", "mine");
    for (const bool cancel : {false, true}) {
        // The server greets, takes the login and then says nothing more.
        ScriptedPeer peer({"#Server Ready.\r\n", "#You are logged in!!!\r\n"}, true);
        ServerEndpoint endpoint;
        endpoint.port = peer.Port();
        LinkControl control;
        control.silence = cancel ? std::chrono::milliseconds(60000) : std::chrono::milliseconds(300);
        std::thread canceller([&] {
            if (cancel) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                control.cancel = true;
            }
        });
        const auto start = std::chrono::steady_clock::now();
        const LinkResult result =
            TransferFile(LinkDirection::Download, endpoint, u"jan", u"pw", u"jan", local.Path(), &control);
        canceller.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, cancel ? LinkFailure::Cancelled : LinkFailure::TimedOut);
        ASSERT_FALSE(result.messages.empty());
        EXPECT_EQ(result.messages.front(),
                  cancel ? u"Prenos bol zrušený." : u"Server neodpovedal 1 s, prenos bol prerušený.");
        EXPECT_EQ(local.Read("jan"), "mine");
    }
}

TEST(ServerLinkVerdictTest, TheServersLinesAroundAnUploadDecideAndShow)
{
    const std::vector<std::string> toData = {ReplyLine(Reply::Ready), ReplyLine(Reply::LoggedIn),
                                             ReplyLine(Reply::MayModify)};
    const auto after = [&toData](const std::string& verdict) {
        std::vector<std::string> script = toData;
        script.push_back(verdict);
        return script;
    };
    struct Row
    {
        std::vector<std::string> script; // what the server says, each reply to a line of ours
        bool ok;
        LinkFailure failure;
        Messages messages;
        UploadKind kind = UploadKind::Judged;
    };
    const Row rows[] = {
        {after(ReplyLine(Reply::HandedIn)), true, LinkFailure::None, {u"Test bol odovzdaný."}},
        {after(ReplyLine(Reply::HandedIn, u"Prijaté odpovede: 3 z 3.")),
         true,
         LinkFailure::None,
         {u"Test bol odovzdaný. Prijaté odpovede: 3 z 3."}},
        {after(ReplyLine(Reply::AlreadyHandedIn)), false, LinkFailure::Refused, {u"Test už bol odovzdaný."}},
        // A plain file is stored once the service closes the connection, without a word.
        {toData, true, LinkFailure::None, {u"File was successfuly sent."}, UploadKind::Plain},
        // A hand-in the service never answered (it stopped in between) is not known to be taken.
        {toData,
         false,
         LinkFailure::Broken,
         {u"Server nepotvrdil prijatie testu, spojenie sa prerušilo. Nie je isté, či test prijal: odovzdajte "
          u"ho "
          u"znova (Server > Odovzdaj test na server); ak už prijatý bol, server to povie."}},
        // Refusals before the data: every connection taken instead of the greeting, no room for it.
        {{ReplyLine(Reply::Busy)},
         false,
         LinkFailure::Refused,
         {u"An Error occured while sending the file.",
          u"Server je práve zaneprázdnený, skúste sa pripojiť o chvíľu znova."}},
        {{ReplyLine(Reply::Ready), ReplyLine(Reply::LoggedIn), ReplyLine(Reply::DiskFull)},
         false,
         LinkFailure::Refused,
         {u"An Error occured while sending the file.", u"Na disku servera nie je miesto."}},
    };
    TempFolder local;
    local.Write("answers", "graded test");
    for (const Row& row : rows) {
        ScriptedPeer peer(row.script, false);
        ServerEndpoint endpoint;
        endpoint.port = peer.Port();
        const LinkResult result =
            StoreFile(endpoint, u"jan", u"pw", local.File("answers"), u"jan", nullptr, row.kind);
        EXPECT_EQ(result.ok, row.ok) << result.detail;
        EXPECT_EQ(result.failure, row.failure);
        EXPECT_EQ(result.messages, row.messages);
    }
}

TEST(LocalNameTest, PartAfterTheLastSeparator)
{
    EXPECT_EQ(LocalNameFor(u"jan"), u"jan");
    EXPECT_EQ(LocalNameFor(u"a\\b\\test"), u"test");
    EXPECT_EQ(LocalNameFor(u"../x"), u"x");
    EXPECT_EQ(LocalNameFor(u"dir\\"), u"");
}

} // namespace
