#include "brellis_commands.h"

#include "link/serverlink.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"
#include "server/admin/resultstable.h"
#include "server/servedfolder.h"
#include "server/testdb.h"
#include "support/servedfolder.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A folder with the teacher boss/secret, the students jan and "testdb", and a pool of five
// choose questions and one pairs question.
class GenerateCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CPNUserDB users;
        ASSERT_TRUE(
            users.AddUserWithPassword(u"boss", u"B", u"secret", u"secret", true, kBootstrapLogin, u""));
        ASSERT_TRUE(users.AddUser(u"jan", u"J", u"boss", u"secret"));
        ASSERT_TRUE(users.AddUser(u"testdb", u"T", u"boss", u"secret"));
        ASSERT_EQ(users.Save(folder.File("userdb")), DatabaseSave::Written);
        CPNTest pool;
        for (int id = 0; id < 5; ++id)
            pool.AddQuestion(std::make_shared<CPNQuestion>(id, QUESTION_CHOOSE, u"Q", u"T"));
        pool.AddQuestion(std::make_shared<CPNQuestion>(5, QUESTION_PAIRS, u"Q", u"T"));
        ASSERT_TRUE(WriteFileBytes(folder.File("quesdb"), WriteTestDocument(false, &pool)));
    }

    int Generate(std::vector<std::string> args, const char* password = "secret")
    {
        setenv("BRELLIS_PASSWORD", password, 1);
        args.insert(args.end(), {"--as", "boss", "--dir", folder.Path().string()});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunGenerate(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        unsetenv("BRELLIS_PASSWORD");
        return status;
    }

    std::vector<int> TestIds()
    {
        CPNTestDB tests;
        tests.Load(folder.File("testdb"));
        std::vector<int> ids;
        for (const auto& test : tests.Tests())
            ids.push_back(test->GetID());
        return ids;
    }

    // The id of jan's newest test in "testdb".
    int JansTest()
    {
        CPNTestDB tests;
        tests.Load(folder.File("testdb"));
        for (const auto& test : tests.Tests())
            if (test->GetOwner() == u"jan")
                return test->GetID();
        ADD_FAILURE() << "jan has no test";
        return -1;
    }

    std::vector<std::uint8_t> FileOf(const char16_t* login) const
    {
        return ServedFolder(folder.Path()).ReadFile(login, kMaxTestUpload);
    }

    TempFolder folder;
    std::string out;
    std::string err;
};

