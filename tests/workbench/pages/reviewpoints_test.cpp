// The teacher's review of a graded test: the points box of a question takes the earned points.

#include "workbench/document/commandids.h"
#include "workbench/pages/questionpage.h"
#include "workbench/pages/workspace.h"

#include "model/textcodec.h"

#include <gtest/gtest.h>

TEST(ReviewPointsTest, TheTeacherSetsEarnedPointsWithinTheRangeOfAGradedQuestion)
{
    const struct
    {
        PageMode mode;
        std::u16string typed;
        int points; // after the double click; the question starts at -1 of 10
    } rows[] = {
        {{true, false, false}, u"7", 7},   {{true, false, false}, u"10", 10},
        {{true, false, false}, u"0", 0},   {{true, false, false}, u"-1", -1},
        {{true, false, false}, u"11", -1}, {{true, false, false}, u"-2", -1},
        {{false, false, false}, u"7", -1}, // not in edit mode
    };
    const QuestionPage page;
    for (const auto& row : rows) {
        const std::unique_ptr<CPNQuestion> question = CPNQuestion::MakeDrawNetUngraded(1, u"Bez opravy", u"");
        question->SetMaxPoints(10);
        question->SetPoints(-1);
        const PageAction action = page.DoubleClick(*question, {500, 40}, row.mode,
                                                   [&](const std::u16string&) { return row.typed; });
        EXPECT_EQ(question->GetPoints(), row.points) << ToUtf8(row.typed);
        EXPECT_EQ(action, row.points == -1 ? PageAction::None : PageAction::Changed);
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
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(ws.document.CurrentQuestion()->GetPoints(), -1);
}
