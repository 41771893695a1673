#include "workbench/editor/neteditor.h"

#include "workbench/document/commandids.h"

#include "netfixture.h"
#include "strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct QuestionPoint
{
    CPNQuestion* question;
    int x;
    int y;
    bool operator==(const QuestionPoint&) const = default;
};

// Records what the editor hands to the question page.
class RecordingPage : public PageClicks
{
public:
    void QuestionClick(CPNQuestion& question, int x, int y) override { clicks.push_back({&question, x, y}); }
    void QuestionDoubleClick(CPNQuestion& question, int x, int y) override
    {
        doubleClicks.push_back({&question, x, y});
        // What the user does while the text dialog is open.
        if (duringDialog)
            duringDialog();
    }
    void PairPress(CPNQuestion& question, int x, int y) override { pairPresses.push_back({&question, x, y}); }
    bool PairRelease(CPNQuestion&, int, int) override { return acceptPairRelease; }

    std::vector<QuestionPoint> clicks;
    std::vector<QuestionPoint> doubleClicks;
    std::vector<QuestionPoint> pairPresses;
    bool acceptPairRelease = false;
    std::function<void()> duringDialog;
};

// Records what the document tells the windows: the objects the properties pane shows, and firings.
class RecordingWindows : public DocumentListener
{
public:
    explicit RecordingWindows(WorkbenchDocument& document) : m_document(document)
    {
        document.AddListener(*this);
    }
    ~RecordingWindows() override { m_document.RemoveListener(*this); }
    void DocumentChanged(unsigned changes) override
    {
        if (changes & DocumentChange::Properties) {
            if (CPNObject* object = m_document.PropertiesObject())
                shown.push_back(object);
            else
                ++cleared;
        }
        if (changes & DocumentChange::PropertyValues)
            ++firings;
    }

    std::vector<CPNObject*> shown;
    int cleared = 0;
    int firings = 0;

private:
    WorkbenchDocument& m_document;
};

std::unique_ptr<CPNTest> OneDrawingTest()
{
    auto test = std::make_unique<CPNTest>();
    auto question = std::make_shared<CPNQuestion>(0);
    question->SetNet(std::make_unique<CPNPetriNet>());
    test->AddQuestion(question);
    return test;
}

class NetEditorTest : public testing::Test
{
protected:
    NetEditorTest() { doc.SetTest(OneDrawingTest()); }

    CPNPetriNet& Net() { return *doc.CurrentQuestion()->GetNet(); }

