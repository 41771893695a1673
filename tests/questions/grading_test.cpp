#include "questions/grading.h"

#include "analysis/netbuilder.h"
#include "model/prompt.h"
#include "model/textcodec.h"
#include "questions/question.h"
#include "questions/test.h"

#include <chrono>
#include <utility>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CPNQuestion> Choice(std::vector<bool> key, std::vector<bool> ticks, int maxPoints)
{
    auto q = CPNQuestion::MakeChoose(1, u"Vyber", u"", std::vector<std::u16string>(key.size(), u"x"), key,
                                     std::make_unique<CPNPetriNet>());
    for (std::size_t i = 0; i < ticks.size(); ++i)
        q->SetAnswerTick(static_cast<int>(i), ticks[i]);
    q->SetMaxPoints(static_cast<std::int16_t>(maxPoints));
    return q;
}

std::unique_ptr<CPNQuestion> Pairs(std::vector<int> key, std::vector<int> answers, int maxPoints)
{
    const std::vector<std::u16string> texts(key.size(), u"x");
    auto q = CPNQuestion::MakePairs(1, u"Spoj", u"", texts, texts, key, std::make_unique<CPNPetriNet>());
    for (std::size_t i = 0; i < answers.size(); ++i)
        q->SetAnswerPair(static_cast<int>(i), answers[i]);
    q->SetMaxPoints(static_cast<std::int16_t>(maxPoints));
    return q;
}

NetShape TwoPlaceCycle(int tokens)
{
    return {{{tokens}, {0}}, 2, {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 0, 1}}};
}

