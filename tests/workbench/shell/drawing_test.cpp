#include "../testapplication.h"
#include "workbench/document/commandids.h"
#include "workbench/editor/neteditor.h"
#include "workbench/shell/mainfrm.h"
#include "workbench/shell/orvaneview.h"

#include "model/archive.h"
#include "model/petrinet.h"
#include "model/prompt.h"
#include "questions/testdocument.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A new user's first net, drawn with the mouse on the page of a new document.
class DrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApplication::Get();
        frame = std::make_unique<CMainFrame>();
        frame->SetSaveChangesQuestion([](const QString&) { return QMessageBox::No; });
        frame->resize(1000, 800);
        frame->show();
        ASSERT_TRUE(frame->OnFileNew());
    }

    void Send(QEvent::Type type, QPoint page, Qt::MouseButtons buttons)
    {
        QWidget* viewport = frame->View()->viewport();
        const QPointF client(page);
        QMouseEvent event(type, client, viewport->mapToGlobal(client), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // Presses at the first point, moves through the rest and releases at the last; with wait set,
    // lets the gesture timer run out.
    void Stroke(const std::vector<QPoint>& points, bool wait)
    {
        Send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
        for (std::size_t i = 1; i < points.size(); ++i)
            Send(QEvent::MouseMove, points[i], Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
        if (!wait)
            return;
        QElapsedTimer clock;
        clock.start();
        while (frame->View()->IsGestureTimerActive() && clock.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
    }

    static std::vector<QPoint> Circle(int cx, int cy, int r, int count)
    {
        std::vector<QPoint> points;
        for (int i = 0; i <= count; ++i) {
            const double a = 2 * std::numbers::pi * i / count;
            points.emplace_back(cx + static_cast<int>(std::lround(r * std::cos(a))),
                                cy + static_cast<int>(std::lround(r * std::sin(a))));
        }
        return points;
    }

    static std::vector<QPoint> Line(QPoint from, QPoint to, int count)
    {
        std::vector<QPoint> points;
        for (int i = 0; i <= count; ++i)
            points.emplace_back(from.x() + (to.x() - from.x()) * i / count,
                                from.y() + (to.y() - from.y()) * i / count);
        return points;
    }

    int Count(const CPNPetriNet& net, int type) const
    {
        int count = 0;
        for (const auto& object : net.Objects())
            count += object->GetType() == type;
        return count;
    }

    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DrawingTest, CircleLineAndStrokeMakeAPlaceATransitionAndAnArcThatSurviveSaving)
{
    Stroke(Circle(150, 200, 40, 60), true);
    Stroke(Line({400, 100}, {402, 300}, 30), true);
    const CPNPetriNet* net = frame->Document().NetOnPage();
    ASSERT_NE(net, nullptr);
    ASSERT_EQ(Count(*net, PN_PLACE), 1);
    ASSERT_EQ(Count(*net, PN_TRANSITION), 1);

    // From the place's centre to the middle of the transition.
    Stroke(Line({150, 200}, {405, 120}, 20), false);
    EXPECT_EQ(Count(*net, PN_NODE), 1);
    const CPNObject* place = nullptr;
    for (const auto& object : net->Objects())
        if (object->GetType() == PN_PLACE)
            place = object.get();
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->Arcs().size(), 1u);
    EXPECT_EQ(place->Arcs().front().target->GetType(), PN_NODE);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("first.Ovnt"));
    ASSERT_TRUE(frame->SaveDocumentAs(path));
    ASSERT_TRUE(frame->OnNewTest());
    ASSERT_TRUE(frame->OpenDocumentFile(path));
    const CPNPetriNet* reopened = frame->Document().NetOnPage();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Count(*reopened, PN_PLACE), 1);
    EXPECT_EQ(Count(*reopened, PN_TRANSITION), 1);
    EXPECT_EQ(Count(*reopened, PN_NODE), 1);
}

