#include "questions/shownnet.h"

#include "questions/question.h"

#include <gtest/gtest.h>

TEST(ShownNet, PicksTheSolutionOnlyForThoseWhoMaySeeIt)
{
    auto question = CPNQuestion::MakeDefault(QUESTION_COMPLETE_NET, 0);
    ASSERT_NE(question->GetSolutionNet(), nullptr);
    const CPNPetriNet* net = question->GetNet();
    const CPNPetriNet* solution = question->GetSolutionNet();
    EXPECT_EQ(NetShown(*question, false, true, true), net);
    EXPECT_EQ(NetShown(*question, true, false, true), net);
    EXPECT_EQ(NetShown(*question, true, true, true), solution);
    EXPECT_EQ(NetShown(*question, true, false, false), solution);
    CPNQuestion free(0);
    free.SetNet(std::make_unique<CPNPetriNet>());
    EXPECT_EQ(NetShown(free, true, true, true), free.GetNet());
}
