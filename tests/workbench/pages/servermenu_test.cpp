#include "workbench/pages/servermenu.h"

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
    EXPECT_EQ(prompt.told, Messages{u"File not found on server!"});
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
