#include "orvaneview.h"

#include "frameoperations.h"
#include "messageboxprompt.h"
#include "qpaintercanvas.h"

#include "model/petrinet.h"
#include "questions/test.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr auto FreeDrawingTitle = u"Voľné kreslenie";
// The wheel moves the page by this many units per notch.
constexpr int WheelStep = 60;

std::u16string ListCaption(int index, const std::u16string& title)
{
    const std::string number = std::to_string(index);
    return std::u16string(number.begin(), number.end()) + u": " + title;
}

} // namespace

COrvaneView::COrvaneView(FrameOperations& frame, QWidget* parent)
    : QAbstractScrollArea(parent), m_frame(frame), m_messageBoxes(std::make_unique<MessageBoxPrompt>(this)),
      m_prompt(m_messageBoxes.get())
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_gestureTimer.setSingleShot(true);
    connect(&m_gestureTimer, &QTimer::timeout, this, [this] {
        if (m_controller)
            m_controller->GestureTimerExpired();
    });
    for (auto [bar, axis] : {std::pair{horizontalScrollBar(), PageScroller::Axis::Horizontal},
                             std::pair{verticalScrollBar(), PageScroller::Axis::Vertical}}) {
        bar->setSingleStep(1);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, axis](int action) { OnScrollAction(axis, action); });
    }
    SyncScrollBars();
}

COrvaneView::~COrvaneView()
{
    // The page logic may refer into the test; it goes first.
    m_controller.reset();
}

void COrvaneView::SetPrompt(Prompt* prompt)
{
    m_prompt = prompt ? prompt : m_messageBoxes.get();
}

void COrvaneView::SetPageController(std::unique_ptr<PageController> controller)
{
    m_controller = std::move(controller);
    if (m_controller)
        m_controller->SetTest(m_test.get());
    Redraw();
}

ConnectionCheckState* COrvaneView::ControllerCheck() const
{
    return m_controller ? m_controller->GetConnectionCheck() : nullptr;
}

void COrvaneView::ReplaceTest(std::unique_ptr<CPNTest> test)
{
    StopGestureTimer();
    // The properties pane may show an object of the test that is about to go.
    m_frame.ClearProperties();
    // The old test lives until the page logic has let go of it.
    std::unique_ptr<CPNTest> previous = std::exchange(m_test, std::move(test));
    if (m_controller)
        m_controller->SetTest(m_test.get());
}

void COrvaneView::OnFileNew()
{
    auto test = std::make_unique<CPNTest>();
    auto question = std::make_shared<CPNQuestion>(test->NextQuestionID());
    question->SetTitle(FreeDrawingTitle);
    question->SetNet(std::make_unique<CPNPetriNet>());
    question->SetListIndex(0);
    const int id = question->GetID();
    test->AddQuestion(std::move(question));
    test->SelectByID(id);
    ReplaceTest(std::move(test));

    m_frame.ClearQuestionList();
    m_frame.AddQuestionItem(0, FreeDrawingTitle);
    m_listCounter = 1;
    m_pageLoaded = true;
    m_checkCommandEnabled = true;
    m_questionCommandsEnabled = false;
    m_frame.UpdateCommandStates();
    Redraw();
}

void COrvaneView::OnNewTest()
{
    ReplaceTest(std::make_unique<CPNTest>());
    m_listCounter = 0;
    m_questionCommandsEnabled = true;
    m_checkCommandEnabled = true;
    m_frame.ClearQuestionList();
    m_frame.UpdateCommandStates();
    Redraw();
}

void COrvaneView::SetTest(std::unique_ptr<CPNTest> test)
{
    ReplaceTest(std::move(test));
    m_frame.ClearQuestionList();
    m_listCounter = 0;
    if (m_test) {
        m_pageLoaded = true;
        m_questionCommandsEnabled = true;
        m_checkCommandEnabled = true;
        // Handing a test to the view numbers its questions afresh in list order; the walk leaves
        // the last question current.
        int k = 0;
        for (bool more = m_test->First(); more; more = m_test->Next(), ++k) {
            CPNQuestion* question = m_test->GetCurrent();
            question->SetID(k);
            m_frame.AddQuestionItem(m_listCounter, ListCaption(k, question->GetTitle()));
            question->SetListIndex(m_listCounter);
            ++m_listCounter;
        }
    }
    m_frame.UpdateCommandStates();
    Redraw();
}

void COrvaneView::MarkSolutionCopy()
{
    if (ConnectionCheckState* check = ControllerCheck())
        check->MarkSolutionCopy();
    m_frame.UpdateCommandStates();
}

void COrvaneView::SetConnectionCheck(bool requested, bool active)
{
    if (ConnectionCheckState* check = ControllerCheck())
        check->Load(requested && active);
    m_frame.UpdateCommandStates();
}

bool COrvaneView::GetConnectionCheck() const
{
    const ConnectionCheckState* check = ControllerCheck();
    return check && check->IsRequested();
}

