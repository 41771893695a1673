#include "workbench/flows/servermenu.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/testkey.h"
#include "server/extension.h"
#include "server/fileservice.h"
#include "server/userdb.h"
#include "support/rawclient.h"
#include "support/servedfolder.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <deque>

namespace {

using Messages = std::vector<std::u16string>;

struct Answer
{
    CredentialsDialog::Outcome outcome;
    std::u16string login;
    std::u16string password;
};

// Answers the login dialog from a script and counts how often it was shown.
class ScriptedDialog : public CredentialsDialog
{
public:
    Outcome Ask(std::u16string& login, std::u16string& password) override
    {
        ++shown;
        if (answers.empty())
            return Outcome::Cancelled;
        const Answer answer = answers.front();
        answers.pop_front();
        login = answer.login;
        password = answer.password;
        return answer.outcome;
    }

    std::deque<Answer> answers;
    int shown = 0;
};

// A listener on loopback that never accepts by itself: a client's connection waits in its
// backlog, completed by the system, until Connections() takes and counts it.
class CountingListener
{
public:
    CountingListener() { m_acceptor.non_blocking(true); }

    std::uint16_t Port() const { return m_acceptor.local_endpoint().port(); }

    int Connections()
    {
        int count = 0;
        for (;;) {
            asio::ip::tcp::socket socket(m_io);
            asio::error_code error;
            m_acceptor.accept(socket, error);
            if (error)
                return count;
            ++count;
        }
    }

private:
    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor{m_io, {asio::ip::make_address("127.0.0.1"), 0}};
};

constexpr auto kOk = CredentialsDialog::Outcome::Confirmed;
constexpr auto kCancel = CredentialsDialog::Outcome::Cancelled;

// The teacher boss/secret and the student jan/pw on a file service on loopback.
class ServerMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteUsers(server, {{u"jan", u"pw"}});
        server.Write("jan", "jan's test");
        server.Write("quesdb", "questions");
        service = ServeOnLoopback(server);
        endpoint.port = service->Port();
    }

    std::optional<ServerMenu::Outcome> Run(int command) { return menu.Run(command, endpoint, local.Path()); }

    TempFolder server;
    TempFolder local;
    std::unique_ptr<FileService> service;
    ServerEndpoint endpoint;
    ScriptedDialog dialog;
    ScriptedPrompt prompt;
    ServerMenu menu{dialog, prompt};
};

} // namespace

// The server's file is the login; the local one carries the extension of a test, so that the
// Open dialog and the desktop know it.
TEST_F(ServerMenuTest, StudentFetchesHisTestAsATestFileAndIsNotAskedAgain)
{
    dialog.answers = {{kOk, u"jan", u""}, {kOk, u"jan", u"pw"}};
    const auto fetched = Run(CommandId::FetchTest);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(fetched->fileName, u"jan");
    EXPECT_TRUE(fetched->result.ok) << fetched->result.detail;
    EXPECT_EQ(fetched->localFile, local.Path() / "jan.Ovnt");
    EXPECT_EQ(local.Read("jan.Ovnt"), "jan's test");
    EXPECT_FALSE(local.Exists("jan"));
    EXPECT_EQ(prompt.told, Messages{u"File has been saved"});

    // The student may not fetch the databases; the credentials are kept.
    const auto refused = Run(CommandId::FetchQuestions);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->result.ok);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_FALSE(std::filesystem::exists(local.Path() / "quesdb"));
}

TEST_F(ServerMenuTest, CancelEndsTheCommandWithoutConnecting)
{
    CountingListener listener;
    endpoint.port = listener.Port();
    dialog.answers = {{kCancel, u"", u""}};
    EXPECT_FALSE(Run(CommandId::FetchStudents));
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_FALSE(menu.HasCredentials());

    dialog.answers = {{CredentialsDialog::Outcome::NotShown, u"", u""}};
    EXPECT_FALSE(Run(CommandId::FetchStudents));
    EXPECT_EQ(prompt.told, Messages{kDialogNotCreated});
    EXPECT_EQ(listener.Connections(), 0);
    // The count is no empty promise: a client that does connect is counted.
    RawClient probe(listener.Port());
    EXPECT_EQ(listener.Connections(), 1);
}

