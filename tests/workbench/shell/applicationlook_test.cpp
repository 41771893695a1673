#include "workbench/shell/applicationlook.h"

#include "../testapplication.h"
#include "workbench/widgets/settingskeys.h"

#include <QApplication>
#include <QSettings>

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

// A menu item or toolbar button that cannot run now is drawn grey, readable against its background.
TEST(ApplicationLook, DisabledCommandsLookDisabledInEveryLook)
{
    TestApplication::Get();
    for (const ApplicationLook& look : ApplicationLooks()) {
        const QPalette& palette = look.palette;
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            const int enabled = palette.color(QPalette::Active, role).lightness();
            const int disabled = palette.color(QPalette::Disabled, role).lightness();
            EXPECT_GE(std::abs(enabled - disabled), 60) << look.id << " role " << role;
        }
        const int background = palette.color(QPalette::Disabled, QPalette::Window).lightness();
        EXPECT_GE(std::abs(palette.color(QPalette::Disabled, QPalette::WindowText).lightness() - background),
                  40)
            << look.id;
    }
}

} // namespace
