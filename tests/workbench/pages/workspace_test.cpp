#include "workbench/pages/workspace.h"

#include "../editor/strokes.h"
#include "scriptedtexts.h"

#include "questions/testdocument.h"
#include "workbench/document/commandids.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// The page logic without a window: a free drawing with a place at (100, 100) and an upright
// transition at (300, 80), each drawn by a gesture.
class WorkspaceTest : public ::testing::Test
{
public:
    WorkspaceTest()
    {
        ws.document.NewTest();
        ws.commands.Execute(CommandId::AddCompleteNet);
        ws.document.SetEditMode(true);
        Gesture(CircleStroke(100, 100, 30, 40));
        Gesture(LineStroke(300, 80, 301, 140, 30));
    }

    void Draw(const Stroke& points)
    {
        ws.editor.ButtonDown(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            ws.editor.MouseMove(points[i].x, points[i].y);
        ws.editor.ButtonUp(points.back().x, points.back().y);
    }

    void Gesture(const Stroke& points)
    {
        Draw(points);
        ws.editor.OnGestureTimer();
    }

    void Click(int x, int y)
    {
        ws.editor.ButtonDown(x, y);
        ws.editor.ButtonUp(x, y);
    }

    CPNPetriNet& Net() { return *ws.document.NetOnPage(); }
    CPNObject* Find(int type)
    {
        for (const auto& object : Net().Objects())
            if (object->GetType() == type)
                return object.get();
        return nullptr;
    }
    std::vector<std::uint8_t> Bytes() const { return WriteTestDocument(false, ws.document.GetTest()); }

    ScriptedPrompt prompt{true};
    ScriptedTexts texts;
    Workspace ws{prompt, texts.Editor()};
};

TEST_F(WorkspaceTest, EveryEditIsOneStepThatUndoAndRedoTakeBackAndBringAgain)
{
    const struct
    {
        const char* name;
        std::u16string step;
        std::function<void(WorkspaceTest&)> act;
    } rows[] = {
        {"place", u"Pridanie miesta", [](WorkspaceTest& t) { t.Gesture(CircleStroke(500, 300, 30, 40)); }},
        {"transition", u"Pridanie prechodu",
         [](WorkspaceTest& t) { t.Gesture(LineStroke(500, 80, 600, 82, 30)); }},
        {"arc", u"Pridanie hrany", [](WorkspaceTest& t) { t.Draw(LineStroke(100, 100, 305, 100, 20)); }},
        {"drag", u"Presun",
         [](WorkspaceTest& t) {
             t.Click(100, 100);
             t.Draw(LineStroke(100, 100, 110, 120, 20));
         }},
        {"cross", u"Vymazanie",
         [](WorkspaceTest& t) {
             t.Draw(LineStroke(80, 90, 140, 150, 20));
             t.Gesture(LineStroke(140, 90, 80, 150, 20));
         }},
        {"tokens", u"Zmena vlastností",
         [](WorkspaceTest& t) {
             t.ws.document.Edit(u"Zmena vlastností", [&t] { t.Find(PN_PLACE)->SetTokens(3); });
         }},
        {"question text", u"Úprava otázky",
         [](WorkspaceTest& t) {
             t.texts.typed = {u"Nový názov"};
             t.ws.editor.DoubleClick(100, 40);
         }},
        {"add question", u"Pridanie otázky",
         [](WorkspaceTest& t) { t.ws.commands.Execute(CommandId::AddChoose); }},
        {"delete question", u"Odstránenie otázky",
         [](WorkspaceTest& t) { t.ws.commands.Execute(CommandId::DeleteQuestion); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WorkspaceTest& t = *this;
        const std::vector<std::uint8_t> before = Bytes();
        const std::vector<std::u16string> rowsBefore = ws.document.Rows().Captions();
        row.act(t);
        const std::vector<std::uint8_t> after = Bytes();
        ASSERT_NE(after, before);
        ASSERT_TRUE(ws.commands.StateOf(CommandId::EditUndo).enabled);
        EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: " + row.step);

        ws.commands.Execute(CommandId::EditUndo);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(ws.document.Rows().Captions(), rowsBefore);
        EXPECT_TRUE(ws.commands.StateOf(CommandId::EditRedo).enabled);
        ws.commands.Execute(CommandId::EditRedo);
        EXPECT_EQ(Bytes(), after);
        EXPECT_FALSE(ws.commands.StateOf(CommandId::EditRedo).enabled);
        // The next row starts from the state the step left.
    }
}

TEST_F(WorkspaceTest, ADragIsOneStepAndAFiringIsNone)
{
    Click(100, 100);
    ws.editor.ButtonDown(100, 100);
    for (int i = 1; i <= 30; ++i)
        ws.editor.MouseMove(100 + i * 5, 100 + i * 5);
    ws.editor.ButtonUp(250, 250);
    EXPECT_EQ(Find(PN_PLACE)->GetX(), 250);
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(Find(PN_PLACE)->GetX(), 100);
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Pridanie prechodu");

    // The token game moves tokens without a step.
    Draw(LineStroke(100, 100, 305, 100, 20));
    ws.document.Edit(u"Zmena vlastností", [this] { Find(PN_PLACE)->SetTokens(1); });
    ws.document.SetSimulationOn(true);
    Click(305, 85);
    EXPECT_EQ(Find(PN_PLACE)->GetTokens(), 0);
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Zmena vlastností");
}

TEST_F(WorkspaceTest, AStudentsAnswerIsAStepAndSubmittingClearsTheStack)
{
    ws.commands.Execute(CommandId::AddChoose);
    ws.document.SetEditMode(false);
    CPNQuestion& choose = *ws.document.CurrentQuestion();
    const int first = LayoutQuestion(choose, ws.pages.Mode()).rows[0].baseline;
    Click(35, first);
    ASSERT_TRUE(choose.GetAnswerTick(0));
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Odpoveď");
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_FALSE(ws.document.CurrentQuestion()->GetAnswerTick(0));
    ws.commands.Execute(CommandId::EditRedo);
    EXPECT_TRUE(ws.document.CurrentQuestion()->GetAnswerTick(0));

    ws.commands.Execute(CommandId::SubmitTest);
    EXPECT_FALSE(ws.document.GetTest()->IsOpen());
    EXPECT_FALSE(ws.commands.StateOf(CommandId::EditUndo).enabled);
    EXPECT_FALSE(ws.commands.StateOf(CommandId::EditRedo).enabled);
    EXPECT_TRUE(ws.document.IsModified());
}

// The teacher opens the solution of the "Dokonči PN" question the fixture drew the template of.
TEST_F(WorkspaceTest, ASolutionOpenedEmptyStartsAsACopyOfTheTemplateAndKeepsWhatIsDrawnOnIt)
{
    CPNQuestion& question = *ws.document.CurrentQuestion();
    const auto clickButton = [&] {
        Click(560, LayoutQuestion(question, ws.pages.Mode()).captionBaseline - 5);
    };
    ASSERT_TRUE(question.GetSolutionNet()->IsEmpty());
    clickButton(); // "Ukáž výslednú"
    ASSERT_TRUE(ws.document.IsShowSolution());
    EXPECT_EQ(&Net(), question.GetSolutionNet());
    EXPECT_EQ(Net().Objects().size(), 2u);
    EXPECT_EQ(question.GetNet()->Objects().size(), 2u);
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Riešenie podľa predlohy");

    // The teacher adds the missing part; the template stays as the student gets it.
    Gesture(CircleStroke(500, 300, 30, 40));
    EXPECT_EQ(question.GetSolutionNet()->Objects().size(), 3u);
    EXPECT_EQ(question.GetNet()->Objects().size(), 2u);

    // Going back to the template and adding to it leaves the solution alone.
    clickButton(); // "Ukáž predlohu"
    ASSERT_FALSE(ws.document.IsShowSolution());
    Gesture(CircleStroke(500, 500, 30, 40));
    clickButton();
    EXPECT_EQ(question.GetSolutionNet()->Objects().size(), 3u);
    EXPECT_EQ(question.GetNet()->Objects().size(), 3u);

    // Each is a step: the place, then the copy go back one by one.
    ws.commands.Execute(CommandId::EditUndo);
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_EQ(ws.document.CurrentQuestion()->GetSolutionNet()->Objects().size(), 2u);
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Riešenie podľa predlohy");
    ws.commands.Execute(CommandId::EditUndo);
    EXPECT_TRUE(ws.document.CurrentQuestion()->GetSolutionNet()->IsEmpty());
}

// A solution left shown on one question must not swallow the strokes on the next page: a new
// "Nakresli PN (bez opravy)" question, a free drawing, a question the deletion brings up.
TEST_F(WorkspaceTest, AfterASolutionWasShownTheTeachersStrokesDrawOnTheNextPage)
{
    const struct
    {
        const char* what;
        std::function<void(WorkspaceTest&)> next;
    } rows[] = {
        {"new ungraded drawing",
         [](WorkspaceTest& t) { t.ws.commands.Execute(CommandId::AddDrawNetUngraded); }},
        {"free drawing", [](WorkspaceTest& t) { t.ws.document.NewFreeDrawing(); }},
        {"deleted question",
         [](WorkspaceTest& t) {
             t.ws.commands.Execute(CommandId::AddDrawNetUngraded);
             t.ws.commands.Execute(CommandId::AddCompleteNet);
             t.ws.document.SetShowSolution(true);
             t.ws.commands.Execute(CommandId::DeleteQuestion);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ws.document.NewTest();
        ws.commands.Execute(CommandId::AddDrawNet);
        ws.document.SetEditMode(true);
        ws.document.SetShowSolution(true);
        ASSERT_TRUE(ws.document.IsShowSolution());
        row.next(*this);
        CPNQuestion& question = *ws.document.CurrentQuestion();
        ASSERT_EQ(question.GetSolutionNet(), nullptr);
        EXPECT_NE(NetCaption(question, ws.pages.Mode()).caption,
                  u"Sem nakresli správne riešenie Petriho siete:");

        Gesture(CircleStroke(300, 400, 30, 40));
        ASSERT_EQ(question.GetNet()->Objects().size(), 1u);
        EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Pridanie miesta");
        ws.commands.Execute(CommandId::EditUndo);
        EXPECT_TRUE(ws.document.CurrentQuestion()->GetNet()->IsEmpty());
    }
}

TEST_F(WorkspaceTest, MaximumPointsThatAreNoWholeNumberInRangeAreRefusedWithTheRange)
{
    CPNQuestion& question = *ws.document.CurrentQuestion();
    ws.document.Edit(u"Body", [&question] { question.SetMaxPoints(4); });
    for (const std::u16string typed : {u"abc", u"-1", u"40000", u"2,5"}) {
        texts.typed = {typed};
        ws.editor.DoubleClick(550, 40);
        EXPECT_EQ(ws.document.CurrentQuestion()->GetMaxPoints(), 4);
        ASSERT_FALSE(prompt.told.empty());
        EXPECT_EQ(prompt.told.back(), u"Body musia byť celé číslo od 0 do 32767.");
        EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Body");
    }
    texts.typed = {u"6"};
    ws.editor.DoubleClick(550, 40);
    EXPECT_EQ(ws.document.CurrentQuestion()->GetMaxPoints(), 6);
    EXPECT_EQ(ws.commands.StateOf(CommandId::EditUndo).text, u"&Späť: Úprava otázky");
}

} // namespace
