#include "workbench/pages/failedrequirement.h"

#include <gtest/gtest.h>

namespace {

struct Row
{
    const char* name;
    std::uint32_t property;
    // What is asked: the value, or the degree for liveness.
    int asked;
    // What grading found: the result bit, or the result's degree bits for liveness.
    int found;
    std::optional<WitnessKind> why;
};

} // namespace

// A row offers a witness only where the net lacks a property that was asked for; a failure asked
// for and not found has no firing sequence to show.
TEST(FailedRequirementTest, RowsThatAWitnessExplains)
{
    const Row rows[] = {
        {"deadlock found where none was asked", PROP_DEADLOCK_FREE, 1, 0, WitnessKind::Deadlock},
        {"no deadlock where one was asked", PROP_DEADLOCK_FREE, 0, 1, std::nullopt},
        {"deadlock-free as asked", PROP_DEADLOCK_FREE, 1, 1, std::nullopt},
        {"unbounded", PROP_BOUNDED, 1, 0, WitnessKind::Unbounded},
        {"bounded where unbounded was asked", PROP_BOUNDED, 0, 1, std::nullopt},
        {"unsafe", PROP_SAFE, 1, 0, WitnessKind::Unsafe},
        {"not reversible", PROP_REVERSIBLE, 1, 0, WitnessKind::NotReversible},
        {"not live at degree 1", PROP_LIVE, 1, 0, WitnessKind::NotLive},
        {"live where degree 0 was asked", PROP_LIVE, 0, 1, std::nullopt},
        {"live at degree 1 as asked", PROP_LIVE, 1, 1, std::nullopt},
        {"level 3 where 4 was asked", PROP_LIVE, 4, 3, WitnessKind::NotLive},
        {"level 4 where 3 was asked", PROP_LIVE, 3, 4, std::nullopt},
    };
    for (const Row& row : rows) {
        auto question = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_REQ, 0);
        question->SetRequired(row.property, true);
        RequirementResults results{RequirementResults::Found::Properties, 0, {}};
        if (row.property == PROP_LIVE) {
            question->SetRequiredDegree(row.asked);
            results.flags = static_cast<std::uint32_t>(row.found);
        } else {
            question->SetRequiredValue(row.property, row.asked != 0);
            results.flags = row.found != 0 ? row.property : 0;
        }
        question->SetRequirementResults(results);
        EXPECT_EQ(WhyKind(*question, row.property), row.why) << row.name;
        EXPECT_EQ(FirstExplainedRow(*question), row.why ? row.property : 0u) << row.name;
        // Left to the teacher, a net without tokens, or not asked: no witness to show.
        question->SetRequirementResults({RequirementResults::Found::LeftToTeacher, results.flags, u"limit"});
        EXPECT_FALSE(WhyKind(*question, row.property)) << row.name;
        question->SetRequirementResults({RequirementResults::Found::NoTokens, results.flags, {}});
        EXPECT_FALSE(WhyKind(*question, row.property)) << row.name;
        question->SetRequirementResults(results);
        question->SetRequired(row.property, false);
        EXPECT_FALSE(WhyKind(*question, row.property)) << row.name;
    }
}

TEST(FailedRequirementTest, AnUnboundedNetShowsItsGrowthForSafety)
{
    NetCheck check;
    check.unbounded = Witness{{3, 4}, {}, {4}, {2}, 0, false, true};
    WitnessKind kind = WitnessKind::Unsafe;
    const Witness* witness = FindWitness(check, kind);
    ASSERT_NE(witness, nullptr);
    EXPECT_EQ(kind, WitnessKind::Unbounded);
    EXPECT_EQ(witness->pump, std::vector<int>{4});

    kind = WitnessKind::Deadlock;
    EXPECT_EQ(FindWitness(check, kind), nullptr);
    EXPECT_EQ(NoWitnessText(check, {}), u"Sieť v tomto stave požiadavku spĺňa, nie je čo prehrať.");
    // A search that stopped says what stopped it.
    check.end = ExplorationEnd::SizeLimit;
    EXPECT_EQ(NoWitnessText(check, u"stavy siete by zabrali viac ako 1024 MB pamäte"),
              u"Dôvod sa nenašiel: hľadanie sa zastavilo, pretože stavy siete by zabrali viac ako 1024 MB "
              u"pamäte.");
}
