#include "workbench/widgets/testtimeindicator.h"

#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

TEST(TestTimeIndicatorTest, CountsDownInTheStatusBarAndWarnsOnce)
{
    ScriptedPrompt prompt;
    WorkbenchDocument document(prompt);
    QStatusBar bar;
    std::int64_t now = 1000;
    QStringList warnings;
    CTestTimeIndicator indicator(&bar, document);
    indicator.SetClock([&] { return now; });
    indicator.SetWarning([&](const QString& text) { warnings << text; });

    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jan");
    test->SetTimeLimit(20 * 60);
    test->AddQuestion(CPNQuestion::MakeDrawNetUngraded(0, u"Nakresli", u""));
    document.SetTest(std::move(test));
    EXPECT_EQ(indicator.Label()->text(), QStringLiteral("Zostávajúci čas: 20:00"));

    now += 15 * 60;
    indicator.Tick();
    EXPECT_EQ(indicator.Label()->text(), QStringLiteral("Zostávajúci čas: 5:00"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.front(),
              QStringLiteral("Do konca testu zostáva 5:00. Test odovzdajte príkazom Odovzdaj Test."));
    now += 10;
    indicator.Tick();
    EXPECT_EQ(warnings.size(), 1);

    // A submitted test has no time left to show.
    document.Submit();
    EXPECT_TRUE(indicator.Label()->text().isEmpty());
    EXPECT_TRUE(indicator.Label()->isHidden());
}
