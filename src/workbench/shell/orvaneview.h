#pragma once

// The page widget: paints the page of the open test through the canvas with the scroll offset,
// turns mouse events into page points for the net editor, and runs the editor's gesture timer.
// It follows the document and holds no state of the test.

#include "workbench/drawing/pagescroller.h"
#include "workbench/drawing/pagezoom.h"

#include "workbench/document/workbenchdocument.h"

#include <QAbstractScrollArea>
#include <QTimer>

class CommandRegistry;
#include <optional>

struct Workspace;

class COrvaneView : public QAbstractScrollArea, public DocumentListener
{
    Q_OBJECT

public:
    explicit COrvaneView(Workspace& workspace, QWidget* parent = nullptr);
    ~COrvaneView() override;

    // DocumentListener: whatever changed, the page is painted anew.
    void DocumentChanged(unsigned changes) override;

    const PageScroller& Scroller() const { return m_scroller; }
    // Where the mouse is on the page, while it is over the page.
    std::optional<PagePoint> MouseOnPage() const;
    bool IsGestureTimerActive() const { return m_gestureTimer.isActive(); }

    // The zoom is the view's alone: the page keeps its units, so printing and pictures ignore it.
    const PageZoom& Zoom() const { return m_zoom; }
    // Zooms to the step at or below the percent, keeping the page point under the client point.
    void ZoomTo(int percent, QPoint around);
    // Shows the whole net on the page as large as the view allows.
    void FitNet();
    // "Priblížiť", "Oddialiť", "Skutočná veľkosť" and "Prispôsobiť oknu".
    void RegisterZoomCommands(CommandRegistry& registry);

signals:
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    PagePoint ToPagePoint(const QPointF& client) const;
    // Starts the single shot when the editor began waiting for another gesture, stops it when
    // nothing waits.
    void SyncGestureTimer();
    // Puts why the editor left a stroke alone into the window's status bar.
    void ShowEditorNotice();
    void SyncScrollBars();
    void OnScrollAction(PageScroller::Axis axis, int action);
    // The scroll bars, the editor's reading of gestures and the picture follow a new zoom.
    void ZoomApplied();
    QPoint ViewportCentre() const;

    Workspace& m_workspace;
    PageScroller m_scroller;
    PageZoom m_zoom;
    // Wheel turns with Ctrl not yet a whole notch.
    int m_zoomWheel = 0;
    QTimer m_gestureTimer;
    unsigned m_timedGesture = 0;
    bool m_syncingBars = false;
};
