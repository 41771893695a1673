#include "workbench/flows/handintrigger.h"

#include "model/textcodec.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CPNTest> MakeTest(std::u16string owner, bool open)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(std::move(owner));
    test->SetID(3);
    test->SetOpen(open);
    std::shared_ptr<CPNQuestion> question = CPNQuestion::MakeChoose(
        1, u"Vyber", u"", {u"a", u"b"}, {true, false}, std::make_unique<CPNPetriNet>());
    question->SetMaxPoints(2);
    test->AddQuestion(question);
    return test;
}

} // namespace

TEST(HandInTriggerTest, OnlyTheSubmissionOfAnOpenTestFromTheServerHandsIn)
{
    const struct
    {
        std::u16string owner;
        bool open;
        int handIns;
    } rows[] = {
        {u"jan", true, 1},  // a student's fetched test
        {u"", true, 0},     // a test of the student's own making
        {u"jan", false, 0}, // a graded test, as a teacher fetches it for review
    };
    for (const auto& row : rows) {
        ScriptedPrompt prompt(true);
        WorkbenchDocument document(prompt);
        int handIns = 0;
        HandInTrigger trigger(document, [&] { ++handIns; });
        document.SetTest(MakeTest(row.owner, row.open));
        document.Submit();
        EXPECT_EQ(handIns, row.handIns) << ToUtf8(row.owner) << row.open;
        // Submitting again, or anything after, hands in no more.
        document.Submit();
        document.Notify(DocumentChange::Page | DocumentChange::Commands);
        EXPECT_EQ(handIns, row.handIns);
    }
}

// An exam test stays open when submitted, ungraded: each submission is one request, which a
// failed hand-in leaves for the next; other changes and another test ask for nothing.
TEST(HandInTriggerTest, EachSubmissionOfAnExamTestAsksOnce)
{
    ScriptedPrompt prompt(true);
    WorkbenchDocument document(prompt);
    int handIns = 0;
    HandInTrigger trigger(document, [&] { ++handIns; });
    auto exam = MakeTest(u"jan", true);
    exam->Questions().front()->SetKeyTick(0, false);
    document.SetTest(std::move(exam));
    ASSERT_TRUE(document.IsExamTest());
    document.Notify(DocumentChange::Page | DocumentChange::Commands);
    EXPECT_EQ(handIns, 0);
    document.Submit();
    EXPECT_EQ(handIns, 1);
    document.Notify(DocumentChange::Page | DocumentChange::Commands);
    EXPECT_EQ(handIns, 1);
    document.Submit();
    EXPECT_EQ(handIns, 2);
    document.SetTest(MakeTest(u"jan", false));
    EXPECT_EQ(handIns, 2);
}