TEST_F(ServerMenuTest, TeacherStoresAndFetchesTheDatabases)
{
    dialog.answers = {{kOk, u"boss", u"secret"}};
    local.Write("quesdb", "new questions");
    const auto stored = Run(CommandId::StoreQuestions);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->direction, LinkDirection::Upload);
    EXPECT_TRUE(stored->result.ok) << stored->result.detail;
    EXPECT_EQ(prompt.told, Messages{u"File was successfuly sent."});
    EXPECT_EQ(server.Read("quesdb"), "new questions");

    prompt.told.clear();
    const auto missing = Run(CommandId::FetchTests);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->fileName, u"testdb");
    EXPECT_EQ(prompt.told, Messages{u"File not found on server!\nSúbor „testdb“ na serveri nie je."});
}

// "testdb" holds every student's tests: storing it replaces them all, so it is sent only after a
// yes, and the server takes it from a teacher alone.
TEST_F(ServerMenuTest, StoringTheTestDatabaseAsksFirstAndOnlyATeacherReplacesIt)
{
    local.Write("testdb", "tests for everyone");
    const struct
    {
        const char* what;
        Answer login;
        bool yes;
        bool stored;
    } rows[] = {
        {"the teacher says no", {kOk, u"boss", u"secret"}, false, false},
        {"a student says yes", {kOk, u"jan", u"pw"}, true, false},
        {"the teacher says yes", {kOk, u"boss", u"secret"}, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedDialog login;
        login.answers = {row.login};
        ScriptedPrompt answers(row.yes);
        ServerMenu storing(login, answers);
        const auto outcome = storing.Run(CommandId::StoreTests, endpoint, local.Path());
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_NE(answers.asked.front().find(u"všetkých študentov"), std::u16string::npos)
            << ToUtf8(answers.asked.front());
        EXPECT_EQ(server.Exists("testdb"), row.stored);
        if (!row.yes) {
            // Nothing is sent, not even a login asked for.
            EXPECT_FALSE(outcome);
            EXPECT_EQ(login.shown, 0);
            EXPECT_TRUE(answers.told.empty());
            continue;
        }
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->fileName, u"testdb");
        EXPECT_EQ(outcome->result.ok, row.stored) << outcome->result.detail;
        if (!row.stored) {
            EXPECT_EQ(outcome->result.failure, LinkFailure::NoRights);
        }
    }
    EXPECT_EQ(server.Read("testdb"), "tests for everyone");

    // What the teacher stored is what he fetches.
    std::filesystem::remove(local.Path() / "testdb");
    dialog.answers = {{kOk, u"boss", u"secret"}};
    const auto fetched = Run(CommandId::FetchTests);
    ASSERT_TRUE(fetched && fetched->result.ok);
    EXPECT_EQ(local.Read("testdb"), "tests for everyone");
}

TEST_F(ServerMenuTest, ChangeUserAsksEvenWithCredentialsAndKeepsThemOnCancel)
{
    dialog.answers = {{kOk, u"jan", u"pw"}};
    EXPECT_EQ(menu.PromptCredentials(), 0);
    dialog.answers = {{kCancel, u"boss", u"secret"}};
    EXPECT_FALSE(Run(CommandId::ChangeUser));
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(menu.Login(), u"jan");
    dialog.answers = {{kOk, u"boss", u"secret"}};
    Run(CommandId::ChangeUser);
    EXPECT_EQ(menu.Login(), u"boss");
    EXPECT_EQ(menu.FileOfCommand(CommandId::FetchTest), u"boss");
    EXPECT_FALSE(Run(CommandId::ServerAddress));
}

