#include "workbench/document/netcheckjob.h"

#include "workbench/document/interactivecheck.h"

#include "analysis/netbuilder.h"
#include "model/prompt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Independent counters, each a place of capacity 40 with a transition that adds a token and one
// that takes it: 41^counters states.
NetShape Counters(int counters)
{
    NetShape shape;
    shape.transitions = 2 * counters;
    for (int i = 0; i < counters; ++i) {
        shape.places.push_back({0, 40});
        shape.arcs.push_back({false, i, 2 * i});
        shape.arcs.push_back({true, i, 2 * i + 1});
    }
    return shape;
}

struct Fixture
{
    explicit Fixture(int counters) { doc.NewFreeDrawing(BuildNet(Counters(counters))); }

    NetCheckJob::State WaitWhileRunning(const NetCheckJob& job) const
    {
        NetCheckJob::State state = job.Poll(doc);
        while (state == NetCheckJob::State::Running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            state = job.Poll(doc);
        }
        return state;
    }

    ScriptedPrompt prompt;
    WorkbenchDocument doc{prompt};
};

} // namespace

TEST(NetCheckJobTest, FinishesOnACopyAndCountsItsStates)
{
    Fixture fixture(2);
    std::unique_ptr<NetCheckJob> job = NetCheckJob::Start(fixture.doc, 1, InteractiveCheckOptions());
    ASSERT_TRUE(job);
    ASSERT_EQ(fixture.WaitWhileRunning(*job), NetCheckJob::State::Finished);
    EXPECT_EQ(job->Result().end, ExplorationEnd::Complete);
    EXPECT_EQ(job->Result().states, 41u * 41u);
    EXPECT_EQ(job->StatesFound(), 41u * 41u);
    EXPECT_EQ(job->ProgressText(), u"Nájdených stavov: 1681");
    EXPECT_TRUE(job->StoppedWhy().empty());

    // The runner that waits hands the finished job on and tells nothing.
    int done = 0;
    WaitForJob(fixture.doc)(NetCheckJob::Start(fixture.doc, 1, InteractiveCheckOptions()),
                            [&](const NetCheckJob& finished) { done += finished.Result().states == 1681u; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(fixture.prompt.told.empty());
}

TEST(NetCheckJobTest, CancellingSaysSoAndShowsNothing)
{
    Fixture fixture(5); // over a hundred million states: it runs until cancelled
    const std::vector<std::uint8_t> before = fixture.doc.StartingNetBytes();
    std::unique_ptr<NetCheckJob> job = NetCheckJob::Start(fixture.doc, 1, InteractiveCheckOptions());
    ASSERT_TRUE(job);
    while (job->StatesFound() < 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(job->Poll(fixture.doc), NetCheckJob::State::Running);
    job->Cancel();
    const NetCheckJob::State state = fixture.WaitWhileRunning(*job);
    EXPECT_EQ(state, NetCheckJob::State::Cancelled);
    EXPECT_EQ(job->StoppedWhy(), u"kontrolu zrušil používateľ");
    int done = 0;
    EndJob(fixture.doc, *job, state, [&](const NetCheckJob&) { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_EQ(fixture.prompt.told,
              std::vector<std::u16string>{u"Kontrola siete bola zrušená; nič sa nezmenilo."});
    EXPECT_EQ(fixture.doc.StartingNetBytes(), before);
    // A job dropped while it runs stops and lets its thread go.
    job = NetCheckJob::Start(fixture.doc, 1, InteractiveCheckOptions());
    job.reset();
}

TEST(NetCheckJobTest, AResultOfANetChangedMeanwhileIsDropped)
{
    Fixture fixture(2);
    std::unique_ptr<NetCheckJob> job = NetCheckJob::Start(fixture.doc, 1, InteractiveCheckOptions());
    ASSERT_TRUE(job);
    fixture.doc.Edit(u"Značky", [&] { fixture.doc.NetOnPage()->Objects().front()->SetTokens(3); });
    const NetCheckJob::State state = fixture.WaitWhileRunning(*job);
    EXPECT_EQ(state, NetCheckJob::State::Stale);
    int done = 0;
    EndJob(fixture.doc, *job, state, [&](const NetCheckJob&) { ++done; });
    EXPECT_EQ(done, 0);
    ASSERT_EQ(fixture.prompt.told.size(), 1u);
    EXPECT_NE(fixture.prompt.told[0].find(u"zmenila"), std::u16string::npos);

    // Another test on the page drops it too; no net on the page starts none.
    job = NetCheckJob::Start(fixture.doc, 1, InteractiveCheckOptions());
    fixture.doc.NewTest();
    EXPECT_EQ(fixture.WaitWhileRunning(*job), NetCheckJob::State::Stale);
    EXPECT_FALSE(NetCheckJob::Start(fixture.doc, 1, InteractiveCheckOptions()));
}

TEST(InteractiveCheckTest, MemoryBudgetAndWhatStoppedTheSearch)
{
    constexpr std::size_t GiB = std::size_t{1} << 30;
    EXPECT_EQ(InteractiveMemoryBudget(2 * GiB), GiB / 2);
    EXPECT_EQ(InteractiveMemoryBudget(16 * GiB), GiB);
    EXPECT_EQ(InteractiveMemoryBudget(0), std::size_t{256} << 20);
    const ExplorationOptions options = InteractiveCheckOptions();
    EXPECT_LE(options.memoryBudget, GiB);
    EXPECT_GE(options.timeBudget, std::chrono::milliseconds(60'000));
    EXPECT_EQ(options.maxStates, kDefaultStateLimit);

    ExplorationOptions limited;
    limited.maxStates = 500;
    limited.timeBudget = std::chrono::seconds(90);
    limited.memoryBudget = GiB;
    struct Row
    {
        ExplorationEnd end;
        bool cancelled;
        std::u16string text;
    };
    const Row rows[] = {
        {ExplorationEnd::Complete, false, u""},
        {ExplorationEnd::StateLimit, false, u"sieť má viac ako 500 dosiahnuteľných stavov"},
        {ExplorationEnd::TimeLimit, false, u"kontrola trvala dlhšie ako 90 s"},
        {ExplorationEnd::SizeLimit, false, u"stavy siete by zabrali viac ako 1024 MB pamäte"},
        {ExplorationEnd::TokenOverflow, false, u"počet značiek v niektorom mieste prekročil povolený rozsah"},
        {ExplorationEnd::TimeLimit, true, u"kontrolu zrušil používateľ"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StoppedText(row.end, row.cancelled, limited), row.text);
}
