#include "server/fileservice.h"

#include "model/textcodec.h"
#include "server/servedfolder.h"
#include "server/userdb.h"
#include "support/rawclient.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <random>

namespace {

using namespace std::chrono_literals;

constexpr const char* kReady = "#Server Ready.\r\n";
constexpr const char* kLoggedIn = "#You are logged in!!!\r\n";
constexpr const char* kWrongLogin = "!Wrong user / pass!!!\r\n";
constexpr const char* kMayDownload = "#You are allowed to download.\r\n";
constexpr const char* kSent = "#File sent successfully.\r\n";
constexpr const char* kMayModify = "#You are allowed to modify the file.\r\n";
constexpr const char* kCannotDownload = "!You cannot download the file.\r\n";
constexpr const char* kNoRights = "!You do not have the rights to modify the file.\r\n";
constexpr const char* kNoSuchFile = "!File does not exist.\r\n";
constexpr const char* kNoDatabase = "!Databaza neexistuje!\r\n";

// Bytes without '#' and '!', so no marker can occur in them by chance.
std::string RandomContent(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::string content(size, '\0');
    for (char& c : content) {
        c = static_cast<char>(random() & 0xFF);
        if (c == '#' || c == '!')
            c = 'x';
    }
    return content;
}

// A served folder with the teacher boss/secret and the students jan/pw and eva/pe.
class FileServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CPNUserDB users;
        ASSERT_TRUE(
            users.AddUserWithPassword(u"boss", u"B", u"secret", u"secret", true, kBootstrapLogin, u""));
        ASSERT_TRUE(users.AddUserWithPassword(u"jan", u"J", u"pw", u"pw", false, u"boss", u"secret"));
        ASSERT_TRUE(users.AddUserWithPassword(u"eva", u"E", u"pe", u"pe", false, u"boss", u"secret"));
        ASSERT_TRUE(users.AddUserWithPassword(u"alias", u"A", u"pa", u"pa", false, u"boss", u"secret"));
        ASSERT_EQ(users.Save(folder.File("userdb")), DatabaseSave::Written);
        for (const char* name : {"quesdb", "testdb", "testdb_bla"})
            folder.Write(name, std::string("content of ") + name);
        folder.Write("jan", "jan's test");
        folder.Write("eva", "eva's test");
        Start();
    }

    void Start(const std::function<void(FileServiceOptions&)>& adjust = {})
    {
        FileServiceOptions options;
        options.folder = folder.Path();
        options.address = "127.0.0.1";
        options.port = 0;
        if (adjust)
            adjust(options);
        options.output = [this](const std::string& line) {
            const std::lock_guard lock(outputMutex);
            output.push_back(line);
        };
        service = std::make_unique<FileService>(options);
        std::string error;
        ASSERT_TRUE(service->StartServer(&error)) << error;
    }

    std::unique_ptr<RawClient> Connect()
    {
        auto client = std::make_unique<RawClient>(service->Port());
        EXPECT_EQ(client->Line(), kReady);
        return client;
    }

    std::unique_ptr<RawClient> Login(const std::string& user, const std::string& password)
    {
        auto client = Connect();
        client->Send("auth " + user + " " + password + "\r\n");
        EXPECT_EQ(client->Line(), kLoggedIn);
        return client;
    }

    // The whole download of one file: the data, then the status line.
    std::string Download(RawClient& client, const std::string& name)
    {
        client.Send("file " + name + "\r\n");
        const std::string reply = client.Line();
        if (reply != kMayDownload)
            return reply;
        client.Send("#ok\r\n");
        std::string data;
        while (!data.ends_with("\r\n") || data.find("#File") == std::string::npos) {
            const std::string line = client.Line();
            if (line.empty())
                break;
            data += line;
        }
        return data;
    }

    // Uploads and waits until the service has closed the connection.
    std::string Upload(const std::string& user, const std::string& password, const std::string& name,
                       const std::string& content)
    {
        auto client = Login(user, password);
        client->Send("save " + name + "\r\n");
        const std::string reply = client->Line();
        if (reply == kMayModify) {
            client->Send(content);
            client->Send("#File sent successfully.\r\n");
        }
        EXPECT_TRUE(client->Closed());
        return reply;
    }

    std::vector<std::string> Output()
    {
        const std::lock_guard lock(outputMutex);
        return output;
    }

    // The notifications first: the service's connection threads write into them until the
    // service is destroyed, which members declared later would not outlive.
    std::mutex outputMutex;
    std::vector<std::string> output;
    TempFolder folder;
    std::unique_ptr<FileService> service;
};