// A long chain of markings of unlimited places, each searched for covered ancestors: far more
// than a millisecond's work.
NetShape SlowToExplore()
{
    return {{{100'000, -1}, {0, -1}, {0, 1}},
            3,
            {{true, 0, 0, 1}, {false, 1, 0, 2}, {true, 0, 1, 100'000}, {false, 2, 2, 1}}};
}

Requirements DeadlockFreeRequired()
{
    Requirements requirements;
    requirements[3] = {true, 1};
    return requirements;
}

TEST(GradeChoiceTest, Table)
{
    struct Row
    {
        const char* name;
        std::vector<bool> key;
        std::vector<bool> ticks;
        int maxPoints;
        int points;
    };
    const Row rows[] = {
        {"all correct ticked", {1, 0, 1, 0}, {1, 0, 1, 0}, 10, 10},
        {"a wrong tick cancels a right one", {1, 0, 1, 0}, {1, 1, 0, 0}, 10, 0},
        {"two right, one wrong", {1, 0, 1, 0}, {1, 1, 1, 0}, 10, 5},
        {"one of three, truncated", {1, 1, 1, 0}, {1, 0, 0, 0}, 10, 3},
        {"nothing correct in the key", {0, 0, 0, 0}, {1, 1, 0, 0}, 10, 0},
        {"nothing ticked", {1, 0, 0, 0}, {}, 10, 0},
        {"zero maximum", {1, 0, 1, 0}, {1, 0, 1, 0}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto q = Choice(row.key, row.ticks, row.maxPoints);
        ScriptedPrompt prompt;
        GradeQuestion(*q, prompt);
        EXPECT_EQ(q->GetPoints(), row.points);
    }
}

TEST(GradePairsTest, Table)
{
    struct Row
    {
        const char* name;
        std::vector<int> key;
        std::vector<int> answers;
        int maxPoints;
        int points;
    };
    const Row rows[] = {
        {"one right net of a wrong one", {1, 0, 3, 2}, {1, 0, 2, -1}, 8, 2},
        {"nothing connected", {1, 0, 3, 2}, {-1, -1, -1, -1}, 8, 0},
        {"all right", {1, 0, 3, 2}, {1, 0, 3, 2}, 8, 8},
        // Rows the key leaves unconnected count toward the maximum like any other.
        {"unconnected key row left unconnected", {1, 0, -1, -1}, {1, 0, -1, -1}, 8, 8},
        {"unconnected key row connected", {1, 0, -1, -1}, {1, 0, 2, -1}, 8, 4},
        {"a key without connections", {-1, -1}, {-1, -1}, 6, 6},
        {"a wrong connection to the first right item costs a point", {1, 0, 3, 2}, {0, -1, 3, 2}, 8, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto q = Pairs(row.key, row.answers, row.maxPoints);
        ScriptedPrompt prompt;
        GradeQuestion(*q, prompt);
        EXPECT_EQ(q->GetPoints(), row.points);
    }
}

TEST(GradeQuestionTest, NetKinds)
{
    ScriptedPrompt prompt;

    auto ungraded = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_UNGRADED, 1);
    ungraded->SetNet(BuildNet(TwoPlaceCycle(1)));
    ungraded->SetMaxPoints(5);
    GradeQuestion(*ungraded, prompt);
    EXPECT_EQ(ungraded->GetPoints(), -1);

    auto draw = CPNQuestion::MakeDrawNet(2, u"Nakresli PN", u"", BuildNet(TwoPlaceCycle(1)));
    draw->SetNet(BuildNet(TwoPlaceCycle(1)));
    draw->SetMaxPoints(10);
    GradeQuestion(*draw, prompt);
    EXPECT_EQ(draw->GetPoints(), 10);

    // Kind 2015 asked for "Neobsahuje DEADLOCK" on a cycle: the row agrees.
    Requirements requirements;
    requirements[3] = {true, 1};
    auto req = CPNQuestion::MakeCompleteNetReq(3, u"Dokonči", u"", BuildNet(TwoPlaceCycle(1)), requirements);
    req->SetMaxPoints(10);
    GradeQuestion(*req, prompt);
    EXPECT_EQ(req->GetPoints(), 10);
    EXPECT_TRUE(req->GetResult(PROP_DEADLOCK_FREE));
    EXPECT_TRUE(req->GetResult(PROP_REVERSIBLE));
    EXPECT_EQ(req->GetResultLive(), 1);

    auto free = CPNQuestion::MakeDefault(QUESTION_FREE_DRAWING, 4);
    free->SetPoints(3);
    GradeQuestion(*free, prompt);
    EXPECT_EQ(free->GetPoints(), 3);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(prompt.told.empty());
}

TEST(GradeQuestionTest, ComparisonReadsTheStudentsNetAgainstTheSolutionAndItsSwitches)
{
    // The student's cycle holds two tokens where the solution has one: the markings' point is lost,
    // unless the question switches the comparison of markings off.
    for (const auto& [ignoreMarkings, points] : {std::pair{false, 8}, std::pair{true, 10}}) {
        auto draw = CPNQuestion::MakeDrawNet(2, u"Nakresli PN", u"", BuildNet(TwoPlaceCycle(1)));
        draw->SetNet(BuildNet(TwoPlaceCycle(2)));
        draw->SetMaxPoints(10);
        draw->SetRequired(PROP_MARKINGS_IGNORED, ignoreMarkings);
        ScriptedPrompt prompt;
        GradeQuestion(*draw, prompt);
        EXPECT_EQ(draw->GetPoints(), points) << ignoreMarkings;
    }
}

TEST(GradeQuestionTest, DeclinedComparisonIsLeftToTheTeacher)
{
    auto draw = CPNQuestion::MakeDrawNet(2, u"Nakresli PN", u"", BuildNet(TwoPlaceCycle(1)));
    draw->SetNet(BuildNet(TwoPlaceCycle(1)));
    draw->SetMaxPoints(10);
    GradingOptions options;
    options.equivalence.warnAfterSteps = 0;
    ScriptedPrompt prompt(false);
    GradeQuestion(*draw, prompt, options);
    EXPECT_EQ(draw->GetPoints(), -1);
    EXPECT_EQ(prompt.asked.size(), 1u);
}

TEST(GradeQuestionTest, ComparisonEndedByTheOuterStopIsLeftToTheTeacherAndSaysWhy)
{
    auto draw = CPNQuestion::MakeDrawNet(2, u"Nakresli PN", u"", BuildNet(TwoPlaceCycle(1)));
    draw->SetNet(BuildNet(TwoPlaceCycle(1)));
    draw->SetMaxPoints(10);
    // Not yet when the question starts; by the search's first step.
    int asked = 0;
    GradingOptions options;
    options.equivalence.stop = [&asked] { return ++asked > 1; };
    ScriptedPrompt prompt(true);
    GradeQuestion(*draw, prompt, options);
    EXPECT_EQ(draw->GetPoints(), -1);
    EXPECT_TRUE(prompt.asked.empty());
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_EQ(prompt.told[0], u"Otázka 2: čas na opravu testu vypršal, preto ju nemožno opraviť automaticky. "
                              u"Otázka bude vyhodnotená dodatočne učiteľom.");
}

TEST(GradeQuestionTest, NetBeyondALimitIsLeftToTheTeacherAndSaysWhy)
{
    Requirements requirements;
    requirements[2] = {true, 1};
    GradingOptions fewStates;
    fewStates.exploration.maxStates = 1000;
    GradingOptions noTime;
    noTime.exploration.timeBudget = std::chrono::milliseconds(1);
    GradingOptions noProcessorTime = noTime;
    noProcessorTime.clock = TimeBudgetClock::ThreadCpu;
    // More places and transitions than the comparison's matrices may hold.
    NetShape wide{std::vector<NetShape::Place>(2001, {1, 1}), 2000, {}};
    struct Row
    {
        const char* name;
        std::unique_ptr<CPNQuestion> question;
        GradingOptions options;
        std::u16string reason;
    };
    Row rows[] = {
        // A source transition into a place of capacity 32766 has 32766 states.
        {"too many states", CPNQuestion::MakeDrawNetReq(7, u"Nakresli", u"", requirements), fewStates,
         u"viac ako 1000 dosiahnuteľných stavov"},
        {"out of time", CPNQuestion::MakeDrawNetReq(7, u"Nakresli", u"", requirements), noTime,
         u"kontrola siete trvala dlhšie ako 0 s"},
        {"out of processor time", CPNQuestion::MakeDrawNetReq(7, u"Nakresli", u"", requirements),
         noProcessorTime, u"kontrola siete spotrebovala viac ako 0 s procesorového času"},
        {"too large to compare",
         CPNQuestion::MakeDrawNet(7, u"Nakresli", u"", BuildNet(TwoPlaceCycle(1))),
         {},
         u"sieť je na porovnanie príliš veľká"},
    };
    rows[0].question->SetNet(BuildNet({{{1, 32766}}, 1, {{false, 0, 0}}}));
    rows[1].question->SetNet(BuildNet(SlowToExplore()));
    rows[2].question->SetNet(BuildNet(SlowToExplore()));
    rows[3].question->SetNet(BuildNet(wide));
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.question->SetMaxPoints(10);
        row.question->SetResultFlags(0x2a0);
        ScriptedPrompt prompt;
        GradeQuestion(*row.question, prompt, row.options);
        EXPECT_EQ(row.question->GetPoints(), -1);
        EXPECT_EQ(row.question->GetResultFlags(), 0x2a0u);
        ASSERT_EQ(prompt.told.size(), 1u);
        EXPECT_NE(prompt.told[0].find(u"Otázka 7"), std::u16string::npos);
        EXPECT_NE(prompt.told[0].find(row.reason), std::u16string::npos) << ToUtf8(prompt.told[0]);
    }
}

// What the coverability graph of an unbounded net cannot decide is the teacher's, with the reason.
TEST(GradeQuestionTest, WhatAnUnboundedNetLeavesOpenIsLeftToTheTeacher)
{
    constexpr int u = -1; // no limit
    struct Row
    {
        const char* name;
        int requirement;
        int value;
        NetShape net;
        std::u16string reason;
    };
    const Row rows[] = {
        // p -> t1 -> q, q -> t2 -> p + c, p + 2c -> t3 -> d, d -> t4 -> p: reversible, which no
        // node of the graph shows once c holds omega.
        {"reversibility",
         6,
         1,
         {{{1, u}, {0, u}, {0, u}, {0, u}},
          4,
          {{true, 0, 0},
           {false, 1, 0},
           {true, 1, 1},
           {false, 0, 1},
           {false, 2, 1},
           {true, 0, 2},
           {true, 2, 2, 2},
           {false, 3, 2},
           {true, 3, 3},
           {false, 0, 3}}},
         u"nemožno určiť, či je reverzibilná"},
        // p -> t0 -> p + c, p + c -> t1 -> q, q + c -> t2 -> q: t2 empties c after t1, a dead
        // marking the graph (where c holds omega) does not show.
        {"deadlock-freedom",
         3,
         1,
         {{{1, u}, {0, u}, {0, u}},
          3,
          {{true, 0, 0},
           {false, 0, 0},
           {false, 1, 0},
           {true, 0, 1},
           {true, 1, 1},
           {false, 2, 1},
           {true, 2, 2},
           {true, 1, 2},
           {false, 2, 2}}},
         u"nemožno určiť, či neobsahuje DEADLOCK"},
        // A source feeding a sink: the sink is live, but the graph does not show it.
        {"liveness of degree 4",
         0,
         4,
         {{{1, u}}, 2, {{false, 0, 0}, {true, 0, 1}}},
         u"nemožno určiť požadovaný stupeň živosti"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Requirements requirements;
        requirements[static_cast<std::size_t>(row.requirement)] = {true, row.value};
        auto question = CPNQuestion::MakeDrawNetReq(7, u"Nakresli", u"", requirements);
        question->SetNet(BuildNet(row.net));
        question->SetMaxPoints(10);
        question->SetResultFlags(0x2a0);
        ScriptedPrompt prompt;
        GradeQuestion(*question, prompt);
        EXPECT_EQ(question->GetPoints(), -1);
        EXPECT_EQ(question->GetResultFlags(), 0x2a0u);
        ASSERT_EQ(prompt.told.size(), 1u);
        EXPECT_NE(prompt.told[0].find(row.reason), std::u16string::npos) << ToUtf8(prompt.told[0]);
    }
}

TEST(GradeQuestionTest, TokenlessNetScoresZeroAndKeepsTheFlags)
{
    Requirements requirements;
    requirements[2] = {true, 1};
    auto req = CPNQuestion::MakeDrawNetReq(1, u"Nakresli", u"", requirements);
    req->SetNet(BuildNet(TwoPlaceCycle(0)));
    req->SetMaxPoints(10);
    req->SetPoints(4);
    req->SetResultFlags(0x80);
    ScriptedPrompt prompt;
    GradeQuestion(*req, prompt);
    EXPECT_EQ(req->GetPoints(), 0);
    EXPECT_EQ(req->GetResultFlags(), 0x80u);
}

TEST(GradeTestTest, ClosesTheTestAndGradesFromTheFront)
{
    CPNTest test;
    ScriptedPrompt prompt;
    GradeTest(test, prompt);
    EXPECT_FALSE(test.IsOpen());

    auto first = Choice({1, 0}, {1, 0}, 4);
    first->SetID(1);
    auto second = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_UNGRADED, 2);
    second->SetMaxPoints(5);
    test.AddQuestion(std::move(first));
    test.AddQuestion(std::move(second));
    test.SetOpen(true);
    std::vector<int> counters;
    // The points of both questions as each grading begins: the front one is graded first.
    std::vector<std::pair<int, int>> points;
    GradeTest(test, prompt, {}, [&](int graded) {
        counters.push_back(graded);
        points.emplace_back(test.Questions().front()->GetPoints(), test.Questions().back()->GetPoints());
    });
    EXPECT_FALSE(test.IsOpen());
    EXPECT_EQ(counters, (std::vector<int>{0, 1}));
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{0, 0}, {4, 0}}));
    EXPECT_EQ(test.GetCurrent()->GetID(), 2) << "the last question is current";
    const TestTotals totals = test.Totals();
    EXPECT_EQ(totals.earned, 4);
    EXPECT_EQ(totals.pending, 5);
}

TEST(GradeTestTest, AQuestionListedManyTimesIsGradedOnce)
{
    // Each grading of this question would run into the state limit and say so.
    Requirements requirements;
    requirements[2] = {true, 1};
    std::shared_ptr<CPNQuestion> req = CPNQuestion::MakeDrawNetReq(1, u"Nakresli", u"", requirements);
    req->SetNet(BuildNet({{{1, 32766}}, 1, {{false, 0, 0}}}));
    req->SetMaxPoints(10);
    CPNTest test;
    for (int i = 0; i < 1000; ++i)
        test.AddQuestion(req);
    GradingOptions options;
    options.exploration.maxStates = 10;
    ScriptedPrompt prompt;
    int calls = 0;
    GradeTest(test, prompt, options, [&](int) { ++calls; });
    EXPECT_EQ(calls, 1000);
    EXPECT_EQ(prompt.told.size(), 1u);
    EXPECT_EQ(req->GetPoints(), -1);
    EXPECT_EQ(test.Totals().pending, 10'000);
}

// Once the test's budget has run out, every net question left is the teacher's, with the reason;
// a choice question is cheap and is still graded.
TEST(GradeTestTest, NetQuestionsBeyondTheTestsBudgetAreLeftToTheTeacher)
{
    GradingOptions runsOut;
    runsOut.testBudget = std::chrono::milliseconds(1);
    runsOut.clock = TimeBudgetClock::ThreadCpu;
    runsOut.exploration.timeBudget = std::chrono::milliseconds(0);
    GradingOptions runsOutOnTheWall = runsOut;
    runsOutOnTheWall.clock = TimeBudgetClock::Wall;
    GradingOptions alreadyStopped;
    alreadyStopped.exploration.stop = [] { return true; };
    alreadyStopped.equivalence.stop = [] { return true; };
    GradingOptions generous;
    generous.testBudget = std::chrono::minutes(10);
    generous.clock = TimeBudgetClock::ThreadCpu;
    generous.exploration.maxStates = 1000;
    const std::u16string timeUp = u"čas na opravu testu vypršal";
    struct Row
    {
        const char* name;
        GradingOptions options;
        std::vector<int> points; // of the questions in order
        std::vector<std::u16string> reasons;
    };
    const Row rows[] = {
        {"processor time runs out in the first question", runsOut, {-1, -1, -1, 4}, {timeUp, timeUp, timeUp}},
        {"wall time runs out in the first question",
         runsOutOnTheWall,
         {-1, -1, -1, 4},
         {timeUp, timeUp, timeUp}},
        {"the outer stop is already true", alreadyStopped, {-1, -1, -1, 4}, {timeUp, timeUp, timeUp}},
        {"a budget that does not run out changes nothing",
         generous,
         {-1, 10, 10, 4},
         {u"viac ako 1000 dosiahnuteľných stavov"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPNTest test;
        auto slow = CPNQuestion::MakeDrawNetReq(1, u"Nakresli", u"", DeadlockFreeRequired());
        slow->SetNet(BuildNet(SlowToExplore()));
        auto draw = CPNQuestion::MakeDrawNet(2, u"Nakresli PN", u"", BuildNet(TwoPlaceCycle(1)));
        draw->SetNet(BuildNet(TwoPlaceCycle(1)));
        auto req = CPNQuestion::MakeCompleteNetReq(3, u"Dokonči", u"", BuildNet(TwoPlaceCycle(1)),
                                                   DeadlockFreeRequired());
        auto choice = Choice({1, 0}, {1, 0}, 4);
        choice->SetID(4);
        for (CPNQuestion* question : {slow.get(), draw.get(), req.get()})
            question->SetMaxPoints(10);
        test.AddQuestion(std::move(slow));
        test.AddQuestion(std::move(draw));
        test.AddQuestion(std::move(req));
        test.AddQuestion(std::move(choice));
        ScriptedPrompt prompt(true);
        GradeTest(test, prompt, row.options);

        std::vector<int> points;
        for (const auto& question : test.Questions())
            points.push_back(question->GetPoints());
        EXPECT_EQ(points, row.points);
        ASSERT_EQ(prompt.told.size(), row.reasons.size());
        for (std::size_t i = 0; i < row.reasons.size(); ++i) {
            EXPECT_NE(prompt.told[i].find(u"Otázka " + FromUtf8(std::to_string(i + 1)) + u":"),
                      std::u16string::npos)
                << ToUtf8(prompt.told[i]);
            EXPECT_NE(prompt.told[i].find(row.reasons[i]), std::u16string::npos) << ToUtf8(prompt.told[i]);
        }
    }
}

} // namespace
