#include "workbench/pages/testclock.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CPNTest> MakeTest(std::u16string owner, int id, std::int64_t limit, bool open = true)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(std::move(owner));
    test->SetID(id);
    test->SetTimeLimit(limit);
    test->SetOpen(open);
    return test;
}

} // namespace

TEST(TestClockTest, CountsDownFromTheFirstOpeningAndShowsTheTimeLeft)
{
    const auto test = MakeTest(u"jan", 3, 3600 + 62);
    TestClock clock;
    clock.Follow(test.get(), 1000);
    const struct
    {
        std::int64_t now;
        std::u16string text;
    } rows[] = {
        {1000, u"Zostávajúci čas: 1:01:02"},
        {1063, u"Zostávajúci čas: 59:59"},
        {1000 + 3600 + 61, u"Zostávajúci čas: 0:01"},
        {1000 + 3600 + 62, u"Čas na test vypršal."},
        {9999, u"Čas na test vypršal."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(clock.StatusText(row.now), row.text) << row.now;

    // Another test and back: the first keeps its start.
    const auto other = MakeTest(u"jan", 4, 600);
    clock.Follow(other.get(), 2000);
    EXPECT_EQ(clock.Remaining(2000), 600);
    clock.Follow(test.get(), 2000);
    EXPECT_EQ(clock.Remaining(2000), 3600 + 62 - 1000);
}

TEST(TestClockTest, NothingToShowWithoutAnOpenTimedTest)
{
    const auto untimed = MakeTest(u"jan", 3, 0);
    const auto graded = MakeTest(u"jan", 3, 600, false);
    const auto teachers = MakeTest(u"", 0, 600);
    TestClock clock;
    for (const CPNTest* test :
         std::initializer_list<const CPNTest*>{nullptr, untimed.get(), graded.get(), teachers.get()}) {
        clock.Follow(test, 10);
        EXPECT_FALSE(clock.Remaining(10));
        EXPECT_EQ(clock.StatusText(10), u"");
        EXPECT_FALSE(clock.TakeWarning(10));
    }
}

TEST(TestClockTest, WarnsOnceWhenTheLastFiveMinutesBegin)
{
    const auto test = MakeTest(u"jan", 3, 1200);
    TestClock clock;
    clock.Follow(test.get(), 0);
    EXPECT_FALSE(clock.TakeWarning(899));
    EXPECT_TRUE(clock.TakeWarning(900));
    EXPECT_FALSE(clock.TakeWarning(901));
    clock.Follow(test.get(), 950);
    EXPECT_FALSE(clock.TakeWarning(950)) << "reopening the same test warns no more";

    // A test no longer than the warning time, and one already over, give no warning.
    const auto shortTest = MakeTest(u"jan", 5, 240);
    clock.Follow(shortTest.get(), 0);
    EXPECT_FALSE(clock.TakeWarning(10));
    const auto late = MakeTest(u"jan", 6, 1200);
    clock.Follow(late.get(), 0);
    EXPECT_FALSE(clock.TakeWarning(1300));
}
