// The teacher's review of a graded test: the points box of a question takes the earned points.

#include "workbench/document/commandids.h"
#include "workbench/pages/questionpage.h"
#include "workbench/pages/workspace.h"

#include "model/textcodec.h"

#include <gtest/gtest.h>

TEST(ReviewPointsTest, TheTeacherSetsEarnedPointsWithinTheRangeOfAGradedQuestion)
{
    constexpr PageMode review{true, false, false};
    const struct
    {
        PageMode mode;
        std::u16string typed;
        PageAction action;
        int points; // after the double click; the question starts at -1 of 10
    } rows[] = {
        {review, u"7", PageAction::Changed, 7},
        {review, u"10", PageAction::Changed, 10},
        {review, u"0", PageAction::Changed, 0},
        {review, u"-1", PageAction::None, -1},
        {review, u"11", PageAction::Refused, -1},
        {review, u"-2", PageAction::Refused, -1},
        {review, u"5 bodov", PageAction::Refused, -1},
        {{false, false, false}, u"7", PageAction::None, -1}, // not in edit mode
    };
    const QuestionPage page;
    for (const auto& row : rows) {
        const std::unique_ptr<CPNQuestion> question = CPNQuestion::MakeDrawNetUngraded(1, u"Bez opravy", u"");
        question->SetMaxPoints(10);
        question->SetPoints(-1);
        std::u16string refusal;
        const PageAction action = page.DoubleClick(
            *question, {500, 40}, row.mode, [&](const std::u16string&) { return row.typed; }, &refusal);
        EXPECT_EQ(action, row.action) << ToUtf8(row.typed);
        EXPECT_EQ(question->GetPoints(), row.points) << ToUtf8(row.typed);
        EXPECT_EQ(refusal,
                  row.action == PageAction::Refused ? u"Body musia byť celé číslo od -1 do 10." : u"")
            << ToUtf8(row.typed);
        EXPECT_EQ(question->GetMaxPoints(), 10) << "the maximum stays";
    }
}

TEST(ReviewPointsTest, ADoubleClickOnTheBoxOfAGradedTestInEditModeIsOneStep)
{
    ScriptedPrompt prompt(true);
    std::u16string typed = u"3";
    Workspace ws(prompt, [&](const std::u16string&) { return typed; });
    ws.document.NewTest();
    ws.commands.Execute(CommandId::AddDrawNetUngraded);
    ws.document.CurrentQuestion()->SetMaxPoints(5);
    ws.document.Submit();
    ws.document.LeaveResults();
    CPNQuestion& question = *ws.document.CurrentQuestion();
    ASSERT_EQ(question.GetPoints(), -1);

    ws.editor.DoubleClick(500, 40);
    EXPECT_EQ(question.GetPoints(), -1) << "outside edit mode the box is not the teacher's";

    ws.document.SetEditMode(true);
    ws.editor.DoubleClick(500, 40);
    EXPECT_EQ(question.GetPoints(), 3);
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Body otázky");
    EXPECT_TRUE(prompt.told.empty());

    // Points out of range are refused with the range, and leave neither a change nor a step.
    typed = u"6";
    ws.editor.DoubleClick(500, 40);
    EXPECT_EQ(ws.document.CurrentQuestion()->GetPoints(), 3);
    EXPECT_EQ(prompt.told, std::vector<std::u16string>{u"Body musia byť celé číslo od -1 do 5."});
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(ws.document.CurrentQuestion()->GetPoints(), -1);
    EXPECT_FALSE(ws.commands.StateOf(CommandId::EditUndo).enabled);
}
