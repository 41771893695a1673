#include "orvane_commands.h"

#include "model/textcodec.h"
#include "protocol/protocol.h"
#include "questions/testdocument.h"
#include "server/fileservice.h"
#include "server/testdb.h"
#include "server/userdb.h"
#include "support/scriptedpeer.h"
#include "support/servedfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LinkCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CPNUserDB users;
        ASSERT_TRUE(users.AddUserWithPassword(u"jan", u"J", u"pw", u"pw", false, kBootstrapLogin, u""));
        ASSERT_EQ(users.Save(server.File("userdb")), DatabaseSave::Written);
        // An open test of his, kept in "testdb" and handed out under his login.
        CPNTestDB tests;
        auto test = std::make_unique<CPNTest>();
        test->SetOwner(u"jan");
        tests.AddTest(std::move(test));
        ASSERT_TRUE(tests.Save(server.File("testdb")));
        ASSERT_TRUE(
            WriteFileBytes(server.File("jan"), WriteTestDocument(false, tests.Tests().front().get())));
        service = ServeOnLoopback(server);
    }

    // Against the fixture's service, or the server on that port.
    int Run(int (*command)(const std::vector<std::string>&), const char* name, const char* password,
            std::uint16_t port = 0)
    {
        setenv("ORVANE_PASSWORD", password, 1);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status =
            command({name, "--server", "127.0.0.1", "--port", std::to_string(port ? port : service->Port()),
                     "--login", "jan", "--dir", local.Path().string()});
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        unsetenv("ORVANE_PASSWORD");
        return status;
    }

    TempFolder server;
    TempFolder local;
    std::unique_ptr<FileService> service;
    std::string out;
    std::string err;
};

TEST_F(LinkCommandsTest, FetchAndStoreTellTheWorkbenchsTexts)
{
    EXPECT_EQ(Run(RunFetch, "jan", "pw"), 0) << err;
    EXPECT_EQ(out, "File has been saved\n");
    EXPECT_EQ(local.Read("jan"), server.Read("jan"));

    // Storing his test back is his hand-in: the server keeps the graded, closed test.
    EXPECT_EQ(Run(RunStore, "jan", "pw"), 0) << err;
    EXPECT_EQ(out, "Test bol odovzdaný. Prijaté odpovede na 0 z 0 otázok.\n");
    const std::string graded = server.Read("jan");
    const TestDocument document =
        ReadTestDocument(std::span(reinterpret_cast<const std::uint8_t*>(graded.data()), graded.size()));
    ASSERT_TRUE(document.test);
    EXPECT_FALSE(document.test->IsOpen());

    EXPECT_EQ(Run(RunStore, "userdb", "pw"), 1);
    EXPECT_NE(err.find("An Error occured while sending the file.\n"), std::string::npos) << err;
    EXPECT_EQ(Run(RunFetch, "jan", ""), 1) << "an empty password is refused before connecting";
}

// The server speaks code page 1250; a terminal reads UTF-8.
TEST_F(LinkCommandsTest, TheServersSlovakWordsArePrintedInUtf8)
{
    ASSERT_EQ(Run(RunFetch, "jan", "pw"), 0) << err;
    ASSERT_EQ(Run(RunStore, "jan", "pw"), 0) << err;
    EXPECT_EQ(Run(RunStore, "jan", "pw"), 1) << "a second hand-in is refused";
    EXPECT_NE(err.find("Test už bol odovzdaný.\n"), std::string::npos) << err;
    EXPECT_EQ(err.find(ToCodePage1250(u"už")), std::string::npos) << "code page 1250 on the terminal";

    // Words of a newer server that the link does not know are shown as they stand.
    struct Row
    {
        std::vector<std::string> script;
        int status;
        const std::string& stream;
        std::string printed;
    };
    const Row rows[] = {
        {{ReplyLine(Reply::Ready), ReplyLine(Reply::LoggedIn), ReplyLine(Reply::MayModify),
          ToCodePage1250(u"#Ďakujeme, test je uložený v priečinku „odovzdané“.\r\n")},
         0,
         out,
         "Ďakujeme, test je uložený v priečinku „odovzdané“.\n"},
        {{ToCodePage1250(u"!Údržba servera potrvá do 14:00, skúste to neskôr.\r\n")},
         1,
         err,
         "Údržba servera potrvá do 14:00, skúste to neskôr.\n"},
    };
    // The peer reads an upload up to its first line end, so the file has none.
    local.Write("jan", "answers");
    for (const Row& row : rows) {
        const ScriptedPeer peer(row.script, false);
        EXPECT_EQ(Run(RunStore, "jan", "pw", peer.Port()), row.status) << err;
        EXPECT_NE(row.stream.find(row.printed), std::string::npos) << row.stream;
    }
}

TEST_F(LinkCommandsTest, BadArguments)
{
    setenv("ORVANE_PASSWORD", "pw", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunFetch({"jan", "--login", "jan"}), 1);
    EXPECT_EQ(RunFetch({"--server", "h", "--login", "jan"}), 1);
    EXPECT_EQ(RunFetch({"jan", "--server", "h", "--login", "jan", "--port", "70000"}), 1);
    EXPECT_EQ(RunFetch({"jan", "--server", "h", "--login", "jan", "--password", "pw"}), 1);
    testing::internal::GetCapturedStderr();
    unsetenv("ORVANE_PASSWORD");
}

} // namespace
