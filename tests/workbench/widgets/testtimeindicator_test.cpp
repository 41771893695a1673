#include "workbench/widgets/testtimeindicator.h"

#include "workbench/widgets/settingsdeadlines.h"

#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

// A student's practice test from the server: it carries its key, so submitting grades it here.
std::unique_ptr<CPNTest> PracticeTest(int id, std::int64_t limit)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(u"jan");
    test->SetID(id);
    test->SetTimeLimit(limit);
    test->AddQuestion(CPNQuestion::MakeChoose(0, u"Vyber", u"", {u"a", u"b"}, {true, false},
                                              std::make_unique<CPNPetriNet>()));
    return test;
}

} // namespace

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

    document.SetTest(PracticeTest(3, 20 * 60));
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

// A workbench started again reads the deadline its fetch kept in the settings, for the server it
// fetches from; another server's test of the same number counts from its opening.
TEST(TestTimeIndicatorTest, AFetchedTestCountsToTheDeadlineKeptInTheSettings)
{
    CSettingsDeadlines kept;
    kept.Keep({"127.0.0.1", u"jan", 8}, 5000);
    kept.Keep({"192.0.2.1", u"jan", 9}, 5000);
    const struct
    {
        int testId;
        QString text;
    } rows[] = {
        {8, QStringLiteral("Zostávajúci čas: 10:00")},
        {9, QStringLiteral("Zostávajúci čas: 30:00")},
    };
    for (const auto& row : rows) {
        ScriptedPrompt prompt;
        WorkbenchDocument document(prompt);
        QStatusBar bar;
        CTestTimeIndicator indicator(&bar, document);
        indicator.SetClock([] { return 4400; });
        document.SetTest(PracticeTest(row.testId, 30 * 60));
        EXPECT_EQ(indicator.Label()->text(), row.text) << row.testId;
    }
}

// Logins and addresses are the user's text: none may reach another test's key or another group.
TEST(TestTimeIndicatorTest, EachTestKeepsADeadlineOfItsOwn)
{
    CSettingsDeadlines kept;
    const TestOnServer tests[] = {
        {"a", u"b,c", 1}, {"a,b", u"c", 1}, {"h", u"x/y", 1}, {"h/x", u"y", 1}, {"h", u"x\\y", 1},
    };
    std::int64_t deadline = 100;
    for (const TestOnServer& test : tests)
        kept.Keep(test, ++deadline);
    deadline = 100;
    for (const TestOnServer& test : tests)
        EXPECT_EQ(kept.Find(test), ++deadline) << test.server;
    EXPECT_FALSE(kept.Find({"a", u"b", 1}));
}
