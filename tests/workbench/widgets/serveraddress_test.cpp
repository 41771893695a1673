#include "workbench/widgets/serveraddress.h"

#include <QSettings>
#include <QTemporaryDir>

#include "workbench/widgets/settingskeys.h"

#include <gtest/gtest.h>

namespace {

class ServerAddressTest : public testing::Test
{
protected:
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("orvane.ini")), QSettings::IniFormat};
};

AddressQuestion Typing(const QString& text, bool confirm = true)
{
    return [text, confirm](const QString&, QString& typed) {
        typed = text;
        return confirm;
    };
}

} // namespace

TEST_F(ServerAddressTest, DefaultsToLoopback)
{
    EXPECT_EQ(ServerAddress(settings), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ServerEndpointFrom(settings).host, "127.0.0.1");
    EXPECT_EQ(ServerEndpointFrom(settings).port, 20248);
}

TEST_F(ServerAddressTest, OnlyAddressesAreStored)
{
    EXPECT_TRUE(ChangeServerAddress(nullptr, settings, Typing(QStringLiteral(" 10.0.0.7 "))));
    EXPECT_EQ(ServerAddress(settings), QStringLiteral("10.0.0.7"));
    EXPECT_TRUE(ChangeServerAddress(nullptr, settings, Typing(QStringLiteral("skola-server.local"))));
    for (const QString& bad : {QStringLiteral(""), QStringLiteral("a b"), QStringLiteral("-x"),
                               QStringLiteral("host;rm"), QStringLiteral("..")})
        EXPECT_FALSE(ChangeServerAddress(nullptr, settings, Typing(bad))) << bad.toStdString();
    EXPECT_FALSE(ChangeServerAddress(nullptr, settings, Typing(QStringLiteral("10.0.0.9"), false)));
    EXPECT_EQ(ServerAddress(settings), QStringLiteral("skola-server.local"));

    settings.setValue(SettingsKey::ServerAddress, QStringLiteral("bad value"));
    EXPECT_EQ(ServerAddress(settings), QStringLiteral("127.0.0.1"));
}