TEST_F(FileServiceTest, StudentFetchesHisOwnTest)
{
    auto client = Login("jan", "pw");
    EXPECT_EQ(Download(*client, "jan"), std::string("jan's test") + kSent);
    EXPECT_EQ(Download(*client, "jan"), std::string("jan's test") + kSent) << "the connection goes on";
}

TEST_F(FileServiceTest, EmptyAndExactMultipleFiles)
{
    folder.Write("empty", "");
    const std::string big = RandomContent(2048, 7);
    folder.Write("big", big);
    auto client = Login("boss", "secret");
    EXPECT_EQ(Download(*client, "empty"), kSent);
    EXPECT_EQ(Download(*client, "big"), big + kSent);
}

TEST_F(FileServiceTest, InvalidLinesGetNoReply)
{
    auto client = Connect();
    for (const std::string line :
         {"auth\r\n", "\r\n", "file a b c\r\n", "hello\r\n", "quit now\r\n", "   \r\n"}) {
        client->Send(line);
        EXPECT_TRUE(client->Silent()) << line;
    }
    client->Send("auth jan pw\r\n");
    EXPECT_EQ(client->Line(), kLoggedIn);
}

TEST_F(FileServiceTest, QuitInAnyCaseEndsTheConnection)
{
    for (const std::string line : {"QUIT", "quit\r\n", "  QuIt \r\n", "\tquit\t"}) {
        auto client = Connect();
        client->Send(line);
        EXPECT_TRUE(client->Closed()) << line;
    }
}

TEST_F(FileServiceTest, GarbageLinesLeaveTheServiceAnswering)
{
    auto client = Connect();
    const std::string garbage[] = {
        std::string(2000, 'A'),
        std::string("\0\0\0auth jan pw\r\n", 16),
        std::string("\x80\x9a\xe9\xff \xfe\xfd\r\n"),
        std::string(600, ' ') + "x y z",
        std::string("\x01\x02\x03 \x04"),
    };
    for (const std::string& line : garbage) {
        client->Send(line);
        EXPECT_TRUE(client->Silent());
    }
    client->Send("auth jan pw\r\n");
    EXPECT_EQ(client->Line(), kLoggedIn);
    EXPECT_EQ(Download(*client, "jan"), std::string("jan's test") + kSent);
    client->Send("file jan\x01\r\n");
    EXPECT_EQ(client->Line(), kNoSuchFile) << "control characters never reach the file system";
}

TEST_F(FileServiceTest, LoginStaysAfterAFailingAuth)
{
    auto client = Connect();
    client->Send("file jan\r\n");
    EXPECT_EQ(client->Line(), "!Wrong user / pass.\r\n");
    client->Send("auth jan wrong\r\n");
    EXPECT_EQ(client->Line(), kWrongLogin);
    client->Send("auth jan pw\r\n");
    EXPECT_EQ(client->Line(), kLoggedIn);
    client->Send("auth nobody pw\r\n");
    EXPECT_EQ(client->Line(), kWrongLogin);
    EXPECT_EQ(Download(*client, "jan"), std::string("jan's test") + kSent);
}

TEST_F(FileServiceTest, SaveBeforeLoginClosesWithoutReply)
{
    auto client = Connect();
    client->Send("save jan\r\n");
    EXPECT_TRUE(client->Closed());
}