TEST_F(ServerMenuTest, ARefusedLoginIsForgottenSoTheNextCommandAsks)
{
    dialog.answers = {{kOk, u"jan", u"wrong"}, {kOk, u"jan", u"pw"}};
    const auto refused = Run(CommandId::FetchTest);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result.failure, LinkFailure::WrongLogin);
    EXPECT_EQ(prompt.told,
              Messages{u"Server odmietol meno alebo heslo. Pri ďalšom príkaze ich zadajte znova."});
    EXPECT_FALSE(menu.HasCredentials());
    EXPECT_FALSE(local.Exists("jan.Ovnt"));

    const auto fetched = Run(CommandId::FetchTest);
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(fetched->result.ok);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(local.Read("jan.Ovnt"), "jan's test");
}

TEST_F(ServerMenuTest, AFetchNeverSilentlyReplacesADifferentLocalFile)
{
    dialog.answers = {{kOk, u"jan", u"pw"}};
    struct Row
    {
        std::string local; // what the folder holds before the fetch
        bool replace;      // the answer to the question, when it is asked
        bool asked;
        std::string backup; // what "jan.Ovnt.zaloha" holds after
    };
    const Row rows[] = {
        {"jan's test", false, false, ""},
        {"my answers", false, true, "my answers"},
        {"my answers", true, true, ""},
    };
    for (const Row& row : rows) {
        local.Write("jan.Ovnt", row.local);
        std::filesystem::remove(local.Path() / "jan.Ovnt.zaloha");
        ScriptedPrompt answers(row.replace);
        ServerMenu fetching(dialog, answers);
        dialog.answers = {{kOk, u"jan", u"pw"}};
        const auto outcome = fetching.Run(CommandId::FetchTest, endpoint, local.Path());
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->result.ok) << outcome->result.detail;
        EXPECT_EQ(outcome->localFile, local.Path() / "jan.Ovnt");
        EXPECT_EQ(answers.asked.size(), row.asked ? 1u : 0u) << row.local;
        EXPECT_EQ(local.Read("jan.Ovnt"), "jan's test");
        EXPECT_EQ(local.Exists("jan.Ovnt.zaloha"), !row.backup.empty());
        if (!row.backup.empty())
            EXPECT_EQ(local.Read("jan.Ovnt.zaloha"), row.backup);
        // Nothing of the download is left beside the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local.Path()), {}),
                  row.backup.empty() ? 1 : 2);
    }
}

TEST_F(ServerMenuTest, AStoreSaysWhichLocalFileIsMissingAndWhere)
{
    dialog.answers = {{kOk, u"boss", u"secret"}};
    const auto missing = Run(CommandId::StoreTests);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->result.ok);
    // Nothing to send: neither the login nor the question about replacing the database.
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(prompt.asked.empty());
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_NE(prompt.told.front().find(u"„testdb“"), std::u16string::npos);
    EXPECT_NE(prompt.told.front().find(FromUtf8(PathToUtf8(local.Path()))), std::u16string::npos);
}

TEST_F(ServerMenuTest, AHandInNeedsTheOwnersLoginAndShowsTheServersVerdict)
{
    local.Write("answers", "not a test");
    dialog.answers = {{kOk, u"boss", u"secret"}};
    ASSERT_EQ(menu.PromptCredentials(), 0);
    const auto other = menu.HandIn(local.Path() / "answers", u"jan", endpoint);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->result.ok);
    EXPECT_EQ(server.Read("jan"), "jan's test");

    // Without a test database the server has nothing of his to take.
    prompt.told.clear();
    dialog.answers = {{kOk, u"jan", u"pw"}};
    menu.PromptCredentials();
    const auto refused = menu.HandIn(local.Path() / "answers", u"jan", endpoint);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->result.ok);
    EXPECT_EQ(refused->result.failure, LinkFailure::Refused);
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_NE(prompt.told.front().find(u"Test nebol odovzdaný"), std::u16string::npos)
        << ToUtf8(prompt.told.front());
    EXPECT_EQ(server.Read("jan"), "jan's test");
}

