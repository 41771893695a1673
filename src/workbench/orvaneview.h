#pragma once

// The page widget: holds the test being shown, paints the current question's page through the
// canvas with the scroll offset, and turns mouse events into page points for the page logic.

#include "orvanedoc.h"
#include "pagecontroller.h"
#include "pagescroller.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <memory>

class CPNTest;
class FrameOperations;
class Prompt;

class COrvaneView : public QAbstractScrollArea, public DocumentView, public PageHost
{
    Q_OBJECT

public:
    explicit COrvaneView(FrameOperations& frame, QWidget* parent = nullptr);
    ~COrvaneView() override;

    // Where the view's messages go; message boxes unless a test scripts them.
    void SetPrompt(Prompt* prompt);
    Prompt& GetPrompt() const { return *m_prompt; }

    // New: a test with one free-drawing question "Voľné kreslenie".
    void OnFileNew();
    // New Test: an empty test to which questions are added.
    void OnNewTest();
    // Makes the question of a list row current.
    void SelectQuestion(int row);
    // Command "Kontrola Spájania"; refuses with a message while the net has arcs.
    void OnConnectionCheck();

    // DocumentView
    CPNTest* GetTest() const override { return m_test.get(); }
    void SetTest(std::unique_ptr<CPNTest> test) override;
    bool GetConnectionCheck() const override;
    void MarkSolutionCopy() override;
    void SetConnectionCheck(bool requested, bool active) override;

    // PageHost
    void Redraw() override;
    void StartGestureTimer(int milliseconds) override;
    void StopGestureTimer() override;
    bool IsGestureTimerPending() const override { return m_gestureTimer.isActive(); }

    // The page logic that takes the mouse; without one the page only shows.
    void SetPageController(std::unique_ptr<PageController> controller);
    PageController* GetPageController() const { return m_controller.get(); }

    // What the page shows now, for painting and printing.
    PageScene Scene() const;
    // The net of the current question that is shown and edited; null without one.
    CPNPetriNet* CurrentNet() const;

    bool IsPageLoaded() const { return m_pageLoaded; }
    bool QuestionCommandsEnabled() const { return m_questionCommandsEnabled; }
    bool ConnectionCheckEnabled() const;
    bool IsConnectionCheckActive() const;
    bool IsEditMode() const { return m_editMode; }
    void SetEditMode(bool on);
    bool IsShowSolution() const { return m_showSolution; }
    void SetShowSolution(bool on);
    const PageScroller& Scroller() const { return m_scroller; }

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
    void SyncScrollBars();
    void OnScrollAction(PageScroller::Axis axis, int action);
    void ReplaceTest(std::unique_ptr<CPNTest> test);
    // The page logic's connection check; null before a page controller is installed.
    ConnectionCheckState* ControllerCheck() const;

    FrameOperations& m_frame;
    std::unique_ptr<Prompt> m_messageBoxes;
    Prompt* m_prompt = nullptr;
    std::unique_ptr<CPNTest> m_test;
    std::unique_ptr<PageController> m_controller;
    PageScroller m_scroller;
    QTimer m_gestureTimer;
    bool m_syncingBars = false;
    int m_listCounter = 0;
    bool m_pageLoaded = false;
    bool m_questionCommandsEnabled = false;
    bool m_checkCommandEnabled = false;
    bool m_editMode = false;
    bool m_showSolution = false;
};
