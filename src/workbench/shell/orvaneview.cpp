#include "orvaneview.h"

#include "workbench/picture/qpaintercanvas.h"

#include "interchange/netlayout.h"
#include "workbench/document/commandids.h"
#include "workbench/pages/workspace.h"

#include <QCursor>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The wheel moves the page by this many units per notch.
constexpr int WheelStep = 60;
// How long a notice about a stroke stays in the status bar.
constexpr int NoticeMs = 6000;

} // namespace

COrvaneView::COrvaneView(Workspace& workspace, QWidget* parent)
    : QAbstractScrollArea(parent), m_workspace(workspace)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_gestureTimer.setSingleShot(true);
    connect(&m_gestureTimer, &QTimer::timeout, this, [this] {
        m_workspace.editor.OnGestureTimer();
        SyncGestureTimer();
        ShowEditorNotice();
    });
    for (auto [bar, axis] : {std::pair{horizontalScrollBar(), PageScroller::Axis::Horizontal},
                             std::pair{verticalScrollBar(), PageScroller::Axis::Vertical}}) {
        bar->setSingleStep(1);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, axis](int action) { OnScrollAction(axis, action); });
    }
    SyncScrollBars();
    m_workspace.document.AddListener(*this);
}

COrvaneView::~COrvaneView()
{
    m_workspace.document.RemoveListener(*this);
}

void COrvaneView::DocumentChanged(unsigned)
{
    // Another test drops a waiting gesture.
    SyncGestureTimer();
    viewport()->update();
}

void COrvaneView::SyncGestureTimer()
{
    const CNetEditor& editor = m_workspace.editor;
    if (!editor.IsGesturePending()) {
        m_gestureTimer.stop();
        return;
    }
    if (!m_gestureTimer.isActive() || m_timedGesture != editor.GestureSerial()) {
        m_timedGesture = editor.GestureSerial();
        m_gestureTimer.start(GestureDelayMs);
    }
}

void COrvaneView::ShowEditorNotice()
{
    const std::u16string notice = m_workspace.editor.TakeNotice();
    auto* frame = qobject_cast<QMainWindow*>(window());
    if (notice.empty() || frame == nullptr)
        return;
    frame->statusBar()->showMessage(QString::fromStdU16String(notice), NoticeMs);
}

void COrvaneView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const PagePoint offset = m_scroller.Offset();
    painter.scale(m_zoom.Factor(), m_zoom.Factor());
    painter.translate(offset.x, offset.y);
    QPainterCanvas canvas(painter);
    ComposePage(canvas, BuildScene(m_workspace));
}

void COrvaneView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    ResizeScroller(m_scroller, m_zoom, viewport()->width(), viewport()->height());
    SyncScrollBars();
    viewport()->update();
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
    viewport()->update();
}

PagePoint COrvaneView::ToPagePoint(const QPointF& client) const
{
    const QPoint p = client.toPoint();
    return m_zoom.ToPage({p.x(), p.y()}, m_scroller.Offset());
}

std::optional<PagePoint> COrvaneView::MouseOnPage() const
{
    const QPoint local = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(local))
        return std::nullopt;
    return ToPagePoint(local);
}

void COrvaneView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const PagePoint p = ToPagePoint(event->position());
    unsigned modifiers = EditorModifier::None;
    if (event->modifiers() & Qt::ShiftModifier)
        modifiers |= EditorModifier::Shift;
    if (event->modifiers() & Qt::ControlModifier)
        modifiers |= EditorModifier::Control;
    m_workspace.editor.ButtonDown(p.x, p.y, modifiers);
    SyncGestureTimer();
}

void COrvaneView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves arrive only while a button holds the mouse, which is when the page wants them.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const PagePoint p = ToPagePoint(event->position());
    m_workspace.editor.MouseMove(p.x, p.y);
}

void COrvaneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const PagePoint p = ToPagePoint(event->position());
    m_workspace.editor.ButtonUp(p.x, p.y);
    // The editor takes no clicks on the results page; its "Prečo?" links are the page's own.
    m_workspace.pages.ResultsClick(p.x, p.y);
    SyncGestureTimer();
    ShowEditorNotice();
}

void COrvaneView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const PagePoint p = ToPagePoint(event->position());
    m_workspace.editor.DoubleClick(p.x, p.y);
    SyncGestureTimer();
}

void COrvaneView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A touchpad sends a notch in many small parts; they add up to steps of the zoom.
        m_zoomWheel += event->angleDelta().y();
        const int notches = m_zoomWheel / QWheelEvent::DefaultDeltasPerStep;
        m_zoomWheel %= QWheelEvent::DefaultDeltasPerStep;
        PageZoom zoom = m_zoom;
        for (int i = 0; i < std::abs(notches); ++i)
            notches > 0 ? zoom.ZoomIn() : zoom.ZoomOut();
        if (notches != 0)
            ZoomTo(zoom.Percent(), event->position().toPoint());
        event->accept();
        return;
    }
    const QPoint notches = event->angleDelta() / QWheelEvent::DefaultDeltasPerStep;
    const bool sideways = notches.y() == 0 || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    const int steps = notches.y() != 0 ? notches.y() : notches.x();
    bar->setValue(bar->value() - steps * WheelStep);
    event->accept();
}

QPoint COrvaneView::ViewportCentre() const
{
    return viewport()->rect().center();
}

void COrvaneView::ZoomTo(int percent, QPoint around)
{
    ZoomAround(m_zoom, m_scroller, percent, {around.x(), around.y()}, viewport()->width(),
               viewport()->height());
    ZoomApplied();
}

void COrvaneView::FitNet()
{
    const CPNPetriNet* net = m_workspace.document.NetOnPage();
    const std::optional<PageArea> drawn = net ? DrawnBounds(*net) : std::nullopt;
    if (!drawn)
        return;
    ZoomToFit(m_zoom, m_scroller, {drawn->left, drawn->top}, {drawn->right, drawn->bottom},
              viewport()->width(), viewport()->height());
    ZoomApplied();
}

void COrvaneView::ZoomApplied()
{
    m_workspace.editor.SetGestureZoom(m_zoom.Factor());
    SyncScrollBars();
    viewport()->update();
    emit zoomChanged(m_zoom.Percent());
}

void COrvaneView::RegisterZoomCommands(CommandRegistry& registry)
{
    using namespace CommandId;
    const auto step = [this](bool in) {
        PageZoom zoom = m_zoom;
        in ? zoom.ZoomIn() : zoom.ZoomOut();
        ZoomTo(zoom.Percent(), ViewportCentre());
    };
    registry.Register(
        ZoomIn, [step] { step(true); },
        [this] {
            return CommandState{m_zoom.CanZoomIn(), false, {}};
        });
    registry.Register(
        ZoomOut, [step] { step(false); },
        [this] {
            return CommandState{m_zoom.CanZoomOut(), false, {}};
        });
    registry.Register(
        ZoomActualSize, [this] { ZoomTo(100, ViewportCentre()); },
        [this] {
            return CommandState{m_zoom.Percent() != 100, false, {}};
        });
    registry.Register(
        ZoomFit, [this] { FitNet(); },
        [this] {
            const CPNPetriNet* net = m_workspace.document.NetOnPage();
            return CommandState{net != nullptr && !net->IsEmpty(), false, {}};
        });
}