namespace {

// The deadlines the workbench keeps, as the menu sees them.
class KeptDeadlines : public DeadlineStore
{
public:
    std::optional<std::int64_t> Find(const TestOnServer& test) const override
    {
        for (const auto& [kept, deadline] : entries)
            if (kept.server == test.server && kept.owner == test.owner && kept.testId == test.testId)
                return deadline;
        return std::nullopt;
    }
    void Keep(const TestOnServer& test, std::int64_t deadline) override
    {
        entries.emplace_back(test, deadline);
    }

    std::vector<std::pair<TestOnServer, std::int64_t>> entries;
};

// Jan's exam test 5: one choose question, "a" right, 4 points, ten minutes.
std::unique_ptr<CPNTest> ExamTest()
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jan");
    test->SetID(5);
    test->SetTimeLimit(600);
    std::unique_ptr<CPNQuestion> choose = CPNQuestion::MakeChoose(
        1, u"Vyber", u"Ktoré?", {u"a", u"b"}, {true, false}, std::make_unique<CPNPetriNet>());
    choose->SetMaxPoints(4);
    test->AddQuestion(std::move(choose));
    return test;
}

std::unique_ptr<CPNTest> ReadLocalTest(const TempFolder& folder, const std::string& name)
{
    return ReadTestDocument(ReadFileBytes(folder.File(name))).test;
}

// The exam handed out to jan on a service on loopback, whose steps of a hand-in a test may probe;
// jan works in a folder of his own.
struct ExamRoad
{
    ExamRoad()
    {
        WriteUsers(server, {{u"jan", u"pw"}});
        const ServedFolder folder(server.Path());
        std::vector<std::unique_ptr<CPNTest>> tests;
        tests.push_back(ExamTest());
        GiveOutTests(folder, std::move(tests));
        EXPECT_FALSE(folder.HandOutTest(*ExamTest(), true));
        FileServiceOptions options;
        options.handIn.probe = [this](HandInStep step) {
            if (probe)
                probe(step);
            return std::error_code();
        };
        service = ServeOnLoopback(server, options);
        endpoint.port = service->Port();
        dialog.answers = {{kOk, u"jan", u"pw"}};
        menu.SetDeadlines(&kept);
        menu.SetClock([] { return 7000; });
    }

    // Fetches the exam as "Získaj test" does and ticks "a" in the local file.
    void FetchAndAnswer()
    {
        const auto fetched = menu.Run(CommandId::FetchTest, endpoint, local.Path());
        ASSERT_TRUE(fetched && fetched->result.ok);
        std::unique_ptr<CPNTest> answers = ReadLocalTest(local, "jan.Ovnt");
        ASSERT_TRUE(answers && IsExamTest(*answers));
        answers->Questions().front()->SetAnswerTick(0, true);
        ASSERT_TRUE(WriteFileBytes(local.File("jan.Ovnt"), WriteTestDocument(false, answers.get())));
        prompt.told.clear();
    }

    std::optional<ServerMenu::Outcome> HandIn()
    {
        return menu.HandInExam(local.Path() / "jan.Ovnt", u"jan", 5, endpoint);
    }

    // Runs on the service's grading thread at each step of a hand-in.
    std::function<void(HandInStep)> probe;
    TempFolder server;
    TempFolder local;
    std::unique_ptr<FileService> service;
    ServerEndpoint endpoint;
    ScriptedDialog dialog;
    ScriptedPrompt prompt;
    KeptDeadlines kept;
    ServerMenu menu{dialog, prompt};
};

} // namespace

