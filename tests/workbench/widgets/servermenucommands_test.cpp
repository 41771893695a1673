#include "workbench/widgets/servermenucommands.h"

#include "server/fileservice.h"
#include "server/userdb.h"
#include "support/servedfolder.h"

#include <QLineEdit>
#include <QSettings>

#include "workbench/widgets/settingskeys.h"

#include <gtest/gtest.h>

namespace {

// The student jan/pw with his test on a file service on loopback; the workbench works in a
// folder of its own.
class ServerMenuCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteUsers(server, {{u"jan", u"pw"}});
        server.Write("jan", "jan's test");
        service = ServeOnLoopback(server);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(local.Path());
        commands.SetPort(service->Port());
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    TempFolder server;
    TempFolder local;
    std::filesystem::path previous;
    std::unique_ptr<FileService> service;
    ScriptedPrompt prompt;
    int logins = 0;
    QStringList opened;
    WorkbenchDocument document{prompt};
    CServerMenuCommands commands{nullptr, prompt, document, [this](const QString& path) { opened << path; },
                                 [this](ServerLoginDialog& dialog) {
                                     ++logins;
                                     dialog.LoginEdit()->setText(QStringLiteral("jan"));
                                     dialog.PasswordEdit()->setText(QStringLiteral("pw"));
                                     dialog.accept();
                                     return dialog.result();
                                 }};
};

} // namespace

TEST_F(ServerMenuCommandsTest, FetchedTestIsSavedAndOpened)
{
    EXPECT_TRUE(commands.Run(CommandId::FetchTest));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(local.Read("jan.Ovnt"), "jan's test");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().endsWith(QStringLiteral("/jan.Ovnt")));
    EXPECT_EQ(prompt.told, std::vector<std::u16string>{u"File has been saved"});

    // The next command uses the stored credentials; 32811 asks again.
    EXPECT_TRUE(commands.Run(CommandId::FetchTests));
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(commands.Run(CommandId::ChangeUser));
    EXPECT_EQ(logins, 2);
    EXPECT_FALSE(commands.Run(32772));
}

TEST_F(ServerMenuCommandsTest, TheAddressComesFromTheSettings)
{
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    commands.SetAddressQuestion([](const QString& current, QString& typed) {
        EXPECT_EQ(current, QStringLiteral("127.0.0.1"));
        typed = QStringLiteral("192.0.2.1");
        return true;
    });
    EXPECT_TRUE(commands.Run(CommandId::ServerAddress));
    EXPECT_EQ(QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"))
                  .value(SettingsKey::ServerAddress)
                  .toString(),
              QStringLiteral("192.0.2.1"));
    settings.setValue(SettingsKey::ServerAddress, QStringLiteral("127.0.0.1"));
    settings.sync();
    EXPECT_TRUE(commands.Run(CommandId::FetchTest));
    EXPECT_EQ(local.Read("jan.Ovnt"), "jan's test");
}

TEST_F(ServerMenuCommandsTest, TheOpenTestCanBeStoredAsTheQuestionPool)
{
    commands.SetLoginRunner([](ServerLoginDialog& dialog) {
        dialog.LoginEdit()->setText(QStringLiteral("boss"));
        dialog.PasswordEdit()->setText(QStringLiteral("secret"));
        dialog.accept();
        return dialog.result();
    });
    // Without a test and without a local "quesdb" the user learns which file is missing where.
    EXPECT_TRUE(commands.Run(CommandId::StoreQuestions));
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_NE(prompt.told.front().find(u"„quesdb“"), std::u16string::npos);
    EXPECT_FALSE(server.Exists("quesdb"));

    document.NewTest();
    document.GetTest()->AddQuestion(CPNQuestion::MakeDrawNetUngraded(0, u"Nakresli", u""));
    prompt.told.clear();
    ScriptedPrompt yes(true);
    CServerMenuCommands storing(nullptr, yes, document, {}, [](ServerLoginDialog& dialog) {
        dialog.LoginEdit()->setText(QStringLiteral("boss"));
        dialog.PasswordEdit()->setText(QStringLiteral("secret"));
        dialog.accept();
        return dialog.result();
    });
    storing.SetPort(service->Port());
    EXPECT_TRUE(storing.Run(CommandId::StoreQuestions));
    ASSERT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(yes.told, std::vector<std::u16string>{u"File was successfuly sent."});
    EXPECT_TRUE(local.Exists("quesdb"));
    EXPECT_EQ(server.Read("quesdb"), local.Read("quesdb"));
}

TEST_F(ServerMenuCommandsTest, AHandInWithoutALoginSaysTheTestIsStillHere)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jan");
    test->AddQuestion(CPNQuestion::MakeChoose(0, u"Vyber", u"", {u"a", u"b"}, {true, false},
                                              std::make_unique<CPNPetriNet>()));
    // Graded here, before any window follows the document, so that nothing hands it in meanwhile.
    WorkbenchDocument graded(prompt);
    graded.SetTest(std::move(test));
    graded.Submit();
    ASSERT_TRUE(graded.GetSubmission().IsHandInPending());
    CServerMenuCommands cancelling(nullptr, prompt, graded, {}, [](ServerLoginDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(cancelling.HandInTest());
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_EQ(prompt.told.front().rfind(u"Test nebol odovzdaný; je uložený v súbore ", 0), 0u);
    EXPECT_TRUE(local.Exists("jan.Ovnt")) << "saved as the owner's test in the current folder";
    EXPECT_EQ(server.Read("jan"), "jan's test");
    EXPECT_TRUE(graded.GetSubmission().IsHandInPending()) << "it waits for the next hand-in";
}

// A graded test opened from a file (handed in before, or fetched graded) is not handed in again:
// the command is grey and, run anyway, says where the graded test comes from.
TEST_F(ServerMenuCommandsTest, ATestGradedBeforeItWasOpenedIsNotHandedIn)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jan");
    test->SetOpen(false);
    test->AddQuestion(CPNQuestion::MakeDrawNetUngraded(0, u"Nakresli", u""));
    document.SetTest(std::move(test));
    CommandRegistry registry;
    commands.RegisterCommands(registry);
    EXPECT_FALSE(registry.StateOf(CommandId::HandInTest).enabled);
    EXPECT_TRUE(commands.Run(CommandId::HandInTest));
    EXPECT_FALSE(commands.HandInTest());
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_NE(prompt.told.front().find(u"Server > Získaj test"), std::u16string::npos);
    EXPECT_FALSE(local.Exists("jan.Ovnt"));
    EXPECT_EQ(server.Read("jan"), "jan's test");
}
