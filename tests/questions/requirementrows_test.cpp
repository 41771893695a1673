#include "questions/requirementrows.h"

#include "analysis/netbuilder.h"
#include "model/prompt.h"
#include "questions/grading.h"
#include "questions/question.h"

#include <gtest/gtest.h>

namespace {

using Found = RequirementResults::Found;

std::unique_ptr<CPNQuestion> Asking(std::uint32_t property, int asked)
{
    auto question = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_REQ, 7);
    question->SetRequired(property, true);
    if (property == PROP_LIVE)
        question->SetRequiredDegree(asked);
    else
        question->SetRequiredValue(property, asked != 0);
    question->SetMaxPoints(10);
    return question;
}

// One token going round two places: bounded, safe, live at level 4, no deadlock, reversible.
NetShape Cycle()
{
    return {{{1, -1}, {0, -1}}, 2, {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 0, 1}}};
}

// One token moved once from p0 to p1, where it stays: bounded and safe, dead after one firing.
NetShape OneShot()
{
    return {{{1, -1}, {0, -1}}, 1, {{true, 0, 0}, {false, 1, 0}}};
}

Requirements FourAsked()
{
    Requirements requirements;
    requirements[2] = {true, 1}; // bounded
    requirements[3] = {true, 1}; // deadlock-free
    requirements[4] = {true, 1}; // safe
    requirements[6] = {true, 1}; // reversible
    return requirements;
}

} // namespace

