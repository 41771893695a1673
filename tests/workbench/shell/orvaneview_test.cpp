#include "workbench/shell/orvaneview.h"

#include "../testapplication.h"

#include "model/petrinet.h"
#include "model/prompt.h"
#include "questions/test.h"
#include "workbench/pages/workspace.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>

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
