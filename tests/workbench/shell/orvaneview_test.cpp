#include "workbench/shell/orvaneview.h"

#include "../testapplication.h"

#include "model/petrinet.h"
#include "model/prompt.h"
#include "questions/test.h"
#include "workbench/pages/workspace.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication::Get();
        workspace.document.NewFreeDrawing();
        owner = std::make_unique<COrvaneView>(workspace);
        owner->resize(800, 600);
        owner->show();
    }

    void Send(QEvent::Type type, QPoint client, Qt::MouseButtons buttons = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(client), owner->viewport()->mapToGlobal(QPointF(client)),
                          Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(owner->viewport(), &event);
    }

    // One stroke from press to release, ended as the gesture timer ends it.
    void Gesture(const std::vector<QPoint>& points)
    {
        Send(QEvent::MouseButtonPress, points.front());
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            Send(QEvent::MouseMove, points[i]);
        Send(QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
        workspace.editor.OnGestureTimer();
    }

    ScriptedPrompt prompt;
    Workspace workspace{prompt, [](const std::u16string& text) { return text; }};
    std::unique_ptr<COrvaneView> owner;
};

TEST_F(ViewTest, MouseEventsArriveAsPagePointsWithTheScrollOffset)
{
    owner->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    owner->verticalScrollBar()->setValue(250);
    EXPECT_EQ(owner->Scroller().Offset(), (PagePoint{-100, -250}));
    const CNetEditor& editor = workspace.editor;
    Send(QEvent::MouseButtonPress, {10, 20});
    EXPECT_EQ(editor.Stroke()[0], (StrokePoint{110, 270}));
    Send(QEvent::MouseMove, {11, 21});
    EXPECT_EQ(editor.Stroke()[1], (StrokePoint{111, 271}));
    Send(QEvent::MouseButtonRelease, {12, 22}, Qt::NoButton);
    EXPECT_EQ(editor.Stroke()[1], (StrokePoint{112, 272}));

    // A double click on a place grabs it for dragging.
    workspace.document.NetOnPage()->AddPlace(1, 113, 273);
    Send(QEvent::MouseButtonDblClick, {13, 23});
    EXPECT_TRUE(editor.IsDragging());
}

