#include "workbench/orvaneview.h"

#include "fakeframe.h"
#include "testapplication.h"

#include "model/petrinet.h"
#include "model/prompt.h"
#include "questions/test.h"
#include "workbench/editorcontroller.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Records what the view hands to the page logic.
class RecordingController : public PageController
{
public:
    void LeftButtonDown(PagePoint p) override { events.push_back({"down", p}); }
    void MouseMove(PagePoint p) override { events.push_back({"move", p}); }
    void LeftButtonUp(PagePoint p) override { events.push_back({"up", p}); }
    void LeftDoubleClick(PagePoint p) override { events.push_back({"double", p}); }
    void GestureTimerExpired() override { events.push_back({"timer", {}}); }
    StrokeView Stroke() const override { return {}; }
    void SetTest(CPNTest* test) override { tests.push_back(test); }

    std::vector<std::pair<std::string, PagePoint>> events;
    std::vector<CPNTest*> tests;
};

class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication::Get();
        owner = std::make_unique<COrvaneView>(frame);
        COrvaneView& view = *owner;
        view.resize(800, 600);
        view.show();
        auto owned = std::make_unique<RecordingController>();
        controller = owned.get();
        view.SetPageController(std::move(owned));
        view.SetPrompt(&prompt);
    }

    void Send(QEvent::Type type, QPoint client, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(client), owner->viewport()->mapToGlobal(QPointF(client)),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(owner->viewport(), &event);
    }

    std::unique_ptr<CPNTest> TestOf(std::initializer_list<const char16_t*> titles)
    {
        auto test = std::make_unique<CPNTest>();
        int id = 10;
        for (const char16_t* title : titles) {
            auto question = std::make_shared<CPNQuestion>(id++);
            question->SetTitle(title);
            question->SetNet(std::make_unique<CPNPetriNet>());
            test->AddQuestion(question);
        }
        return test;
    }

    FakeFrame frame;
    ScriptedPrompt prompt;
    std::unique_ptr<COrvaneView> owner;
    RecordingController* controller = nullptr;
};

TEST_F(ViewTest, MouseEventsArriveAsPagePointsWithTheScrollOffset)
{
    owner->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    owner->verticalScrollBar()->setValue(250);
    EXPECT_EQ(owner->Scroller().Offset(), (PagePoint{-100, -250}));
    Send(QEvent::MouseButtonPress, {10, 20});
    Send(QEvent::MouseMove, {11, 21});
    Send(QEvent::MouseButtonRelease, {12, 22}, Qt::NoButton);
    Send(QEvent::MouseButtonDblClick, {13, 23});
    const std::vector<std::pair<std::string, PagePoint>> expected = {
        {"down", {110, 270}}, {"move", {111, 271}}, {"up", {112, 272}}, {"double", {113, 273}}};
    EXPECT_EQ(controller->events, expected);
}

TEST_F(ViewTest, GestureTimerFiresOnceAndCanBeStopped)
{
    owner->StartGestureTimer(10);
    EXPECT_TRUE(owner->IsGestureTimerPending());
    owner->StopGestureTimer();
    owner->StartGestureTimer(10);
    QElapsedTimer clock;
    clock.start();
    while (controller->events.empty() && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(controller->events.size(), 1u);
    EXPECT_EQ(controller->events[0].first, "timer");
    EXPECT_FALSE(owner->IsGestureTimerPending());
}

TEST_F(ViewTest, NewMakesOneFreeDrawingQuestionAndNewTestAnEmptyTest)
{
    owner->OnFileNew();
    ASSERT_NE(owner->GetTest(), nullptr);
    ASSERT_NE(owner->GetTest()->GetCurrent(), nullptr);
    EXPECT_EQ(owner->GetTest()->GetCurrent()->GetKind(), QUESTION_FREE_DRAWING);
    EXPECT_NE(owner->CurrentNet(), nullptr);
    EXPECT_EQ(frame.rows, std::vector<std::u16string>{u"Voľné kreslenie"});
    EXPECT_FALSE(owner->QuestionCommandsEnabled());
    EXPECT_TRUE(owner->ConnectionCheckEnabled());
    EXPECT_TRUE(owner->Scene().hasQuestion);

    owner->OnNewTest();
    EXPECT_TRUE(frame.rows.empty());
    EXPECT_TRUE(owner->QuestionCommandsEnabled());
    EXPECT_TRUE(owner->GetTest()->IsEmpty());
    EXPECT_FALSE(owner->Scene().hasQuestion);
    // Every replaced test reaches the page logic, and the properties shown are dropped.
    ASSERT_EQ(controller->tests.size(), 3u);
    EXPECT_EQ(controller->tests.back(), owner->GetTest());
    EXPECT_GE(frame.propertiesCleared, 2);
}

TEST_F(ViewTest, HandingATestOverNumbersItsQuestionsAndRows)
{
    owner->SetTest(TestOf({u"Prvá", u"Druhá", u"Tretia"}));
    // Questions come newest first.
    EXPECT_EQ(frame.rows, (std::vector<std::u16string>{u"0: Tretia", u"1: Druhá", u"2: Prvá"}));
    EXPECT_EQ(owner->GetTest()->GetCurrent()->GetTitle(), u"Prvá");
    owner->SelectQuestion(1);
    EXPECT_EQ(owner->GetTest()->GetCurrent()->GetTitle(), u"Druhá");
    EXPECT_EQ(owner->GetTest()->GetCurrent()->GetID(), 1);
    // A row below the last leaves the current question alone.
    owner->SelectQuestion(7);
    EXPECT_EQ(owner->GetTest()->GetCurrent()->GetTitle(), u"Druhá");
}

// The connection check is kept by the net editor, so these run with the real page controller.
TEST_F(ViewTest, ConnectionCheckOnlyOverANetWithoutArcs)
{
    owner->SetPageController(MakeNetEditorController(*owner, frame));
    owner->OnFileNew();
    CPNPetriNet* net = owner->CurrentNet();
    net->AddPlace(1, 100, 100);
    net->AddTransition(2, 200, 100);
    owner->OnConnectionCheck();
    EXPECT_TRUE(owner->GetConnectionCheck());
    EXPECT_TRUE(owner->IsConnectionCheckActive());
    owner->OnConnectionCheck();
    EXPECT_FALSE(owner->GetConnectionCheck());
    EXPECT_FALSE(owner->IsConnectionCheckActive());
    EXPECT_TRUE(prompt.told.empty());

    net->AddBendPoint(3, 150, 80, true);
    owner->OnConnectionCheck();
    EXPECT_FALSE(owner->GetConnectionCheck());
    EXPECT_FALSE(owner->IsConnectionCheckActive());
    EXPECT_EQ(prompt.told,
              std::vector<std::u16string>{u"Kontrola sa môže zapnúť iba ak sieť neobsahuje hrany."});
}

TEST_F(ViewTest, SolutionCopyLocksTheCheckCommand)
{
    owner->SetPageController(MakeNetEditorController(*owner, frame));
    owner->OnFileNew();
    owner->OnConnectionCheck();
    owner->MarkSolutionCopy();
    EXPECT_FALSE(owner->GetConnectionCheck());
    EXPECT_FALSE(owner->ConnectionCheckEnabled());
    owner->OnConnectionCheck();
    EXPECT_FALSE(owner->GetConnectionCheck());
}

} // namespace