TEST(ExamHandInTest, TheServersGradedTestReplacesTheAnswersOnceItIsThere)
{
    const struct
    {
        const char* what;
        bool graded;
    } rows[] = {
        {"the student's file takes the graded test", true},
        {"the graded test is not in his file yet", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ExamRoad road;
        road.FetchAndAnswer();
        // The server has taken the answers, but his file still holds the test as handed out.
        const std::string handedOut = road.server.Read("jan");
        if (!row.graded)
            road.probe = [&](HandInStep step) {
                if (step == HandInStep::TestsMark)
                    road.server.Write("jan", handedOut);
            };
        const std::string answers = road.local.Read("jan.Ovnt");
        const auto outcome = road.HandIn();
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->result.ok) << outcome->result.detail;
        const Messages& told = road.prompt.told;
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front(), u"Test bol odovzdaný. Prijaté odpovede na 1 z 1 otázok.");
        const std::unique_ptr<CPNTest> now = ReadLocalTest(road.local, "jan.Ovnt");
        ASSERT_TRUE(now);
        if (row.graded) {
            EXPECT_EQ(outcome->localFile, road.local.Path() / "jan.Ovnt");
            EXPECT_EQ(told.size(), 1u);
            // The server's grade, without the key: nothing here could have graded it.
            EXPECT_FALSE(now->IsOpen());
            EXPECT_FALSE(HasKey(*now));
            EXPECT_EQ(now->Questions().front()->GetPoints(), 4);
            EXPECT_TRUE(now->Questions().front()->GetAnswerTick(0));
        } else {
            EXPECT_TRUE(outcome->localFile.empty());
            ASSERT_EQ(told.size(), 2u);
            EXPECT_NE(told.back().find(u"Server > Získaj test"), std::u16string::npos) << ToUtf8(told.back());
            EXPECT_EQ(road.local.Read("jan.Ovnt"), answers) << "the answers stay until the graded test comes";
        }
        // Nothing of the download is left beside the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(road.local.Path()), {}), 1);
    }
}

TEST(ExamHandInTest, WithoutTheServerTheAnswersWaitInTheirFileForTheNextHandIn)
{
    ExamRoad road;
    road.FetchAndAnswer();
    const std::string answers = road.local.Read("jan.Ovnt");
    road.service->StopServer();
    const auto unreached = road.HandIn();
    ASSERT_TRUE(unreached);
    EXPECT_FALSE(unreached->result.ok);
    EXPECT_EQ(unreached->result.failure, LinkFailure::Unreachable);
    EXPECT_TRUE(unreached->localFile.empty());
    ASSERT_FALSE(road.prompt.told.empty());
    const std::u16string& told = road.prompt.told.back();
    EXPECT_NE(told.find(u"Vaše odpovede sú uložené v súbore " +
                        FromUtf8(PathToUtf8(road.local.Path() / "jan.Ovnt"))),
              std::u16string::npos)
        << ToUtf8(told);
    EXPECT_NE(told.find(u"Server > Odovzdaj test na server"), std::u16string::npos);
    EXPECT_EQ(road.local.Read("jan.Ovnt"), answers);

    ASSERT_TRUE(road.service->StartServer());
    road.endpoint.port = road.service->Port();
    road.prompt.told.clear();
    const auto handedIn = road.HandIn();
    ASSERT_TRUE(handedIn);
    EXPECT_TRUE(handedIn->result.ok) << handedIn->result.detail;
    EXPECT_EQ(road.prompt.told, Messages{u"Test bol odovzdaný. Prijaté odpovede na 1 z 1 otázok."});
    EXPECT_EQ(ReadLocalTest(road.local, "jan.Ovnt")->Questions().front()->GetPoints(), 4);
}

