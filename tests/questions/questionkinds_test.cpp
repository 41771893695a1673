// The table of question kinds: one entry per kind, names that do not collide.

#include "questions/questionkinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(QuestionKindsTest, EveryKindHasOneEntryAndItsNamesAreUnique)
{
    std::set<int> kinds;
    std::set<std::string_view> names;
    for (const QuestionKindInfo& info : QuestionKinds()) {
        EXPECT_TRUE(kinds.insert(info.kind).second) << info.kind;
        if (!info.commandName.empty())
            EXPECT_TRUE(names.insert(info.commandName).second) << info.commandName;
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

} // namespace