    // Press at the first point, move through the others and release at the last.
    void Draw(const Stroke& points)
    {
        editor.ButtonDown(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            editor.MouseMove(points[i].x, points[i].y);
        editor.ButtonUp(points.back().x, points.back().y);
    }

    // A drawn gesture, evaluated when the pause after it runs out.
    void Gesture(const Stroke& points)
    {
        Draw(points);
        ASSERT_TRUE(editor.IsGesturePending());
        editor.OnGestureTimer();
    }

    void Click(int x, int y)
    {
        editor.ButtonDown(x, y);
        editor.ButtonUp(x, y);
    }

    void Drag(int fromX, int fromY, int toX, int toY)
    {
        editor.ButtonDown(fromX, fromY);
        editor.MouseMove((fromX + toX) / 2, (fromY + toY) / 2);
        editor.MouseMove(toX, toY);
        editor.ButtonUp(toX, toY);
    }

    // A place at (100, 100) and an upright transition at (300, 80), drawn by gestures.
    void DrawPlaceAndTransition()
    {
        Gesture(CircleStroke(100, 100, 30, 40));
        Gesture(LineStroke(300, 80, 301, 140, 30));
        ASSERT_EQ(Net().Objects().size(), 2u);
        transition = Net().Objects().front().get();
        place = std::next(Net().Objects().begin())->get();
    }

    // From the place's centre up out of it and back.
    static Stroke Loop() { return EllipseStroke(100, 70, 10, -30, 20); }

    void UseQuestion(std::unique_ptr<CPNQuestion> question)
    {
        const int id = question->GetID();
        doc.Edit(u"Pridanie otázky",
                 [&] { test().AddQuestion(std::shared_ptr<CPNQuestion>(std::move(question))); });
        ASSERT_TRUE(doc.SelectQuestionById(id));
    }

    CPNTest& test() { return *doc.GetTest(); }
    // The state the document's selection gives the object.
    int State(const CPNObject& object) const { return StateOf(doc.Selection(), object.GetID()); }

    ScriptedPrompt prompt;
    WorkbenchDocument doc{prompt};
    RecordingPage page;
    RecordingWindows windows{doc};
    CNetEditor editor{doc, page};
    CPNObject* place = nullptr;
    CPNObject* transition = nullptr;
};

TEST_F(NetEditorTest, GesturesMakePlacesAndTransitions)
{
    Gesture(CircleStroke(200, 150, 30, 40));
    ASSERT_EQ(Net().Objects().size(), 1u);
    const CPNObject* newPlace = Net().Objects().front().get();
    EXPECT_EQ(newPlace->GetType(), PN_PLACE);
    EXPECT_EQ(newPlace->GetX(), 200);
    EXPECT_EQ(newPlace->GetY(), 150);
    EXPECT_TRUE(editor.IsStrokeHidden());
    EXPECT_FALSE(editor.IsGesturePending());

    Gesture(LineStroke(400, 100, 402, 180, 30));
    const CPNObject* upright = Net().Objects().front().get();
    EXPECT_EQ(upright->GetType(), PN_TRANSITION);
    EXPECT_EQ(upright->GetID(), 2);
    EXPECT_EQ(upright->GetX(), 400);
    EXPECT_EQ(upright->GetY(), 100);
    EXPECT_EQ(upright->GetWidth(), 10);
    EXPECT_EQ(upright->GetHeight(), 40);

    Gesture(LineStroke(500, 300, 600, 302, 30));
    const CPNObject* lying = Net().Objects().front().get();
    EXPECT_EQ(lying->GetType(), PN_TRANSITION);
    EXPECT_EQ(lying->GetX(), 500);
    EXPECT_EQ(lying->GetY(), 300);
    EXPECT_EQ(lying->GetWidth(), 40);
    EXPECT_EQ(lying->GetHeight(), 10);
    EXPECT_EQ(editor.GestureSerial(), 3u);
}

TEST_F(NetEditorTest, ARecordedStrokeIsKeptForTheRenderer)
{
    const Stroke points = LineStroke(100, 100, 100, 200, 10);
    editor.ButtonDown(100, 100);
    for (std::size_t i = 1; i < points.size(); ++i)
        editor.MouseMove(points[i].x, points[i].y);
    EXPECT_FALSE(editor.IsStrokeHidden());
    EXPECT_EQ(editor.Stroke().Last(), 10);
    EXPECT_EQ(editor.Stroke()[10], (StrokePoint{100, 200}));
    EXPECT_EQ(editor.Stroke()[11], kStrokeUnused);
    editor.ButtonUp(105, 205);
    EXPECT_EQ(editor.Stroke()[10], (StrokePoint{105, 205}));
}

TEST_F(NetEditorTest, APressDuringThePauseJoinsTheNextStroke)
{
    Draw(LineStroke(100, 100, 300, 300, 30));
    ASSERT_TRUE(editor.IsGesturePending());
    editor.ButtonDown(300, 100);
    EXPECT_FALSE(editor.IsGesturePending());
    EXPECT_EQ(editor.GestureSerial(), 1u); // no new wait began
    EXPECT_EQ(editor.Stroke().Last(), 32);
    EXPECT_EQ(editor.Stroke()[31], kStrokeSeparator);
}

TEST_F(NetEditorTest, StrokesAreCutAtTheBufferEnd)
{
    editor.ButtonDown(100, 100);
    for (int i = 0; i < 1500; ++i)
        editor.MouseMove(100, 100 + i % 300);
    EXPECT_EQ(editor.Stroke().Last(), 999);
    editor.ButtonUp(100, 100);
    // A full gesture takes no further stroke.
    editor.ButtonDown(200, 200);
    EXPECT_EQ(editor.Stroke().Last(), 999);
    EXPECT_TRUE(editor.IsGesturePending());
}

TEST_F(NetEditorTest, AStrokeFromPlaceToTransitionMakesALabelledArc)
{
    DrawPlaceAndTransition();
    const Stroke stroke = LineStroke(100, 100, 305, 100, 20);
    Draw(stroke);
    EXPECT_FALSE(editor.IsGesturePending());
    EXPECT_TRUE(editor.IsStrokeHidden());

    ASSERT_EQ(Net().Objects().size(), 3u);
    const CPNObject* bend = Net().Objects().front().get();
    EXPECT_EQ(bend->GetType(), PN_NODE);
    EXPECT_EQ(bend->GetX(), stroke[10].x);
    EXPECT_EQ(bend->GetY(), stroke[10].y);
    ASSERT_NE(bend->GetLabel(), nullptr);
    ASSERT_EQ(place->Arcs().size(), 1u);
    EXPECT_EQ(place->Arcs().front().target, bend);
    ASSERT_EQ(bend->Arcs().size(), 1u);
    EXPECT_EQ(bend->Arcs().front().target, transition);
    EXPECT_EQ(ChainWeights(place), (std::vector<int>{1, 1}));
    EXPECT_TRUE(transition->Arcs().empty());
}

TEST_F(NetEditorTest, ALongStrokeBendsAtEveryFifthPoint)
{
    DrawPlaceAndTransition();
    const Stroke stroke = LineStroke(100, 100, 305, 100, 60);
    Draw(stroke);
    std::vector<int> xs;
    int labelled = 0;
    for (const CPNObject* current = place->Arcs().front().target; current != transition;
         current = current->Arcs().front().target) {
        xs.push_back(current->GetX());
        if (current->GetLabel())
            labelled = current->GetX();
    }
    EXPECT_EQ(xs, (std::vector<int>{stroke[15].x, stroke[20].x, stroke[25].x, stroke[30].x, stroke[35].x,
                                    stroke[40].x}));
    EXPECT_EQ(labelled, stroke[30].x);
}

TEST_F(NetEditorTest, AStrokeEndingOnTheEmptyPageChangesNothing)
{
    DrawPlaceAndTransition();
    Draw(LineStroke(100, 100, 200, 300, 20));
    EXPECT_EQ(Net().Objects().size(), 2u);
    EXPECT_EQ(place->GetX(), 100);
    EXPECT_FALSE(editor.IsGesturePending());
}

TEST_F(NetEditorTest, AStrokeBackToTheSameObjectMakesALoopUnlessChecked)
{
    DrawPlaceAndTransition();
    Draw(Loop()); // leaves the place at its top and comes back
    EXPECT_EQ(Net().Objects().size(), 3u);
    ASSERT_EQ(place->Arcs().size(), 1u);
    EXPECT_EQ(place->Arcs().front().target->Arcs().front().target, place);
}

TEST_F(NetEditorTest, ClickSelectsAndShowsProperties)
{
    DrawPlaceAndTransition();
    Click(100, 100);
    EXPECT_EQ(State(*place), PN_STATE_SELECTED);
    EXPECT_EQ(editor.GetSelectedObject(), place);
    ASSERT_FALSE(windows.shown.empty());
    EXPECT_EQ(windows.shown.back(), place);
    EXPECT_TRUE(page.clicks.empty());

    // Selecting another object deselects the first.
    Click(305, 100);
    EXPECT_EQ(State(*transition), PN_STATE_SELECTED);
    EXPECT_EQ(State(*place), PN_STATE_CLEARED);

    // A click on the empty page clears the selection and goes to the question page.
    const int clearedBefore = windows.cleared;
    Click(600, 600);
    EXPECT_EQ(State(*transition), PN_STATE_CLEARED);
    EXPECT_EQ(windows.cleared, clearedBefore + 1);
    EXPECT_EQ(editor.GetSelectedObject(), nullptr);
    ASSERT_EQ(page.clicks.size(), 1u);
    EXPECT_EQ(page.clicks.back(), (QuestionPoint{doc.CurrentQuestion(), 600, 600}));
    EXPECT_FALSE(editor.IsGesturePending());
}

TEST_F(NetEditorTest, ClickOnABendPointSelectsTheArcAndTakesAWeight)
{
    DrawPlaceAndTransition();
    Draw(LineStroke(100, 100, 305, 100, 60));
    const CPNObject* middle = place->Arcs().front().target->Arcs().front().target;
    Click(middle->GetX(), middle->GetY());
    for (const auto& object : Net().Objects()) {
        if (object->GetType() == PN_NODE) {
            EXPECT_EQ(State(*object), PN_STATE_SELECTED);
        }
    }
    editor.SetSelectedArcWeight(4);
    EXPECT_EQ(ChainWeights(place), std::vector<int>(7, 4));
}

// Each action of the editor is one edit of the document: a drag over many moves is one step, and
// a click that only selects is none.
TEST_F(NetEditorTest, ADragIsOneStepAndASelectingClickNone)
{
    DrawPlaceAndTransition();
    CommandRegistry commands;
    doc.RegisterCommands(commands);
    const auto undoText = [&commands] { return commands.StateOf(CommandId::EditUndo).text; };
    ASSERT_EQ(undoText(), u"&Späť: Pridanie prechodu");
    Click(100, 100);
    ASSERT_EQ(State(*place), PN_STATE_SELECTED);
    EXPECT_EQ(undoText(), u"&Späť: Pridanie prechodu");
    editor.ButtonDown(100, 100);
    for (int i = 1; i <= 20; ++i)
        editor.MouseMove(100 + 5 * i, 100 + 10 * i);
    EXPECT_EQ(undoText(), u"&Späť: Pridanie prechodu") << "no step before the release";
    editor.ButtonUp(200, 300);
    EXPECT_EQ(place->GetY(), 300);
    EXPECT_EQ(undoText(), u"&Späť: Presun");
    const int placeId = place->GetID();
    // One undo takes the whole drag back and reaches the step before it.
    doc.Undo();
    ASSERT_NE(ObjectById(Net(), placeId), nullptr);
    EXPECT_EQ(ObjectById(Net(), placeId)->GetX(), 100);
    EXPECT_EQ(undoText(), u"&Späť: Pridanie prechodu");
    EXPECT_EQ(State(*ObjectById(Net(), placeId)), PN_STATE_SELECTED) << "the selection stays on it by id";
}

TEST_F(NetEditorTest, OnlyASelectedObjectIsDragged)
{
    DrawPlaceAndTransition();
    // Unselected: the press starts a stroke, and the release on the empty page does nothing.
    Drag(100, 100, 200, 300);
    EXPECT_EQ(place->GetX(), 100);
    EXPECT_EQ(place->GetY(), 100);

    // Selected: it follows the mouse, keeping the offset of the press point.
    Click(100, 100);
    editor.ButtonDown(105, 95);
    EXPECT_EQ(State(*place), PN_STATE_ACTIVE);
    EXPECT_TRUE(editor.IsDragging());
    editor.MouseMove(150, 150);
    editor.MouseMove(205, 295);
    EXPECT_EQ(place->GetX(), 200);
    EXPECT_EQ(place->GetY(), 300);
    editor.ButtonUp(205, 295);
    EXPECT_FALSE(editor.IsDragging());
    EXPECT_EQ(State(*place), PN_STATE_SELECTED);
    EXPECT_EQ(Net().Objects().size(), 2u);
}

TEST_F(NetEditorTest, ADoubleClickDragsAnyObject)
{
    DrawPlaceAndTransition();
    editor.DoubleClick(302, 90);
    EXPECT_EQ(State(*transition), PN_STATE_ACTIVE);
    EXPECT_EQ(windows.shown.back(), transition);
    editor.MouseMove(402, 190);
    editor.ButtonUp(402, 190);
    EXPECT_EQ(transition->GetX(), 400);
    EXPECT_EQ(transition->GetY(), 180);
    EXPECT_EQ(State(*transition), PN_STATE_SELECTED);

    // On the empty page it goes to the question page.
    editor.DoubleClick(700, 40);
    ASSERT_EQ(page.doubleClicks.size(), 1u);
    EXPECT_EQ(page.doubleClicks.back(), (QuestionPoint{doc.CurrentQuestion(), 700, 40}));
}

TEST_F(NetEditorTest, TheCheckRefusesArcsBetweenObjectsOfOneKind)
{
    Gesture(CircleStroke(100, 100, 30, 40));
    Gesture(CircleStroke(300, 100, 30, 40));
    doc.ToggleConnectionCheck();
    ASSERT_TRUE(doc.IsConnectionCheckActive());

    Draw(LineStroke(100, 100, 300, 100, 20));
    EXPECT_EQ(prompt.told, (std::vector<std::u16string>{kRefusedArcMessage}));
    EXPECT_EQ(Net().Objects().size(), 2u);
    EXPECT_TRUE(editor.IsIdle());

    // A loop back to the same place is refused as well.
    Draw(Loop());
    EXPECT_EQ(prompt.told.size(), 2u);
    EXPECT_EQ(Net().Objects().size(), 2u);
}

TEST_F(NetEditorTest, TheCheckRefusesArcsToABendPoint)
{
    DrawPlaceAndTransition();
    Draw(LineStroke(100, 100, 305, 100, 20));
    // The check is switched on with the document, as a loaded file does.
    doc.LoadConnectionCheck(true);
    const CPNObject* bend = place->Arcs().front().target;
    Gesture(CircleStroke(100, 300, 30, 40));
    Draw(LineStroke(100, 300, bend->GetX(), bend->GetY(), 20));
    EXPECT_EQ(prompt.told, (std::vector<std::u16string>{kRefusedArcMessage}));
}

TEST_F(NetEditorTest, UnderTheCheckARepeatedArcWeighsMore)
{
    DrawPlaceAndTransition();
    doc.ToggleConnectionCheck();
    Click(305, 100); // a selection, whose properties are shown again
    Draw(LineStroke(100, 100, 305, 100, 60));
    ASSERT_EQ(Net().Objects().size(), 8u);

    const std::size_t shownBefore = windows.shown.size();
    Draw(LineStroke(95, 105, 302, 110, 20));
    EXPECT_EQ(Net().Objects().size(), 8u);
    EXPECT_EQ(ChainWeights(place), std::vector<int>(7, 2));
    EXPECT_EQ(windows.shown.size(), shownBefore + 1);
    EXPECT_EQ(windows.shown.back(), transition);

    // At the largest weight a repeat changes nothing and makes no new arc.
    for (CPNObject* current = place; current != transition; current = current->Arcs().front().target) {
        current->FirstArc();
        current->SetArcWeight(PN_MAX_WEIGHT);
    }
    Draw(LineStroke(95, 105, 302, 110, 20));
    EXPECT_EQ(Net().Objects().size(), 8u);
    EXPECT_EQ(ChainWeights(place), std::vector<int>(7, PN_MAX_WEIGHT));
    EXPECT_TRUE(prompt.told.empty());
}

TEST_F(NetEditorTest, WithoutTheCheckARepeatedArcIsASecondArc)
{
    DrawPlaceAndTransition();
    Draw(LineStroke(100, 100, 305, 100, 20));
    Draw(LineStroke(95, 105, 302, 110, 20));
    EXPECT_EQ(place->Arcs().size(), 2u);
    EXPECT_EQ(Net().Objects().size(), 4u);
}

TEST_F(NetEditorTest, TheCheckStartsOnlyOnANetWhoseArcsJoinPlacesAndTransitions)
{
    DrawPlaceAndTransition();
    doc.ToggleConnectionCheck();
    EXPECT_TRUE(doc.IsConnectionCheckRequested());
    EXPECT_TRUE(doc.IsConnectionCheckActive());
    doc.SetSimulationOn(true);
    doc.ToggleConnectionCheck();
    EXPECT_FALSE(doc.IsConnectionCheckActive());
    EXPECT_FALSE(doc.IsSimulationOn()); // switching the check off ends the token game

    // A net drawn first, with an arc from a place to a transition, may be simulated.
    Draw(LineStroke(100, 100, 305, 100, 20));
    doc.ToggleConnectionCheck();
    EXPECT_TRUE(doc.IsConnectionCheckActive());
    EXPECT_TRUE(prompt.told.empty());
    doc.ToggleConnectionCheck();

    // An arc between two places, drawn while the check was off, breaks its rule.
    Gesture(CircleStroke(100, 300, 30, 40));
    Draw(LineStroke(100, 100, 100, 300, 20));
    doc.ToggleConnectionCheck();
    EXPECT_FALSE(doc.IsConnectionCheckRequested());
    EXPECT_FALSE(doc.IsConnectionCheckActive());
    EXPECT_EQ(prompt.told, (std::vector<std::u16string>{kCheckNeedsNoArcsMessage}));
}

TEST_F(NetEditorTest, ASolutionCopyLocksTheCheck)
{
    doc.LoadConnectionCheck(true);
    doc.MarkSolutionCopy();
    EXPECT_TRUE(test().IsCheckLocked());
    EXPECT_FALSE(doc.IsConnectionCheckRequested());
    EXPECT_FALSE(doc.ConnectionCheckEnabled());
    doc.ToggleConnectionCheck();
    EXPECT_FALSE(doc.IsConnectionCheckRequested());
    doc.LoadConnectionCheck(true); // reopening the copy
    EXPECT_FALSE(doc.IsConnectionCheckActive());
}

TEST_F(NetEditorTest, ACrossDeletesAfterYes)
{
    DrawPlaceAndTransition();
    Draw(LineStroke(100, 100, 305, 100, 20));
    Gesture(CircleStroke(600, 600, 30, 40));
    ASSERT_EQ(Net().Objects().size(), 4u);

    prompt = ScriptedPrompt(true);
    Draw(LineStroke(50, 50, 350, 150, 30));
    editor.ButtonDown(350, 50); // the second stroke within the pause
    for (const StrokePoint& p : LineStroke(350, 50, 50, 150, 30))
        editor.MouseMove(p.x, p.y);
    editor.ButtonUp(50, 150);
    editor.OnGestureTimer();

    EXPECT_EQ(prompt.asked, (std::vector<std::u16string>{kConfirmDeleteMessage}));
    ASSERT_EQ(Net().Objects().size(), 1u);
    EXPECT_EQ(Net().Objects().front()->GetX(), 600);
    EXPECT_NE(State(*Net().Objects().front()), PN_STATE_SELECTED);
}

TEST_F(NetEditorTest, ACrossAnsweredNoKeepsEverythingAndClearsStates)
{
    DrawPlaceAndTransition();
    Click(100, 100);
    prompt = ScriptedPrompt(false);
    Gesture(TwoStrokes(LineStroke(50, 50, 350, 150, 30), LineStroke(350, 50, 50, 150, 30)));
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(Net().Objects().size(), 2u);
    for (const auto& object : Net().Objects())
        EXPECT_EQ(State(*object), PN_STATE_CLEARED);
}

TEST_F(NetEditorTest, DeletedObjectsAreForgotten)
{
    DrawPlaceAndTransition();
    doc.ToggleConnectionCheck();
    Click(100, 100);
    ASSERT_EQ(editor.GetSelectedObject(), place);
    prompt = ScriptedPrompt(true);
    Gesture(TwoStrokes(LineStroke(50, 50, 150, 150, 30), LineStroke(150, 50, 50, 150, 30)));
    ASSERT_EQ(Net().Objects().size(), 1u);
    EXPECT_EQ(editor.GetSelectedObject(), nullptr);

    // A repeated arc shows the selection again; the deleted place must not be shown.
    Gesture(CircleStroke(100, 300, 30, 40));
    const CPNObject* newPlace = Net().Objects().front().get();
    Draw(LineStroke(100, 300, 305, 100, 20));
    const std::size_t shownBefore = windows.shown.size();
    Draw(LineStroke(100, 300, 305, 100, 20));
    EXPECT_EQ(ChainWeights(newPlace), (std::vector<int>{2, 2}));
    EXPECT_EQ(windows.shown.size(), shownBefore);
    EXPECT_EQ(std::count(windows.shown.begin() + static_cast<long>(shownBefore), windows.shown.end(), place),
              0);
}

TEST_F(NetEditorTest, APictureIsLockedOutsideEditMode)
{
    auto picture = std::make_unique<CPNPetriNet>();
    CPNObject* pictured = AddPlaceAt(*picture, 100, 100);
    UseQuestion(CPNQuestion::MakeChoose(1, u"Q", u"T", {u"a", u"b"}, {true, false}, std::move(picture)));
    doc.SetEditMode(false);

    Gesture(CircleStroke(300, 300, 30, 40));
    Gesture(LineStroke(500, 100, 501, 180, 30));
    EXPECT_EQ(Net().Objects().size(), 1u);

    // Selecting and dragging still work.
    Click(100, 100);
    EXPECT_EQ(State(*pictured), PN_STATE_SELECTED);
    Drag(100, 100, 140, 160);
    EXPECT_EQ(pictured->GetX(), 140);

    // In edit mode the teacher draws the picture.
    doc.SetEditMode(true);
    Gesture(CircleStroke(300, 300, 30, 40));
    EXPECT_EQ(Net().Objects().size(), 2u);
}

TEST_F(NetEditorTest, TheStudentsCanvasIsLockedInEditModeWithTheSolutionHidden)
{
    UseQuestion(CPNQuestion::MakeDrawNet(1, u"Q", u"T", std::make_unique<CPNPetriNet>()));
    doc.SetEditMode(true);
    doc.SetShowSolution(false);
    Gesture(CircleStroke(300, 300, 30, 40));
    EXPECT_TRUE(doc.CurrentQuestion()->GetNet()->IsEmpty());
    EXPECT_EQ(editor.TakeNotice(), kStudentCanvasNotice) << "the teacher is told where the solution goes";
    EXPECT_EQ(editor.TakeNotice(), u"");

    doc.SetShowSolution(true);
    Gesture(CircleStroke(300, 300, 30, 40));
    EXPECT_TRUE(doc.CurrentQuestion()->GetNet()->IsEmpty());
    EXPECT_EQ(doc.CurrentQuestion()->GetSolutionNet()->Objects().size(), 1u);
    EXPECT_EQ(editor.TakeNotice(), u"");
}

// The toggle may be left on from a question that had a solution; a question without one shows
// its own net, and strokes go where the page shows them.
TEST_F(NetEditorTest, UnderTheSolutionToggleAQuestionWithoutASolutionEditsItsOwnNet)
{
    for (const QuestionKind kind : {QUESTION_DRAW_NET_UNGRADED, QUESTION_CHOOSE, QUESTION_FREE_DRAWING}) {
        SCOPED_TRACE(kind);
        UseQuestion(CPNQuestion::MakeDefault(kind, 1 + static_cast<int>(test().Questions().size())));
        doc.SetEditMode(true);
        doc.SetShowSolution(true);
        ASSERT_EQ(editor.CurrentNet(), doc.CurrentQuestion()->GetNet());
        Gesture(CircleStroke(300, 300, 30, 40));
        EXPECT_EQ(Net().Objects().size(), 1u);
        EXPECT_EQ(editor.TakeNotice(), u"");
    }
}

TEST_F(NetEditorTest, AStrokeOnANetLockedOnPurposeSaysWhyOnlyWhenItWouldHaveDrawn)
{
    auto picture = std::make_unique<CPNPetriNet>();
    AddPlaceAt(*picture, 100, 100);
    AddPlaceAt(*picture, 300, 100);
    UseQuestion(CPNQuestion::MakeChoose(1, u"Q", u"T", {u"a"}, {true}, std::move(picture)));
    doc.SetEditMode(false);

    Click(500, 500);
    Stroke saw; // a scribble reads as nothing
    for (int i = 0; i <= 12; ++i)
        saw.push_back({500 + 10 * i, i % 2 ? 130 : 100});
    Gesture(saw);
    EXPECT_EQ(editor.TakeNotice(), u"");
    Gesture(CircleStroke(500, 300, 30, 40));
    EXPECT_EQ(editor.TakeNotice(), kPictureNotice);
    Draw(LineStroke(100, 100, 300, 100, 20)); // an arc between the pictured places
    EXPECT_EQ(editor.TakeNotice(), kPictureNotice);
    EXPECT_EQ(Net().Objects().size(), 2u);

    // Once graded, a stroke is told; a click on the page's buttons is not.
    test().SetOpen(false);
    Click(500, 500);
    EXPECT_EQ(editor.TakeNotice(), u"");
    Draw(CircleStroke(500, 300, 30, 40));
    EXPECT_EQ(editor.TakeNotice(), kGradedNetNotice);
    EXPECT_EQ(Net().Objects().size(), 2u);
}

TEST_F(NetEditorTest, AGradedTestPassesEveryReleaseToTheQuestionPage)
{
    DrawPlaceAndTransition();
    test().SetOpen(false);
    Click(100, 100);
    Draw(CircleStroke(300, 300, 30, 40));
    EXPECT_FALSE(editor.IsGesturePending());
    EXPECT_EQ(Net().Objects().size(), 2u);
    EXPECT_NE(State(*place), PN_STATE_SELECTED);
    ASSERT_EQ(page.clicks.size(), 2u);
    EXPECT_EQ(page.clicks.front(), (QuestionPoint{doc.CurrentQuestion(), 100, 100}));
}

TEST_F(NetEditorTest, NothingHappensWhileTheResultsPageIsShown)
{
    doc.Submit();
    ASSERT_TRUE(doc.IsResultPageShown());
    Draw(CircleStroke(300, 300, 30, 40));
    editor.DoubleClick(300, 300);
    EXPECT_FALSE(editor.IsGesturePending());
    EXPECT_TRUE(page.clicks.empty());
    EXPECT_TRUE(page.doubleClicks.empty());
}

TEST_F(NetEditorTest, AReleaseIsIgnoredWhileADialogIsOpen)
{
    page.duringDialog = [this] { Click(300, 300); };
    editor.DoubleClick(600, 600);
    EXPECT_TRUE(page.clicks.empty());
    page.duringDialog = nullptr;
    Click(300, 300);
    EXPECT_EQ(page.clicks.size(), 1u);

    // A press on an object whose release was ignored does not carry over to the next press.
    DrawPlaceAndTransition();
    page.duringDialog = [this] { Click(100, 100); };
    editor.DoubleClick(600, 600);
    page.duringDialog = nullptr;
    Click(600, 600);
    EXPECT_EQ(page.clicks.size(), 2u);
    EXPECT_NE(State(*place), PN_STATE_SELECTED);
}

TEST_F(NetEditorTest, InSimulationAClickOnTheTopSquareFires)
{
    DrawPlaceAndTransition();
    Net().FindByID(place->GetID());
    static_cast<CPNPlace*>(place)->SetTokens(1);
    Draw(LineStroke(100, 100, 305, 100, 20));
    doc.SetSimulationOn(true);
    Click(305, 85);
    ASSERT_EQ(windows.firings, 1);
    // The token went through the transition, and the firing is no step that could be undone.
    EXPECT_EQ(static_cast<CPNPlace*>(place)->GetTokens(), 0);
    EXPECT_EQ(doc.GetSimulation().ResultOf(transition->GetID()), Simulation::CannotFire);
    EXPECT_FALSE(editor.IsFiring());
    const std::size_t shownBefore = windows.shown.size();

    // Below the top square the click selects as in editing.
    Click(305, 110);
    EXPECT_EQ(windows.firings, 1);
    EXPECT_EQ(windows.shown.size(), shownBefore + 1);

    // Gestures rebuild the token game's state: a new transition is listed.
    Gesture(LineStroke(700, 80, 701, 140, 30));
    const int newTransition = Net().Objects().front()->GetID();
    EXPECT_NE(doc.GetSimulation().ResultOf(newTransition), 0);
}

TEST_F(NetEditorTest, PairsQuestionsConnectItemsByDragging)
{
    UseQuestion(CPNQuestion::MakeDefault(QUESTION_PAIRS, 1));
    doc.SetEditMode(true);
    page.acceptPairRelease = true;
    Draw(LineStroke(290, 135, 350, 175, 20));
    ASSERT_EQ(page.pairPresses.size(), 1u);
    EXPECT_EQ(page.pairPresses.front(), (QuestionPoint{doc.CurrentQuestion(), 290, 135}));
    EXPECT_FALSE(editor.IsGesturePending());
    EXPECT_TRUE(editor.IsIdle());
}

TEST_F(NetEditorTest, ANewTestForgetsTheOldOne)
{
    DrawPlaceAndTransition();
    Click(100, 100);
    Draw(LineStroke(100, 300, 300, 300, 30));
    ASSERT_TRUE(editor.IsGesturePending());

    const std::vector<std::uint8_t> first = doc.Store(false);
    doc.SetTest(std::make_unique<CPNTest>());
    EXPECT_FALSE(editor.IsGesturePending());
    EXPECT_EQ(editor.Stroke().Last(), 0);
    EXPECT_EQ(editor.GetSelectedObject(), nullptr);
    editor.OnGestureTimer(); // a late expiry does nothing
    doc.Load(first, false);
    EXPECT_EQ(Net().Objects().size(), 2u);
}

// A group to select: the place and transition joined by an arc, and a place far away.
class NetGroupEditorTest : public NetEditorTest
{
protected:
    void SetUp() override
    {
        DrawPlaceAndTransition();
        Draw(LineStroke(100, 100, 305, 100, 20));
        Gesture(CircleStroke(600, 600, 30, 40));
        ASSERT_EQ(Net().Objects().size(), 4u);
        far = Net().Objects().front().get();
        bend = std::next(Net().Objects().begin())->get();
        ASSERT_EQ(bend->GetType(), PN_NODE);
    }