TEST_F(GenerateCommandTest, RunKeepsTheTestsAndDeliversThem)
{
    ASSERT_EQ(Generate({"--minutes", "30", "--count", "choose=2", "--count", "2004=1", "--points", "choose=3",
                        "--seed", "5"}),
              0)
        << err;
    EXPECT_EQ(TestIds(), (std::vector<int>{1, 0}));
    EXPECT_NE(err.find("'testdb'"), std::string::npos) << "a login naming a database is not delivered";

    const std::string bytes = folder.Read("jan");
    const TestDocument document =
        ReadTestDocument(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(document.test);
    EXPECT_EQ(document.test->GetOwner(), u"jan");
    EXPECT_EQ(document.test->GetTimeLimit(), 1800);
    EXPECT_EQ(document.test->GetCount(), 3);
    for (const auto& question : document.test->Questions()) {
        if (question->GetKind() == QUESTION_CHOOSE) {
            EXPECT_EQ(question->GetMaxPoints(), 3);
        }
    }

    ASSERT_EQ(Generate({"--minutes", "30", "--count", "pairs=1"}), 0) << err;
    EXPECT_EQ(TestIds(), (std::vector<int>{3, 2, 1, 0})) << "a second run adds to the kept tests";
}

TEST_F(GenerateCommandTest, RefusalsWriteNothing)
{
    struct Row
    {
        std::vector<std::string> args;
        const char* password;
        int status;
    };
    const Row rows[] = {
        {{"--minutes", "30", "--count", "choose=6"}, "secret", 1},
        {{"--minutes", "30", "--count", "choose=1", "--filter", "choose", "--points", "choose=4"},
         "secret",
         1},
        {{"--minutes", "30", "--count", "write=1"}, "secret", 1},
        {{"--minutes", "30", "--count", "riddles=1"}, "secret", 1},
        {{"--minutes", "soon"}, "secret", 1},
        {{"--count", "choose=1"}, "secret", 1},
        {{"--minutes", "30", "--count", "choose=1"}, "wrong", 3},
        // A slip that asks for no questions would give every student a test without any.
        {{"--minutes", "30"}, "secret", 1},
        {{"--minutes", "30", "--count", "choose=0", "--count", "pairs=0"}, "secret", 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Generate(row.args, row.password), row.status) << row.args.back();
        EXPECT_FALSE(folder.Exists("testdb"));
        EXPECT_FALSE(folder.Exists("jan"));
    }
    EXPECT_NE(err.find("refused: no --count asks for a question"), std::string::npos) << err;
    Generate({"--minutes", "30", "--count", "choose=6"});
    EXPECT_NE(err.find("Požadovaný počet otázok 'Vyber správne odpovede'"), std::string::npos) << err;

    folder.Write("testdb", "damaged");
    EXPECT_EQ(Generate({"--minutes", "30", "--count", "choose=1"}), 2);
    EXPECT_EQ(folder.Read("testdb"), "damaged");
}

TEST_F(GenerateCommandTest, TestsAreExamsUnlessPracticeIsAsked)
{
    CPNTest pool;
    pool.AddQuestion(CPNQuestion::MakeChoose(1, u"Q", u"T", {u"a", u"b"}, {true, false}, nullptr));
    ASSERT_TRUE(WriteFileBytes(folder.File("quesdb"), WriteTestDocument(false, &pool)));
    const struct
    {
        std::vector<std::string> args;
        bool exam;
    } rows[] = {
        {{"--minutes", "10", "--count", "choose=1"}, true},
        {{"--minutes", "10", "--count", "choose=1", "--practice"}, false},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(Generate(row.args), 0) << err;
        const TestDocument document = ReadTestDocument(FileOf(u"jan"));
        ASSERT_TRUE(document.test);
        EXPECT_EQ(HasKey(*document.test), !row.exam) << row.args.back();
        EXPECT_NE(out.find(row.exam ? "(exam)" : "(practice)"), std::string::npos) << out;
    }
}

// A fetched test is replaced only with --replace-fetched; a handed-in test never.
TEST_F(GenerateCommandTest, WorkInProgressIsKeptAndSaidSo)
{
    ASSERT_EQ(Generate({"--minutes", "10", "--count", "choose=1"}), 0) << err;
    const ServedFolder served(folder.Path());
    served.OpenGradebook()->RecordFirstDownload(u"jan", JansTest(), 100);
    const std::vector<std::uint8_t> fetched = FileOf(u"jan");

    ASSERT_EQ(Generate({"--minutes", "10", "--count", "choose=1"}), 0) << err;
    EXPECT_EQ(FileOf(u"jan"), fetched);
    EXPECT_EQ(TestIds().size(), 3u) << "only the student 'testdb' got a new test";
    EXPECT_NE(out.find("svoj test už stiahli a ešte neodovzdali: jan."), std::string::npos) << out;

    ASSERT_EQ(Generate({"--minutes", "10", "--count", "choose=1", "--replace-fetched"}), 0) << err;
    EXPECT_NE(FileOf(u"jan"), fetched);
    EXPECT_NE(out.find("nahradený novým: jan."), std::string::npos) << out;

    const auto gradebook = served.OpenGradebook();
    gradebook->RecordFirstDownload(u"jan", JansTest(), 100);
    HandInRecord record = *gradebook->Find(u"jan", JansTest());
    record.handedInAt = 200;
    gradebook->Store(record, {});
    const std::vector<std::uint8_t> handedIn = FileOf(u"jan");
    const std::size_t tests = TestIds().size();
    ASSERT_EQ(Generate({"--minutes", "10", "--count", "choose=1", "--replace-fetched"}), 0) << err;
    EXPECT_EQ(FileOf(u"jan"), handedIn);
    EXPECT_EQ(TestIds().size(), tests + 1);
    EXPECT_NE(out.find("opravu čaká učiteľ): jan."), std::string::npos) << out;
}

// After --replace-fetched the student holds one open test: the replaced one is closed, shown as
// replaced, and its hand-in is refused with the reason, while the new one is taken.
TEST_F(GenerateCommandTest, AReplacedTestCannotBeHandedInThroughTheService)
{
    {
        CPNUserDB users;
        users.Load(folder.File("userdb"));
        ASSERT_TRUE(users.ChangePassword(u"jan", u"heslo", u"heslo", u"boss", u"secret"));
        ASSERT_EQ(users.Save(folder.File("userdb")), DatabaseSave::Written);
    }
    ASSERT_EQ(Generate({"--minutes", "10", "--count", "choose=1"}), 0) << err;
    const int replaced = JansTest();
    TempFolder workbench;
    const auto service = ServeOnLoopback(folder);
    const ServerEndpoint server{"127.0.0.1", service->Port()};
    ASSERT_TRUE(TransferFile(LinkDirection::Download, server, u"jan", u"heslo", u"jan", workbench.Path()).ok);
    const std::string old = workbench.Read("jan");

    ASSERT_EQ(Generate({"--minutes", "10", "--count", "choose=1", "--replace-fetched"}), 0) << err;
    const int current = JansTest();
    ASSERT_NE(current, replaced);
    {
        CPNTestDB tests;
        tests.Load(folder.File("testdb"));
        for (const auto& test : tests.Tests()) {
            if (test->GetOwner() == u"jan")
                EXPECT_EQ(test->IsOpen(), test->GetID() == current) << "test " << test->GetID();
        }
    }

    const LinkResult refused =
        StoreFile(server, u"jan", u"heslo", workbench.File("jan"), u"jan", nullptr, UploadKind::Judged);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.refusal, Reply::NotAssigned);
    const std::string reason =
        "Test " + std::to_string(replaced) + " bol nahradený testom " + std::to_string(current);
    EXPECT_NE(refused.detail.find(reason), std::string::npos) << refused.detail;
    EXPECT_FALSE(ServedFolder(folder.Path()).OpenGradebook()->Find(u"jan", replaced)->handedInAt);

    ASSERT_TRUE(TransferFile(LinkDirection::Download, server, u"jan", u"heslo", u"jan", workbench.Path()).ok);
    EXPECT_NE(workbench.Read("jan"), old);
    const LinkResult taken =
        StoreFile(server, u"jan", u"heslo", workbench.File("jan"), u"jan", nullptr, UploadKind::Judged);
    EXPECT_TRUE(taken.ok) << taken.detail;

    const ResultsReading results = ReadResults(ServedFolder(folder.Path()));
    for (const ResultRow& row : results.rows) {
        if (row.login == u"jan") {
            const std::u16string state = ResultCells(row, results.columns)[3];
            EXPECT_EQ(state, row.testId == replaced ? u"NAHRADENÝ" : u"VYPRACOVANÝ") << ToUtf8(state);
        }
    }
}

} // namespace
