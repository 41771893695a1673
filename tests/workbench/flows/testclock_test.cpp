#include "workbench/flows/testclock.h"

#include "model/textcodec.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

// The settings of the workbench as the clock sees them: they outlive any one clock.
class KeptDeadlines : public DeadlineStore
{
public:
    std::optional<std::int64_t> Find(const TestOnServer& test) const override
    {
        const auto it = m_deadlines.find(Key(test));
        return it == m_deadlines.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
    }
    void Keep(const TestOnServer& test, std::int64_t deadline) override { m_deadlines[Key(test)] = deadline; }
    std::size_t Size() const { return m_deadlines.size(); }

private:
    static std::tuple<std::string, std::u16string, int> Key(const TestOnServer& test)
    {
        return {test.server, test.owner, test.testId};
    }
    std::map<std::tuple<std::string, std::u16string, int>, std::int64_t> m_deadlines;
};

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

TEST(TestClockTest, OnlyAnOpenStudentsTestWithALimitKeepsADeadlineWhenFetched)
{
    const struct
    {
        std::u16string owner;
        std::int64_t limit;
        bool open;
        std::optional<std::int64_t> deadline;
    } rows[] = {
        {u"jan", 1200, true, 1000 + 1200},
        {u"jan", 0, true, std::nullopt},
        {u"jan", 1200, false, std::nullopt},
        {u"", 1200, true, std::nullopt},
    };
    for (const auto& row : rows) {
        KeptDeadlines kept;
        KeepFetchedDeadline(kept, "10.0.0.5", *MakeTest(row.owner, 3, row.limit, row.open), 1000);
        EXPECT_EQ(kept.Find({"10.0.0.5", row.owner, 3}), row.deadline) << ToUtf8(row.owner) << row.limit;
        EXPECT_EQ(kept.Size(), row.deadline ? 1u : 0u);
    }
}

// The workbench closed and started again is a new clock over the same settings: a test it fetched
// counts from the fetch, whatever time limit its file holds.
TEST(TestClockTest, AFetchedTestCountsFromTheFetchAcrossSessions)
{
    KeptDeadlines kept;
    const auto fetched = MakeTest(u"jan", 3, 1800);
    KeepFetchedDeadline(kept, "10.0.0.5", *fetched, 1000);
    {
        TestClock first(&kept);
        first.Follow(fetched.get(), 1100, "10.0.0.5");
        EXPECT_EQ(first.Remaining(1100), 1700);
    }
    TestClock again(&kept);
    const struct
    {
        const char* what;
        std::string server;
        int testId;
        std::int64_t remaining;
    } rows[] = {
        {"the fetched test", "10.0.0.5", 3, 1800 - 600},
        {"the same test from another server", "10.0.0.6", 3, 1800},
        {"a test never fetched here", "10.0.0.5", 4, 1800},
    };
    for (const auto& row : rows) {
        const auto test = MakeTest(u"jan", row.testId, 1800);
        again.Follow(test.get(), 1600, row.server);
        EXPECT_EQ(again.Remaining(1600), row.remaining) << row.what;
    }

    // Fetched again meanwhile, with the time the server has left for it: that deadline counts.
    const auto refetched = MakeTest(u"jan", 3, 1000);
    KeepFetchedDeadline(kept, "10.0.0.5", *refetched, 1700);
    again.Follow(refetched.get(), 1800, "10.0.0.5");
    EXPECT_EQ(again.Remaining(1800), 900);
    EXPECT_EQ(again.StatusText(2700), u"Čas na test vypršal.");
}

// The server is asked for the time left at the warning and at the end; extra time it reports
// moves the deadline, and the warning and both checks come again before the new end.
TEST(TestClockTest, AsksTheServerAtTheWarningAndAtTheEndAgainAfterExtraTime)
{
    KeptDeadlines kept;
    const auto test = MakeTest(u"jan", 3, 1200);
    kept.Keep({"srv", u"jan", 3}, 2200);
    TestClock clock(&kept);
    clock.Follow(test.get(), 1000, "srv");
    EXPECT_FALSE(clock.TakeServerCheck(1000));
    EXPECT_TRUE(clock.TakeServerCheck(1900));
    EXPECT_TRUE(clock.TakeWarning(1900));
    EXPECT_FALSE(clock.TakeServerCheck(1950));
    EXPECT_TRUE(clock.TakeServerCheck(2200));
    EXPECT_FALSE(clock.TakeServerCheck(2300));
    EXPECT_EQ(clock.StatusText(2300), u"Čas na test vypršal.");

    // The server answered with ten more minutes.
    kept.Keep({"srv", u"jan", 3}, 2800);
    clock.Follow(test.get(), 2300, "srv");
    EXPECT_EQ(clock.StatusText(2300), u"Zostávajúci čas: 8:20");
    EXPECT_FALSE(clock.TakeServerCheck(2300));
    EXPECT_TRUE(clock.TakeServerCheck(2500));
    EXPECT_TRUE(clock.TakeWarning(2500));
    EXPECT_TRUE(clock.TakeServerCheck(2800));

    // Past the end the server still serves a second left: that starts no further checks.
    kept.Keep({"srv", u"jan", 3}, 2801);
    clock.Follow(test.get(), 2800, "srv");
    EXPECT_FALSE(clock.TakeServerCheck(2801));
}
