// The server matches a hand-in's answers to its questions by their numbers, so a test it handed
// out keeps them in the workbench; a test of the workbench's own is numbered afresh.

#include "workbench/document/workbenchdocument.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ServerIdsTest, ATestWithAnOwnerKeepsItsQuestionNumbers)
{
    for (const std::u16string owner : {u"jan", u""}) {
        auto test = std::make_unique<CPNTest>();
        test->SetOwner(owner);
        for (const int id : {17, 4})
            test->AddQuestion(CPNQuestion::MakeDrawNetUngraded(id, u"Otázka", u""));
        ScriptedPrompt prompt;
        WorkbenchDocument document(prompt);
        document.SetTest(std::move(test));
        std::vector<int> ids;
        for (const auto& question : document.GetTest()->Questions())
            ids.push_back(question->GetID());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, owner.empty() ? std::vector<int>({0, 1}) : std::vector<int>({4, 17}));
        EXPECT_EQ(document.Rows().Count(), 2);
    }
}