bool COrvaneView::IsConnectionCheckActive() const
{
    const ConnectionCheckState* check = ControllerCheck();
    return check && check->IsActive();
}

bool COrvaneView::ConnectionCheckEnabled() const
{
    return m_checkCommandEnabled && !(m_test && m_test->IsCheckLocked());
}

void COrvaneView::OnConnectionCheck()
{
    if (!ConnectionCheckEnabled())
        return;
    if (ConnectionCheckState* check = ControllerCheck())
        check->Toggle();
    m_frame.UpdateCommandStates();
}

void COrvaneView::SelectQuestion(int row)
{
    if (m_test)
        m_test->SelectByListIndex(row);
    if (m_controller)
        m_controller->QuestionSelected();
    Redraw();
}

void COrvaneView::SetEditMode(bool on)
{
    m_editMode = on;
    m_showSolution = false;
    m_frame.UpdateCommandStates();
    Redraw();
}

void COrvaneView::SetShowSolution(bool on)
{
    m_showSolution = on;
    Redraw();
}

CPNPetriNet* COrvaneView::CurrentNet() const
{
    const CPNQuestion* question = m_test ? m_test->GetCurrent() : nullptr;
    if (!question)
        return nullptr;
    return NetShown(*question, m_showSolution, m_editMode, m_test->IsOpen());
}

PageScene COrvaneView::Scene() const
{
    PageScene scene;
    scene.hasQuestion = m_test && m_test->GetCurrent();
    scene.net = CurrentNet();
    if (m_controller) {
        scene.stroke = m_controller->Stroke();
        m_controller->Decorate(scene);
    }
    return scene;
}

void COrvaneView::Redraw()
{
    viewport()->update();
}

void COrvaneView::StartGestureTimer(int milliseconds)
{
    m_gestureTimer.start(milliseconds);
}

void COrvaneView::StopGestureTimer()
{
    m_gestureTimer.stop();
}

void COrvaneView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const PagePoint offset = m_scroller.Offset();
    painter.translate(offset.x, offset.y);
    QPainterCanvas canvas(painter);
    ComposePage(canvas, Scene());
}

void COrvaneView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_scroller.Resize(viewport()->width(), viewport()->height());
    SyncScrollBars();
    Redraw();
}

void COrvaneView::SyncScrollBars()
{
    m_syncingBars = true;
    for (auto [bar, axis] : {std::pair{horizontalScrollBar(), PageScroller::Axis::Horizontal},
                             std::pair{verticalScrollBar(), PageScroller::Axis::Vertical}}) {
        const ScrollBarState state = m_scroller.Bar(axis);
        bar->setRange(0, state.visible ? state.maximum : 0);
        bar->setPageStep(std::max(1, state.pageStep));
        bar->setValue(state.position);
    }
    m_syncingBars = false;
}

void COrvaneView::OnScrollAction(PageScroller::Axis axis, int action)
{
    QScrollBar* bar = axis == PageScroller::Axis::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // The bar's own page step sizes its thumb; a page on this page is 100 units.
    switch (action) {
    case QAbstractSlider::SliderPageStepAdd:
        m_scroller.Scroll(axis, ScrollAction::PageForward);
        break;
    case QAbstractSlider::SliderPageStepSub:
        m_scroller.Scroll(axis, ScrollAction::PageBack);
        break;
    default:
        return;
    }
    bar->setSliderPosition(m_scroller.Bar(axis).position);
}

void COrvaneView::scrollContentsBy(int, int)
{
    if (m_syncingBars)
        return;
    m_scroller.Scroll(PageScroller::Axis::Horizontal, ScrollAction::Thumb, horizontalScrollBar()->value());
    m_scroller.Scroll(PageScroller::Axis::Vertical, ScrollAction::Thumb, verticalScrollBar()->value());
    Redraw();
}

PagePoint COrvaneView::ToPagePoint(const QPointF& client) const
{
    const QPoint p = client.toPoint();
    return m_scroller.ToPagePoint({p.x(), p.y()});
}

void COrvaneView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_controller)
        return;
    m_controller->LeftButtonDown(ToPagePoint(event->position()));
}

void COrvaneView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves arrive only while a button holds the mouse, which is when the page wants them.
    if (!(event->buttons() & Qt::LeftButton) || !m_controller)
        return;
    m_controller->MouseMove(ToPagePoint(event->position()));
}

void COrvaneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_controller)
        return;
    m_controller->LeftButtonUp(ToPagePoint(event->position()));
}

void COrvaneView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_controller)
        return;
    m_controller->LeftDoubleClick(ToPagePoint(event->position()));
}

void COrvaneView::wheelEvent(QWheelEvent* event)
{
    const QPoint notches = event->angleDelta() / QWheelEvent::DefaultDeltasPerStep;
    const bool sideways = notches.y() == 0 || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    const int steps = notches.y() != 0 ? notches.y() : notches.x();
    bar->setValue(bar->value() - steps * WheelStep);
    event->accept();
}