// The one decision the page, "Prečo?" and grading take a row's answer from.
TEST(RequirementRowsTest, DecideRow)
{
    struct Row
    {
        const char* name;
        std::uint32_t property;
        int asked;
        RequirementResults results;
        RowDecision decision;
    };
    const Row rows[] = {
        {"bounded as asked", PROP_BOUNDED, 1, {Found::Properties, PROP_BOUNDED, {}}, {RowAnswer::Met, {}}},
        {"unbounded where bounded was asked",
         PROP_BOUNDED,
         1,
         {Found::Properties, 0, {}},
         {RowAnswer::NotMet, {}}},
        {"unbounded as asked", PROP_BOUNDED, 0, {Found::Properties, PROP_SAFE, {}}, {RowAnswer::Met, {}}},
        {"safe where unsafe was asked",
         PROP_SAFE,
         0,
         {Found::Properties, PROP_SAFE, {}},
         {RowAnswer::NotMet, {}}},
        {"deadlock where none was asked",
         PROP_DEADLOCK_FREE,
         1,
         {Found::Properties, 0, {}},
         {RowAnswer::NotMet, {}}},
        {"reversible as asked",
         PROP_REVERSIBLE,
         1,
         {Found::Properties, PROP_REVERSIBLE, {}},
         {RowAnswer::Met, {}}},
        {"live as degree 1 asks", PROP_LIVE, 1, {Found::Properties, PROP_LIVE, {}}, {RowAnswer::Met, {}}},
        {"live where degree 0 asks for a net that is not",
         PROP_LIVE,
         0,
         {Found::Properties, PROP_LIVE, {}},
         {RowAnswer::NotMet, {}}},
        {"not live as degree 0 asks", PROP_LIVE, 0, {Found::Properties, 0, {}}, {RowAnswer::Met, {}}},
        {"lowest level 3 where 4 is asked",
         PROP_LIVE,
         4,
         {Found::Properties, 3, {}},
         {RowAnswer::NotMet, {}}},
        {"lowest level 4 where 3 is asked", PROP_LIVE, 3, {Found::Properties, 4, {}}, {RowAnswer::Met, {}}},
        {"no tokens: nothing is met",
         PROP_BOUNDED,
         0,
         {Found::NoTokens, 0, {}},
         {RowAnswer::NotMet, u"sieť je prázdna alebo nemá žiadne značky"}},
        {"a limit leaves it to the teacher",
         PROP_SAFE,
         1,
         {Found::LeftToTeacher, PROP_SAFE, u"veľa stavov"},
         {RowAnswer::LeftToTeacher, u"veľa stavov"}},
        {"read from a file and not worked out", PROP_SAFE, 1, {}, {RowAnswer::LeftToTeacher, {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto question = Asking(row.property, row.asked);
        question->SetRequirementResults(row.results);
        EXPECT_EQ(DecideRow(*question, row.property), row.decision);
        // A row not asked asks nothing of the net.
        question->SetRequired(row.property, false);
        EXPECT_EQ(DecideRow(*question, row.property).answer, RowAnswer::Met);
    }
}

TEST(RequirementRowsTest, PointsFollowTheRows)
{
    struct Row
    {
        const char* name;
        RequirementResults results;
        int points;
    };
    // Bounded, safe and deadlock-free asked, worth 10.
    const Row rows[] = {
        {"all three met", {Found::Properties, PROP_BOUNDED | PROP_SAFE | PROP_DEADLOCK_FREE, {}}, 10},
        {"two of three, truncated", {Found::Properties, PROP_BOUNDED | PROP_SAFE, {}}, 6},
        {"none met", {Found::Properties, 0, {}}, 0},
        {"no tokens", {Found::NoTokens, 0, {}}, 0},
        {"left to the teacher", {Found::LeftToTeacher, PROP_BOUNDED, u"limit"}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto question = Asking(PROP_BOUNDED, 1);
        question->SetRequired(PROP_SAFE, true);
        question->SetRequiredValue(PROP_SAFE, true);
        question->SetRequired(PROP_DEADLOCK_FREE, true);
        question->SetRequiredValue(PROP_DEADLOCK_FREE, true);
        question->SetRequirementResults(row.results);
        EXPECT_EQ(RowPoints(*question), row.points);
    }
    EXPECT_EQ(RowPoints(*CPNQuestion::MakeDefault(QUESTION_DRAW_NET_REQ, 1)), 0);
}

// Grading scores what the rows show, on nets whose answers are known.
TEST(RequirementRowsTest, GradingScoresTheRowsItLeaves)
{
    struct Row
    {
        const char* name;
        NetShape net;
        RowAnswer bounded, deadlockFree, safe, reversible;
        int points;
    };
    const Row rows[] = {
        {"a cycle meets all four", Cycle(), RowAnswer::Met, RowAnswer::Met, RowAnswer::Met, RowAnswer::Met,
         10},
        {"one firing into a dead marking", OneShot(), RowAnswer::Met, RowAnswer::NotMet, RowAnswer::Met,
         RowAnswer::NotMet, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto question = CPNQuestion::MakeCompleteNetReq(7, u"Dokonči", u"", BuildNet(row.net), FourAsked());
        question->SetMaxPoints(10);
        ScriptedPrompt prompt;
        GradeQuestion(*question, prompt);
        EXPECT_EQ(question->GetPoints(), row.points);
        EXPECT_EQ(RowPoints(*question), row.points);
        EXPECT_EQ(DecideRow(*question, PROP_BOUNDED).answer, row.bounded);
        EXPECT_EQ(DecideRow(*question, PROP_DEADLOCK_FREE).answer, row.deadlockFree);
        EXPECT_EQ(DecideRow(*question, PROP_SAFE).answer, row.safe);
        EXPECT_EQ(DecideRow(*question, PROP_REVERSIBLE).answer, row.reversible);
    }
}

// A graded test read again works its rows out anew; they show what grading decided or say why
// they cannot, and the points stay.
TEST(RequirementRowsTest, RecheckAfterReading)
{
    struct Row
    {
        const char* name;
        int stored;
        ExplorationOptions options;
        RowAnswer answer;
        std::u16string reason;
    };
    ExplorationOptions noStates;
    noStates.maxStates = 0;
    const Row rows[] = {
        {"the points grading gave", 5, {}, RowAnswer::NotMet, {}},
        {"left to the teacher at grading",
         -1,
         {},
         RowAnswer::LeftToTeacher,
         u"pri oprave testu sa otázka nedala vyhodnotiť automaticky"},
        {"points the teacher set",
         8,
         {},
         RowAnswer::LeftToTeacher,
         u"body otázky určil učiteľ alebo iná verzia opravy a riadky sa s nimi nezhodujú"},
        {"a check that cannot finish", 5, noStates, RowAnswer::LeftToTeacher,
         u"sieť má viac ako 0 dosiahnuteľných stavov"},
        {"left to the teacher, and again", -1, noStates, RowAnswer::LeftToTeacher,
         u"sieť má viac ako 0 dosiahnuteľných stavov"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto question = CPNQuestion::MakeCompleteNetReq(7, u"Dokonči", u"", BuildNet(OneShot()), FourAsked());
        question->SetMaxPoints(10);
        question->SetPoints(static_cast<std::int16_t>(row.stored));
        RecheckRequirements(*question, row.options);
        EXPECT_EQ(question->GetPoints(), row.stored);
        EXPECT_EQ(DecideRow(*question, PROP_DEADLOCK_FREE), (RowDecision{row.answer, row.reason}));
        // Worked out once: a second look changes nothing.
        const RequirementResults results = question->GetRequirementResults();
        RecheckRequirements(*question, {});
        EXPECT_EQ(question->GetRequirementResults(), results);
    }
}