// Once the server has the test, handing it in again is refused for good: the student reads that it
// was handed in and where the graded test comes from, not to hand it in once more.
TEST(ExamHandInTest, ASecondHandInIsRefusedWithoutAdviceToHandItInAgain)
{
    ExamRoad road;
    road.FetchAndAnswer();
    const std::string answers = road.local.Read("jan.Ovnt");
    ASSERT_TRUE(road.HandIn()->result.ok);
    EXPECT_FALSE(ServerMenu::IsHandInOver(LinkResult{}));

    // The answers again, as from a copy the student kept.
    road.local.Write("jan.Ovnt", answers);
    road.prompt.told.clear();
    const auto again = road.HandIn();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->result.ok);
    EXPECT_EQ(again->result.refusal, Reply::AlreadyHandedIn);
    EXPECT_TRUE(ServerMenu::IsHandInOver(again->result));
    EXPECT_TRUE(again->localFile.empty());
    ASSERT_EQ(road.prompt.told.size(), 1u);
    const std::u16string& told = road.prompt.told.front();
    EXPECT_NE(told.find(u"Test už bol odovzdaný."), std::u16string::npos) << ToUtf8(told);
    EXPECT_NE(told.find(u"Server > Získaj test"), std::u16string::npos) << ToUtf8(told);
    EXPECT_EQ(told.find(u"Odovzdaj test na server"), std::u16string::npos) << ToUtf8(told);
    EXPECT_EQ(told.find(u"znova príkazom"), std::u16string::npos) << ToUtf8(told);
}

// The time limit of the test as the server served it counts from the moment the fetch began.
TEST(ExamHandInTest, AFetchedTestKeepsItsDeadline)
{
    ExamRoad road;
    road.FetchAndAnswer();
    ASSERT_EQ(road.kept.entries.size(), 1u);
    const auto& [test, deadline] = road.kept.entries.front();
    EXPECT_EQ(test.server, road.endpoint.host);
    EXPECT_EQ(test.owner, u"jan");
    EXPECT_EQ(test.testId, 5);
    EXPECT_EQ(deadline, 7000 + ReadLocalTest(road.local, "jan.Ovnt")->GetTimeLimit());

    // Nothing else the menu fetches is a test with a deadline.
    road.server.Write("jan", "no test");
    const auto fetched = road.menu.Run(CommandId::FetchTest, road.endpoint, road.local.Path());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(road.kept.entries.size(), 1u);
}

// Extra time the teacher gave reaches the open test: the link fetches the served test to a
// scratch place, takes the server's time left as the new deadline and leaves the answers alone.
TEST(ExamHandInTest, TheTimeLeftAfterAnExtensionIsReadWithoutTouchingTheAnswers)
{
    ExamRoad road;
    road.FetchAndAnswer();
    const std::string answers = road.local.Read("jan.Ovnt");
    const std::unique_ptr<CPNTest> test = ReadLocalTest(road.local, "jan.Ovnt");
    ASSERT_TRUE(test);
    const std::int64_t before = road.kept.entries.back().second;

    const ExtensionOutcome granted = GrantExtraTime(
        ServedFolder(road.server.Path()), {u"jan", 5, 10, u"Porucha počítača", u"boss", std::time(nullptr)});
    ASSERT_EQ(granted.status, ExtensionOutcome::Status::Granted);
    const std::optional<std::int64_t> deadline = road.menu.AskTimeLeft(*test, road.endpoint, true);
    ASSERT_TRUE(deadline);
    // The server counts from the real download a moment ago; the menu's clock stands at 7000.
    EXPECT_GE(*deadline, before + 600 - 5);
    EXPECT_LE(*deadline, before + 600);
    EXPECT_EQ(road.kept.entries.back().second, *deadline);
    EXPECT_EQ(road.local.Read("jan.Ovnt"), answers) << "the student's answers stay as they are";
    for (const auto& entry : std::filesystem::directory_iterator(road.local.Path()))
        EXPECT_EQ(entry.path().filename(), "jan.Ovnt") << "nothing else lands in his folder";
    ASSERT_EQ(road.prompt.told.size(), 1u);
    EXPECT_TRUE(road.prompt.told.front().starts_with(u"Zostávajúci čas podľa servera: "));

    // The clock's own check asks nothing and tells nothing; a test the server no longer holds
    // open keeps its time.
    ASSERT_TRUE(road.HandIn());
    road.prompt.told.clear();
    EXPECT_FALSE(road.menu.AskTimeLeft(*test, road.endpoint, false));
    EXPECT_TRUE(road.prompt.told.empty());
}
