#include "workbench/applicationlook.h"

#include "testapplication.h"

#include <QApplication>
#include <QSettings>

#include "workbench/settingskeys.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationLook, NineLooksInMenuOrder)
{
    TestApplication::Get();
    const auto& looks = ApplicationLooks();
    ASSERT_EQ(looks.size(), 9u);
    for (std::size_t i = 0; i < looks.size(); ++i)
        EXPECT_EQ(looks[i].id, 210 + static_cast<int>(i));
    EXPECT_EQ(looks[4].caption, QStringLiteral("Visual Studio.NET 200&5"));
    EXPECT_EQ(looks[8].caption, QStringLiteral("&Aqua Style"));
}

TEST(ApplicationLook, StoredValueOrTheDefault)
{
    TestApplication::Get();
    QSettings settings;
    settings.clear();
    EXPECT_EQ(LoadApplicationLook(settings), 214);
    StoreApplicationLook(settings, 217);
    EXPECT_EQ(LoadApplicationLook(settings), 217);
    for (const QVariant& junk : {QVariant(999), QVariant(QStringLiteral("blue")), QVariant(209)}) {
        settings.setValue(SettingsKey::ApplicationLook, junk);
        EXPECT_EQ(LoadApplicationLook(settings), 214) << junk.toString().toStdString();
    }
}

TEST(ApplicationLook, ApplyingRestylesTheApplication)
{
    TestApplication::Get();
    EXPECT_TRUE(ApplyApplicationLook(216));
    // The black style is dark.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
    EXPECT_TRUE(ApplyApplicationLook(214));
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 200);
    EXPECT_FALSE(ApplyApplicationLook(300));
}

} // namespace