    void Band(int x1, int y1, int x2, int y2, unsigned modifiers = EditorModifier::Shift)
    {
        editor.ButtonDown(x1, y1, modifiers);
        editor.MouseMove((x1 + x2) / 2, (y1 + y2) / 2);
        editor.MouseMove(x2, y2);
        editor.ButtonUp(x2, y2);
    }

    std::u16string UndoText()
    {
        CommandRegistry commands;
        doc.RegisterCommands(commands);
        return commands.StateOf(CommandId::EditUndo).text;
    }

    CPNObject* far = nullptr;
    CPNObject* bend = nullptr;
};

TEST_F(NetGroupEditorTest, AShiftBandSelectsWhatIsInsideWithTheArcsBetween)
{
    const std::u16string before = UndoText();
    editor.ButtonDown(50, 50, EditorModifier::Shift);
    editor.MouseMove(200, 120);
    ASSERT_TRUE(editor.Band().has_value());
    EXPECT_EQ(editor.Band()->x2, 200);
    editor.MouseMove(400, 200);
    editor.ButtonUp(400, 200);

    EXPECT_FALSE(editor.Band().has_value());
    EXPECT_FALSE(editor.IsGesturePending()) << "a band is no gesture";
    EXPECT_EQ(Net().Objects().size(), 4u);
    EXPECT_EQ(State(*place), PN_STATE_SELECTED);
    EXPECT_EQ(State(*transition), PN_STATE_SELECTED);
    EXPECT_EQ(State(*bend), PN_STATE_SELECTED);
    EXPECT_EQ(State(*far), PN_STATE_CLEARED);
    EXPECT_EQ(UndoText(), before) << "selecting is no step";

    // Drawn the other way round over the far place alone, it replaces the selection; with Ctrl
    // too it adds.
    Band(650, 650, 550, 550);
    EXPECT_EQ(State(*place), PN_STATE_CLEARED);
    EXPECT_EQ(State(*far), PN_STATE_SELECTED);
    Band(50, 50, 400, 200, EditorModifier::Shift | EditorModifier::Control);
    EXPECT_EQ(State(*place), PN_STATE_SELECTED);
    EXPECT_EQ(State(*far), PN_STATE_SELECTED);

    // Without Shift the same drag is a stroke again.
    Draw(LineStroke(50, 400, 400, 400, 30));
    EXPECT_TRUE(editor.IsGesturePending());
}

TEST_F(NetGroupEditorTest, CtrlClickAddsAndTakesOut)
{
    editor.ButtonDown(100, 100, EditorModifier::Control);
    editor.ButtonUp(100, 100);
    editor.ButtonDown(600, 600, EditorModifier::Control);
    editor.ButtonUp(600, 600);
    EXPECT_EQ(State(*place), PN_STATE_SELECTED);
    EXPECT_EQ(State(*far), PN_STATE_SELECTED);
    EXPECT_EQ(State(*bend), PN_STATE_CLEARED) << "the arc leads out of the group";

    editor.ButtonDown(302, 90, EditorModifier::Control);
    editor.ButtonUp(302, 90);
    EXPECT_EQ(State(*transition), PN_STATE_SELECTED);
    EXPECT_EQ(State(*bend), PN_STATE_SELECTED) << "now it joins two members";

    editor.ButtonDown(100, 100, EditorModifier::Control);
    editor.ButtonUp(100, 100);
    EXPECT_EQ(State(*place), PN_STATE_CLEARED);
    EXPECT_EQ(State(*bend), PN_STATE_CLEARED);
    EXPECT_EQ(State(*transition), PN_STATE_SELECTED);
    EXPECT_EQ(State(*far), PN_STATE_SELECTED);
    EXPECT_FALSE(editor.IsGesturePending());
    EXPECT_TRUE(page.clicks.empty()) << "nothing reaches the question page";
}

TEST_F(NetGroupEditorTest, DraggingAMemberMovesTheGroupAsOneStep)
{
    Band(50, 50, 400, 200);
    const int bendX = bend->GetX();
    const int bendY = bend->GetY();
    editor.ButtonDown(302, 90);
    editor.MouseMove(320, 100);
    editor.MouseMove(352, 120);
    editor.ButtonUp(352, 120);

    EXPECT_EQ(place->GetX(), 150);
    EXPECT_EQ(place->GetY(), 130);
    EXPECT_EQ(transition->GetX(), 350);
    EXPECT_EQ(transition->GetY(), 110);
    EXPECT_EQ(bend->GetX(), bendX + 50);
    EXPECT_EQ(bend->GetY(), bendY + 30);
    EXPECT_EQ(far->GetX(), 600);
    EXPECT_EQ(State(*place), PN_STATE_SELECTED) << "the group stays selected";
    EXPECT_EQ(State(*transition), PN_STATE_SELECTED);
    EXPECT_EQ(UndoText(), u"&Späť: Presun");

    // The undo brings back another test object: only the ids stay valid.
    const int placeId = place->GetID();
    const int transitionId = transition->GetID();
    const int bendId = bend->GetID();
    doc.Undo();
    EXPECT_EQ(ObjectById(Net(), placeId)->GetX(), 100);
    EXPECT_EQ(ObjectById(Net(), bendId)->GetX(), bendX);
    EXPECT_EQ(UndoText(), u"&Späť: Pridanie miesta");

    // A click on a member without moving picks that one alone.
    Band(50, 50, 400, 200);
    Click(100, 100);
    EXPECT_EQ(StateOf(doc.Selection(), placeId), PN_STATE_SELECTED);
    EXPECT_EQ(StateOf(doc.Selection(), transitionId), PN_STATE_CLEARED);
}

TEST_F(NetGroupEditorTest, DeletingTheGroupAsksAsACrossAndIsOneStep)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        Band(50, 50, 400, 200);
        ASSERT_TRUE(editor.CanDeleteSelection());
        prompt = ScriptedPrompt(yes);
        editor.DeleteSelection();
        EXPECT_EQ(prompt.asked, (std::vector<std::u16string>{kConfirmDeleteMessage}));
        EXPECT_EQ(Net().Objects().size(), yes ? 1u : 4u);
    }
    EXPECT_EQ(Net().Objects().front()->GetX(), 600);
    EXPECT_TRUE(doc.Selection().empty());
    EXPECT_FALSE(editor.CanDeleteSelection());
    EXPECT_EQ(UndoText(), u"&Späť: Vymazanie");
    doc.Undo();
    EXPECT_EQ(Net().Objects().size(), 4u);
    EXPECT_EQ(UndoText(), u"&Späť: Pridanie miesta");
}

} // namespace