TEST_F(FileServiceTest, DatabaseFilesNeedATeacher)
{
    for (const std::string name : {"userdb", "quesdb", "testdb", "testdb_bla", "UserDB", "testdb."}) {
        auto student = Login("jan", "pw");
        EXPECT_EQ(Download(*student, name), kCannotDownload) << name;
        EXPECT_EQ(Upload("jan", "pw", name, "evil"), kNoRights) << name;
    }
    auto teacher = Login("boss", "secret");
    EXPECT_EQ(Download(*teacher, "quesdb"), std::string("content of quesdb") + kSent);
    EXPECT_EQ(folder.Read("testdb_bla"), "content of testdb_bla");
    EXPECT_EQ(Upload("boss", "secret", "testdb_bla", "new tests"), kMayModify);
    EXPECT_EQ(folder.Read("testdb_bla"), "new tests");
}

TEST_F(FileServiceTest, AStudentReachesOnlyTheFileOfHisLogin)
{
    auto student = Login("jan", "pw");
    EXPECT_EQ(Download(*student, "eva"), kCannotDownload);
    EXPECT_EQ(Upload("jan", "pw", "eva", "overwritten"), kNoRights);
    EXPECT_EQ(folder.Read("eva"), "eva's test");
    // The file of his own login takes only a hand-in of an open test of his, and this folder's
    // "testdb" holds none.
    EXPECT_EQ(Upload("jan", "pw", "jan", "my answers"),
              "!Datab\xe1za testov sa ned\xe1 na\xe8\xedta\x9d.\r\n");
    EXPECT_EQ(folder.Read("jan"), "jan's test");

    auto teacher = Login("boss", "secret");
    EXPECT_EQ(Download(*teacher, "eva"), std::string("eva's test") + kSent);

    // A link to a database counts as the database.
    std::filesystem::create_symlink(folder.Path() / "userdb", folder.Path() / "alias");
    auto aliased = Login("alias", "pa");
    EXPECT_EQ(Download(*aliased, "alias"), kCannotDownload);
}

TEST_F(FileServiceTest, NamesWithAFolderPartAreRefused)
{
    folder.Write("../outside", "x");
    for (const std::string name : {"../outside", "a/b", "c:d", "..", ".", "x\\y"}) {
        auto teacher = Login("boss", "secret");
        EXPECT_EQ(Download(*teacher, name), kNoSuchFile) << name;
        EXPECT_EQ(Upload("boss", "secret", name, "data"), kNoRights) << name;
    }
    auto teacher = Connect();
    // "file  x": two blanks leave the file-name slot empty.
    teacher->Send("auth boss secret\r\n");
    EXPECT_EQ(teacher->Line(), kLoggedIn);
    teacher->Send("file  secret\r\n");
    EXPECT_EQ(teacher->Line(), kNoSuchFile);
    std::filesystem::remove(folder.Path().parent_path() / "outside");
}

TEST_F(FileServiceTest, MissingFileAndFileGoneBeforeSending)
{
    auto teacher = Login("boss", "secret");
    EXPECT_EQ(Download(*teacher, "nothing"), kNoSuchFile);
    std::filesystem::create_directory(folder.Path() / "dir");
    EXPECT_EQ(Download(*teacher, "dir"), kNoSuchFile);

    teacher->Send("file jan\r\n");
    EXPECT_EQ(teacher->Line(), kMayDownload);
    std::filesystem::remove(folder.Path() / "jan");
    teacher->Send("no acknowledgement yet\r\n");
    EXPECT_TRUE(teacher->Silent());
    teacher->Send("#\r\n");
    EXPECT_EQ(teacher->Line(), "!File couldnt be opened.\r\n");
}

TEST_F(FileServiceTest, MissingOrDamagedUserDatabase)
{
    // A count that promises five users, then garbage: eleven bytes with zeros inside.
    const std::string garbage("\x05\x00\x00\x00garbage", 11);
    for (const bool damaged : {false, true}) {
        std::filesystem::remove(folder.Path() / "userdb");
        if (damaged)
            folder.Write("userdb", garbage);
        auto client = Connect();
        client->Send("auth Tolvu x\r\n");
        EXPECT_EQ(client->Line(), kNoDatabase);
        client->Send("auth jan pw\r\n");
        EXPECT_EQ(client->Line(), kNoDatabase);
        if (damaged)
            EXPECT_EQ(folder.Read("userdb"), garbage) << "the service never writes over a damaged userdb";
        else
            EXPECT_FALSE(folder.Exists("userdb"));
    }
}

