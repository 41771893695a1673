#include "workbench/widgets/servermenucommands.h"

#include "server/fileservice.h"
#include "server/userdb.h"
#include "support/servedfolder.h"

#include <QLineEdit>
#include <QSettings>

#include "workbench/settingskeys.h"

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
                                 [this](CLoginDialog& dialog) {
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
    EXPECT_EQ(local.Read("jan"), "jan's test");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().endsWith(QStringLiteral("/jan")));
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
    EXPECT_EQ(local.Read("jan"), "jan's test");
}
