#include "workbench/pages/servermenu.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "server/fileservice.h"
#include "server/userdb.h"
#include "support/servedfolder.h"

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

TEST_F(ServerMenuTest, StudentFetchesHisTestUnderHisLoginAndIsNotAskedAgain)
{
    dialog.answers = {{kOk, u"jan", u""}, {kOk, u"jan", u"pw"}};
    const auto fetched = Run(CommandId::FetchTest);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(fetched->fileName, u"jan");
    EXPECT_TRUE(fetched->result.ok) << fetched->result.detail;
    EXPECT_EQ(local.Read("jan"), "jan's test");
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
    dialog.answers = {{kCancel, u"", u""}};
    EXPECT_FALSE(Run(CommandId::FetchStudents));
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_FALSE(menu.HasCredentials());

    dialog.answers = {{CredentialsDialog::Outcome::NotShown, u"", u""}};
    EXPECT_FALSE(Run(CommandId::FetchStudents));
    EXPECT_EQ(prompt.told, Messages{kDialogNotCreated});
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
    EXPECT_EQ(missing->fileName, u"testdb_bla");
    EXPECT_EQ(prompt.told, Messages{u"File not found on server!\nSúbor „testdb_bla“ na serveri nie je."});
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
    EXPECT_FALSE(local.Exists("jan"));

    const auto fetched = Run(CommandId::FetchTest);
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(fetched->result.ok);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(local.Read("jan"), "jan's test");
}

TEST_F(ServerMenuTest, AFetchNeverSilentlyReplacesADifferentLocalFile)
{
    dialog.answers = {{kOk, u"jan", u"pw"}};
    struct Row
    {
        std::string local; // what the folder holds before the fetch
        bool replace;      // the answer to the question, when it is asked
        bool asked;
        std::string backup; // what "jan.zaloha" holds after
    };
    const Row rows[] = {
        {"jan's test", false, false, ""},
        {"my answers", false, true, "my answers"},
        {"my answers", true, true, ""},
    };
    for (const Row& row : rows) {
        local.Write("jan", row.local);
        std::filesystem::remove(local.Path() / "jan.zaloha");
        ScriptedPrompt answers(row.replace);
        ServerMenu fetching(dialog, answers);
        dialog.answers = {{kOk, u"jan", u"pw"}};
        const auto outcome = fetching.Run(CommandId::FetchTest, endpoint, local.Path());
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->result.ok) << outcome->result.detail;
        EXPECT_EQ(outcome->localFile, local.Path() / "jan");
        EXPECT_EQ(answers.asked.size(), row.asked ? 1u : 0u) << row.local;
        EXPECT_EQ(local.Read("jan"), "jan's test");
        EXPECT_EQ(local.Exists("jan.zaloha"), !row.backup.empty());
        if (!row.backup.empty())
            EXPECT_EQ(local.Read("jan.zaloha"), row.backup);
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
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_NE(prompt.told.front().find(u"„testdb_bla“"), std::u16string::npos);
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