TEST_F(FileServiceTest, UploadReplacesTheFileOnlyWhenComplete)
{
    const std::string content = RandomContent(5000, 3);
    EXPECT_EQ(Upload("boss", "secret", "quesdb", content), kMayModify);
    EXPECT_EQ(folder.Read("quesdb"), content);

    // A broken connection keeps the old userdb, so nobody is locked out.
    const std::string oldUsers = folder.Read("userdb");
    {
        auto client = Login("boss", "secret");
        client->Send("save userdb\r\n");
        EXPECT_EQ(client->Line(), kMayModify);
        client->Send(RandomContent(3000, 4));
        std::this_thread::sleep_for(50ms);
    }
    // The service's own notice of the broken upload says it has acted on it.
    const auto noticed = [this] {
        for (const std::string& line : Output()) {
            if (line.find("(userdb)") != std::string::npos)
                return true;
        }
        return false;
    };
    for (int i = 0; i < 250 && !noticed(); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(noticed());
    EXPECT_EQ(folder.Read("userdb"), oldUsers);
    auto again = Login("jan", "pw");

    // No temporary files are left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(FileServiceTest, EndMarkerSplitAcrossBlocksIsFound)
{
    auto client = Login("boss", "secret");
    client->Send("save quesdb\r\n");
    ASSERT_EQ(client->Line(), kMayModify);
    const std::string content = RandomContent(300, 9);
    client->Send(content + "#Fi");
    std::this_thread::sleep_for(100ms);
    client->Send("le sent successfully.\r\n");
    EXPECT_TRUE(client->Closed());
    EXPECT_EQ(folder.Read("quesdb"), content);
    // The start said first that this folder's "testdb" is no database.
    ASSERT_FALSE(Output().empty());
    EXPECT_EQ(Output().back(), "File has been saved (quesdb)");
}

TEST_F(FileServiceTest, ErrorMarkerEarlyInAnUploadKeepsTheOldFile)
{
    auto client = Login("boss", "secret");
    client->Send("save quesdb\r\n");
    ASSERT_EQ(client->Line(), kMayModify);
    client->Send("!File couldnt be opened.\r\n");
    EXPECT_TRUE(client->Closed());
    EXPECT_EQ(folder.Read("quesdb"), "content of quesdb");
    ASSERT_FALSE(Output().empty());
    EXPECT_EQ(Output().back(), "File not found on server! (quesdb)");
}

TEST_F(FileServiceTest, SaveOfAFolderEndsWithoutWriting)
{
    std::filesystem::create_directory(folder.Path() / "dir");
    EXPECT_EQ(Upload("boss", "secret", "dir", "data"), "!File couldnt be created.\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "dir"));
}

TEST_F(FileServiceTest, StopClosesTheListenerButNotOpenConnections)
{
    auto open = Login("jan", "pw");
    EXPECT_TRUE(service->StartServer()) << "a second start does nothing";
    const std::uint16_t port = service->Port();
    service->StopServer();
    service->StopServer();
    EXPECT_FALSE(service->IsRunning());
    EXPECT_THROW(RawClient{port}, std::system_error);
    EXPECT_EQ(Download(*open, "jan"), std::string("jan's test") + kSent);

    // Starting again binds the same port anew.
    FileServiceOptions options;
    options.folder = folder.Path();
    options.address = "127.0.0.1";
    options.port = port;
    FileService again(options);
    ASSERT_TRUE(again.StartServer());
    EXPECT_EQ(again.Port(), port);
    again.StopServer();
    ASSERT_TRUE(again.StartServer());
    RawClient client(port);
    EXPECT_EQ(client.Line(), kReady);
}

TEST_F(FileServiceTest, DestroyingTheServiceEndsOpenConnections)
{
    auto idle = Login("jan", "pw");
    service.reset();
    EXPECT_TRUE(idle->Closed());
}

TEST_F(FileServiceTest, StartReportsAPortInUse)
{
    FileServiceOptions options;
    options.address = "127.0.0.1";
    options.port = service->Port();
    FileService second(options);
    std::string error;
    EXPECT_FALSE(second.StartServer(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(FileServiceTest, ConnectionsBeyondTheLimitGetABusyReply)
{
    Start([](FileServiceOptions& options) { options.maxConnections = 2; });
    auto first = Connect();
    auto second = Connect();
    RawClient third(service->Port());
    EXPECT_EQ(third.Line(), ReplyLine(Reply::Busy));
    EXPECT_TRUE(third.Closed());
    first->Send("quit\r\n");
    EXPECT_TRUE(first->Closed());
    for (int i = 0; i < 100 && service->OpenConnections() > 1; ++i)
        std::this_thread::sleep_for(10ms);
    RawClient fourth(service->Port());
    EXPECT_EQ(fourth.Line(), kReady);
}

TEST_F(FileServiceTest, IdleConnectionsAreClosedWhileOthersAreServed)
{
    // Long enough for the served client's whole download on a loaded machine.
    Start([](FileServiceOptions& options) {
        options.maxConnections = 3;
        options.idleTimeout = 1500ms;
    });
    auto idle = Connect();
    auto stalledUpload = Login("boss", "secret");
    stalledUpload->Send("save quesdb\r\n");
    EXPECT_EQ(stalledUpload->Line(), kMayModify);
    stalledUpload->Send("half of a file");
    auto served = Login("jan", "pw");
    EXPECT_EQ(Download(*served, "jan"), std::string("jan's test") + kSent);
    // The slots are full, and freed again by the time-out.
    RawClient crowd(service->Port());
    EXPECT_EQ(crowd.Line(), ReplyLine(Reply::Busy));
    EXPECT_TRUE(idle->Closed());
    EXPECT_TRUE(stalledUpload->Closed());
    EXPECT_EQ(folder.Read("quesdb"), "content of quesdb") << "a stalled upload replaces nothing";
    served->Send("quit\r\n");
    EXPECT_TRUE(served->Closed());
    for (int i = 0; i < 100 && service->OpenConnections() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    Connect(); // greeted again once the time-out has freed the slots
}

TEST_F(FileServiceTest, StartingRemovesWhatCutUploadsLeftBehind)
{
    service.reset();
    const std::vector<std::string> leftovers = {".jan.part-0123456789abcdef",
                                                ".userdb.part-fedcba9876543210"};
    const std::vector<std::string> kept = {".jan.part-xyz", "notes.part-0123456789abcdef", "jan"};
    for (const std::string& name : leftovers)
        folder.Write(name, "cut");
    for (const std::string& name : kept)
        folder.Write(name, "kept");
    Start();
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(folder.File(name))) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(folder.Read(name), "kept") << name;
}

#ifndef _WIN32
TEST_F(FileServiceTest, AnUploadedUserDatabaseIsForItsOwnerOnly)
{
    CPNUserDB users;
    ASSERT_EQ(users.Load(folder.File("userdb")), DatabaseLoad::Loaded);
    CArchive ar(ServerClasses());
    users.Serialize(ar);
    const std::string content(ar.Bytes().begin(), ar.Bytes().end());
    ASSERT_EQ(content.find("#File"), std::string::npos);
    EXPECT_EQ(Upload("boss", "secret", "userdb", content), kMayModify);
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(folder.File("userdb")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif

TEST_F(FileServiceTest, DozensOfClientsMoveFilesAtOnce)
{
    Start([](FileServiceOptions& options) { options.maxPerAddress = 256; });
    constexpr int kClients = 40;
    std::vector<std::future<bool>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::async(std::launch::async, [this, i] {
            const std::string name = "file" + std::to_string(i);
            const std::string content = RandomContent(1000 + 977 * static_cast<std::size_t>(i), i);
            if (Upload("boss", "secret", name, content) != kMayModify)
                return false;
            auto client = Login("boss", "secret");
            return Download(*client, name) == content + kSent &&
                   Download(*client, "quesdb") == std::string("content of quesdb") + kSent;
        }));
    }
    for (auto& client : clients)
        EXPECT_TRUE(client.get());
    for (int i = 0; i < 100 && service->OpenConnections() > 0; ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(service->OpenConnections(), 0);
}

} // namespace

namespace {

TEST_F(FileServiceTest, TricklingClientsAndACrowdFromOneAddressLeaveRoomForTheClass)
{
    Start([](FileServiceOptions& options) {
        options.maxPerAddress = 3;
        options.lineTimeout = 600ms;
    });
    // A client that sends a byte now and then never completes a line: its time runs from the
    // first byte, not from the last.
    auto trickler = Connect();
    // Once the service has closed, a write fails at the latest on the second try; the loop
    // would go on for 10 s.
    bool closed = false;
    for (int i = 0; i < 100 && !closed; ++i) {
        asio::error_code error;
        asio::write(trickler->Socket(), asio::buffer("a", 1), error);
        closed = static_cast<bool>(error);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(closed) << "a trickling client is closed once its line is overdue";

    // One address takes its few connections; the next is told the server is busy, while a
    // student at another address logs in.
    auto first = Connect();
    auto second = Connect();
    auto third = Connect();
    RawClient fourth(service->Port());
    EXPECT_EQ(fourth.Line(), ReplyLine(Reply::Busy));
    RawClient student(service->Port(), "127.0.0.2");
    EXPECT_EQ(student.Line(), kReady);
    student.Send("auth jan pw\r\n");
    EXPECT_EQ(student.Line(), kLoggedIn);
}

TEST_F(FileServiceTest, AStalledTransferIsCutAtTheMinimumRate)
{
    Start([](FileServiceOptions& options) {
        options.transferGrace = 300ms;
        options.minTransferRate = 1000;
    });
    auto client = Login("boss", "secret");
    client->Send("save quesdb\r\n");
    ASSERT_EQ(client->Line(), kMayModify);
    // A byte every 50 ms is 20 bytes a second, far below the rate; the service gives up long
    // before the loop does.
    bool closed = false;
    for (int i = 0; i < 200 && !closed; ++i) {
        asio::error_code error;
        asio::write(client->Socket(), asio::buffer("x", 1), error);
        closed = static_cast<bool>(error);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(closed || client->Closed());
    EXPECT_EQ(folder.Read("quesdb"), "content of quesdb");
}

TEST_F(FileServiceTest, ALoginEndsWithItsUserOrItsPassword)
{
    const auto change = [this](const std::function<void(CPNUserDB&)>& edit) {
        const StoreResult result =
            ServedFolder(folder.Path()).Change(FolderPart::Users, [&](FolderDatabases& databases) {
                edit(databases.users);
                return true;
            });
        ASSERT_TRUE(result.Done());
    };
    auto jan = Login("jan", "pw");
    auto eva = Login("eva", "pe");
    EXPECT_EQ(Download(*jan, "jan"), std::string("jan's test") + kSent);
    change([](CPNUserDB& users) { ASSERT_TRUE(users.RemoveUser(u"jan", u"boss", u"secret")); });
    change([](CPNUserDB& users) {
        ASSERT_TRUE(users.ChangePassword(u"eva", u"new", u"new", u"boss", u"secret"));
    });
    EXPECT_EQ(Download(*jan, "jan"), "!Wrong user / pass.\r\n") << "a removed user fetches nothing more";
    EXPECT_EQ(Download(*eva, "eva"), "!Wrong user / pass.\r\n") << "nor does an old password";
    eva->Send("save eva\r\n");
    EXPECT_TRUE(eva->Closed()) << "and it stores nothing";
    auto again = Login("eva", "new");
    EXPECT_EQ(Download(*again, "eva"), std::string("eva's test") + kSent);
}

} // namespace
