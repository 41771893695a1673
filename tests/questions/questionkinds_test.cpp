// The table of question kinds: one entry per kind, names that do not collide, and the generator's
// rows that follow the table.

#include "questions/questionkinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(QuestionKindsTest, EveryKindHasOneEntryAndItsNamesAreUnique)
{
    std::set<int> kinds;
    std::set<std::string_view> names;
    std::set<int> commands;
    for (const QuestionKindInfo& info : QuestionKinds()) {
        EXPECT_TRUE(kinds.insert(info.kind).second) << info.kind;
        if (!info.commandName.empty()) {
            EXPECT_TRUE(names.insert(info.commandName).second) << info.commandName;
        }
        if (info.addCommand != 0) {
            EXPECT_TRUE(commands.insert(info.addCommand).second) << info.addCommand;
        }
        EXPECT_EQ(FindQuestionKind(info.kind), &info);
    }
    EXPECT_EQ(kinds.size(), 9u);
    EXPECT_EQ(FindQuestionKind(2003), nullptr);
    // A net answer goes with the five kinds where the student draws.
    for (const int kind : {2005, 2006, 2015, 2016, 2026})
        EXPECT_TRUE(TakesNet(kind)) << kind;
    for (const int kind : {2000, 2001, 2002, 2004, 2003})
        EXPECT_FALSE(TakesNet(kind)) << kind;
}

// brellis-cli's names and the generator's rows are found by what the table holds: a kind the
// generator takes without a name, a label or a shortage message could not be asked for or told
// about.
TEST(QuestionKindsTest, TheGeneratorsKindsAreNamedAndComeInTheirRowOrder)
{
    std::vector<int> order;
    for (const QuestionKindInfo& info : GeneratorKinds()) {
        order.push_back(info.kind);
        EXPECT_FALSE(info.commandName.empty()) << info.kind;
        EXPECT_FALSE(info.generatorLabel.empty()) << info.kind;
        EXPECT_FALSE(info.shortageName.empty()) << info.kind;
    }
    EXPECT_EQ(order, (std::vector<int>{2002, 2004, 2001, 2005, 2015, 2006, 2016, 2026}));
    for (const QuestionKindInfo& info : QuestionKinds())
        EXPECT_EQ(info.generated, info.kind != 2001 && info.kind != 2000) << info.kind;
}

} // namespace
