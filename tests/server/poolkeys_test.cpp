// A key corrected in the question pool reaches each student's shuffled copy of the question.

#include "server/poolkeys.h"

#include "questions/question.h"

#include <gtest/gtest.h>

namespace {

std::vector<bool> Ticks(const CPNQuestion& question)
{
    std::vector<bool> ticks;
    for (int i = 0; i < question.GetItemCount(); ++i)
        ticks.push_back(question.GetKeyTick(i));
    return ticks;
}

std::vector<int> Pairs(const CPNQuestion& question)
{
    std::vector<int> pairs;
    for (int i = 0; i < question.GetItemCount(); ++i)
        pairs.push_back(question.GetKeyPair(i));
    return pairs;
}

TEST(PoolKeysTest, TheKeyFollowsTheTextsInTheStudentsOrder)
{
    const auto pool = CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"b", u"c"}, {true, true, false},
                                              std::make_unique<CPNPetriNet>());
    auto given = CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"c", u"a", u"b"}, {false, true, false},
                                         std::make_unique<CPNPetriNet>());
    given->SetAnswerTick(0, true);
    ASSERT_TRUE(TakeKeyFromPool(*given, *pool));
    EXPECT_EQ(Ticks(*given), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(given->GetAnswerTick(0)) << "the student's answer stays";

    // Pairs: the left column keeps the pool's order, the right one is shuffled.
    const auto pairs = CPNQuestion::MakePairs(2, u"Spoj", u"", {u"1", u"2", u"3"}, {u"x", u"y", u"z"},
                                              {1, 0, 2}, std::make_unique<CPNPetriNet>());
    auto shuffled = CPNQuestion::MakePairs(2, u"Spoj", u"", {u"1", u"2", u"3"}, {u"z", u"x", u"y"},
                                           {0, 1, 2}, std::make_unique<CPNPetriNet>());
    ASSERT_TRUE(TakeKeyFromPool(*shuffled, *pairs));
    EXPECT_EQ(Pairs(*shuffled), (std::vector<int>{2, 1, 0}));
}

TEST(PoolKeysTest, ACopyThatDoesNotMatchKeepsItsKey)
{
    const auto pool = CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"b"}, {true, true},
                                              std::make_unique<CPNPetriNet>());
    const struct
    {
        const char* what;
        std::unique_ptr<CPNQuestion> given;
    } rows[] = {
        {"another text", CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"c"}, {true, false},
                                                 std::make_unique<CPNPetriNet>())},
        {"a text twice", CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"a"}, {true, false},
                                                 std::make_unique<CPNPetriNet>())},
        {"more options", CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"b", u"c"}, {true, false, false},
                                                 std::make_unique<CPNPetriNet>())},
        {"another kind", CPNQuestion::MakePairs(1, u"Spoj", u"", {u"a", u"b"}, {u"x", u"y"}, {1, 0},
                                                std::make_unique<CPNPetriNet>())},
    };
    for (const auto& row : rows) {
        const std::vector<int> before = row.given->Key();
        EXPECT_FALSE(TakeKeyFromPool(*row.given, *pool)) << row.what;
        EXPECT_EQ(row.given->Key(), before) << row.what;
    }
}

} // namespace