TEST_F(ViewTest, TheGestureTimerRunsWhileAGestureWaitsAndStopsOnTheNextPress)
{
    Send(QEvent::MouseButtonPress, {100, 100});
    for (int y = 101; y < 200; y += 5)
        Send(QEvent::MouseMove, {100, y});
    Send(QEvent::MouseButtonRelease, {100, 200}, Qt::NoButton);
    EXPECT_TRUE(workspace.editor.IsGesturePending());
    EXPECT_TRUE(owner->IsGestureTimerActive());
    // A press within the pause joins the next stroke: the wait ends until that release.
    Send(QEvent::MouseButtonPress, {300, 100});
    EXPECT_FALSE(owner->IsGestureTimerActive());
    for (int x = 301; x < 400; x += 5)
        Send(QEvent::MouseMove, {x, 100});
    Send(QEvent::MouseButtonRelease, {400, 100}, Qt::NoButton);
    ASSERT_TRUE(owner->IsGestureTimerActive());

    QElapsedTimer clock;
    clock.start();
    while (owner->IsGestureTimerActive() && clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(workspace.editor.IsGesturePending());
    EXPECT_TRUE(workspace.editor.IsStrokeHidden());
}

TEST_F(ViewTest, CtrlWheelZoomsInStepsAboutThePointer)
{
    owner->verticalScrollBar()->setValue(400);
    const auto wheel = [this](QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(at), owner->viewport()->mapToGlobal(QPointF(at)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(owner->viewport(), &event);
    };
    const QPoint at{300, 200};
    const PagePoint under = owner->Zoom().ToPage({at.x(), at.y()}, owner->Scroller().Offset());
    const struct
    {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int percent;
    } rows[] = {
        {120, Qt::ControlModifier, 125},
        {240, Qt::ControlModifier, 200},
        // Half notches of a touchpad add up.
        {-60, Qt::ControlModifier, 200},
        {-60, Qt::ControlModifier, 150},
        // Without Ctrl the wheel scrolls.
        {-120, Qt::NoModifier, 150},
    };
    for (const auto& row : rows) {
        wheel(at, row.delta, row.modifiers);
        EXPECT_EQ(owner->Zoom().Percent(), row.percent) << row.delta;
        if (row.modifiers == Qt::ControlModifier) {
            EXPECT_EQ(owner->Zoom().ToPage({at.x(), at.y()}, owner->Scroller().Offset()), under) << row.delta;
        }
    }
    EXPECT_NE(owner->Zoom().ToPage({at.x(), at.y()}, owner->Scroller().Offset()), under);
}

TEST_F(ViewTest, GesturesDrawnOnAZoomedPageMakeTheirObjectsWhereTheMouseWas)
{
    // A small circle and a short line as the screen shows them: at 200 % they are half as large on
    // the page, and still read as what they look like.
    const int radius = 24;
    std::vector<QPoint> circle;
    for (int i = 0; i <= 40; ++i) {
        const double a = 2 * 3.14159265358979 * i / 40;
        circle.emplace_back(400 - static_cast<int>(std::lround(radius * std::sin(a))),
                            300 - static_cast<int>(std::lround(radius * std::cos(a))));
    }
    std::vector<QPoint> line;
    for (int i = 0; i <= 30; ++i)
        line.emplace_back(200 + i / 15, 100 + i * 2);

    // The classic rule counts points within a few units of the first one, so it misreads a circle
    // read at its size on a magnified page as a transition.
    const struct
    {
        int percent;
        int scroll; // page units scrolled right and down before zooming
        GestureRule rule;
    } rows[] = {{200, 0, GestureRule::Classic},   {200, 300, GestureRule::Classic},
                {400, 100, GestureRule::Classic}, {50, 0, GestureRule::Classic},
                {100, 0, GestureRule::Classic},   {200, 0, GestureRule::Assisted},
                {400, 0, GestureRule::Assisted}};
    for (const auto& row : rows) {
        workspace.editor.SetGestureRule(row.rule);
        workspace.document.NewFreeDrawing();
        owner->ZoomTo(100, {0, 0});
        owner->horizontalScrollBar()->setValue(row.scroll);
        owner->verticalScrollBar()->setValue(row.scroll);
        owner->ZoomTo(row.percent, {0, 0});
        ASSERT_EQ(owner->Zoom().Percent(), row.percent);
        const PagePoint offset = owner->Scroller().Offset();
        const auto pageOf = [&](QPoint client) {
            return owner->Zoom().ToPage({client.x(), client.y()}, offset);
        };

        Gesture(circle);
        Gesture(line);
        const CPNPetriNet& net = *workspace.document.NetOnPage();
        ASSERT_EQ(net.Objects().size(), 2u) << row.percent << " %: a place and a transition";
        const CPNObject* place = nullptr;
        const CPNObject* transition = nullptr;
        for (const auto& object : net.Objects()) {
            if (object->GetType() == PN_PLACE)
                place = object.get();
            if (object->GetType() == PN_TRANSITION)
                transition = object.get();
        }
        ASSERT_NE(place, nullptr) << row.percent;
        ASSERT_NE(transition, nullptr) << row.percent;
        const PagePoint centre = pageOf({400, 300});
        // Within a pixel of the screen, whatever the zoom.
        const int tolerance = 1 + static_cast<int>(1 / owner->Zoom().Factor());
        EXPECT_NEAR(place->GetX(), centre.x, tolerance) << row.percent;
        EXPECT_NEAR(place->GetY(), centre.y, tolerance) << row.percent;
        EXPECT_EQ((PagePoint{transition->GetX(), transition->GetY()}), pageOf(line.front())) << row.percent;
    }
}

TEST_F(ViewTest, ShiftAndCtrlReachTheEditor)
{
    CPNPetriNet& net = *workspace.document.NetOnPage();
    net.AddPlace(1, 100, 100);
    net.AddPlace(2, 300, 100);
    // Shift on the empty page draws a band instead of a stroke.
    Send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::ShiftModifier);
    Send(QEvent::MouseMove, {150, 150}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(workspace.editor.Band().has_value());
    Send(QEvent::MouseButtonRelease, {150, 150}, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(workspace.document.Selection(), (ObjectStates{{1, PN_STATE_SELECTED}}));
    // Ctrl on an object adds it.
    Send(QEvent::MouseButtonPress, {300, 100}, Qt::LeftButton, Qt::ControlModifier);
    Send(QEvent::MouseButtonRelease, {300, 100}, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(workspace.document.Selection(), (ObjectStates{{1, PN_STATE_SELECTED}, {2, PN_STATE_SELECTED}}));
    EXPECT_FALSE(workspace.editor.IsGesturePending());
}

} // namespace