TEST_F(DrawingTest, TheConnectionCheckCommandFollowsTheDocument)
{
    QAction* check = frame->Action(CommandId::ConnectionCheck);
    check->trigger();
    EXPECT_TRUE(frame->Document().IsConnectionCheckRequested());
    EXPECT_TRUE(frame->Document().IsConnectionCheckActive());
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(frame->Action(CommandId::Simulation)->isEnabled());
    frame->Document().MarkSolutionCopy();
    EXPECT_FALSE(frame->Document().IsConnectionCheckRequested());
    EXPECT_FALSE(frame->Document().ConnectionCheckEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(frame->Action(CommandId::Simulation)->isEnabled());
}

TEST_F(DrawingTest, UndoAfterACrossBringsTheObjectsBackAndRedoDeletesThemAgain)
{
    ScriptedPrompt yes(true);
    frame->RedirectPrompt(&yes);
    Stroke(Circle(150, 200, 40, 60), true);
    Stroke(Line({400, 100}, {402, 300}, 30), true);
    Stroke(Circle(600, 200, 40, 60), true);
    const CPNPetriNet* net = frame->Document().NetOnPage();
    ASSERT_EQ(net->Objects().size(), 3u);
    const std::vector<std::uint8_t> drawn = WriteTestDocument(false, frame->Document().GetTest());

    QAction* undo = frame->Action(CommandId::EditUndo);
    QAction* redo = frame->Action(CommandId::EditRedo);
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // A cross over the second place.
    Stroke(Line({560, 160}, {640, 240}, 20), false);
    Stroke(Line({640, 160}, {560, 240}, 20), true);
    net = frame->Document().NetOnPage();
    ASSERT_EQ(net->Objects().size(), 2u);
    EXPECT_EQ(undo->text(), QStringLiteral("&Späť: Vymazanie"));

    undo->trigger();
    net = frame->Document().NetOnPage();
    EXPECT_EQ(net->Objects().size(), 3u);
    EXPECT_EQ(WriteTestDocument(false, frame->Document().GetTest()), drawn);
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("&Znova: Vymazanie"));

    redo->trigger();
    EXPECT_EQ(frame->Document().NetOnPage()->Objects().size(), 2u);
    frame->RedirectPrompt(nullptr);
}

// The teacher in "Upraviť otázky": the strokes reach the net each page shows, the solution left
// shown on one question does not swallow those on the next, and where a net is not his to draw
// the status bar says so.
TEST_F(DrawingTest, InEditModeTheTeachersStrokesReachTheNetOnThePage)
{
    ASSERT_TRUE(frame->OnNewTest());
    frame->Action(CommandId::AddDrawNet)->trigger();
    frame->Action(CommandId::EditMode)->trigger();
    ASSERT_TRUE(frame->Document().IsEditMode());
    CPNQuestion* question = frame->Document().CurrentQuestion();
    Stroke(Circle(150, 300, 40, 60), true);
    EXPECT_TRUE(question->GetNet()->IsEmpty());
    EXPECT_EQ(frame->statusBar()->currentMessage(), QString::fromStdU16String(kStudentCanvasNotice));

    frame->Action(CommandId::ShowSolution)->trigger();
    Stroke(Circle(150, 300, 40, 60), true);
    EXPECT_EQ(Count(*question->GetSolutionNet(), PN_PLACE), 1);

    frame->Action(CommandId::AddDrawNetUngraded)->trigger();
    Stroke(Circle(150, 300, 40, 60), true);
    const CPNPetriNet* reference = frame->Document().CurrentQuestion()->GetNet();
    EXPECT_EQ(Count(*reference, PN_PLACE), 1);
    EXPECT_EQ(frame->Action(CommandId::EditUndo)->text(), QStringLiteral("&Späť: Pridanie miesta"));
    frame->Action(CommandId::EditUndo)->trigger();
    EXPECT_TRUE(frame->Document().CurrentQuestion()->GetNet()->IsEmpty());

    frame->Document().SelectQuestion(0);
    frame->Action(CommandId::ShowSolution)->trigger();
    ASSERT_TRUE(frame->Document().IsShowSolution());
    ASSERT_TRUE(frame->OnFileNew());
    ASSERT_TRUE(frame->Document().IsEditMode());
    Stroke(Circle(150, 300, 40, 60), true);
    Stroke(Line({400, 200}, {402, 400}, 30), true);
    const CPNPetriNet* drawing = frame->Document().NetOnPage();
    EXPECT_EQ(Count(*drawing, PN_PLACE), 1);
    EXPECT_EQ(Count(*drawing, PN_TRANSITION), 1);
}

} // namespace
