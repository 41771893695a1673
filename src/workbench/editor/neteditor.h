#pragma once

// The net editor: turns the left mouse button on the page into net edits. Strokes are recorded in
// page coordinates; a pause after the release ends a gesture that makes a place, a transition or
// deletes under a cross; a stroke from one object to another makes an arc; a click selects; a
// press on a selected object, or a double click, drags it. Clicks that miss the net go to the
// question page. The view feeds it mouse events and the gesture timer's expiry.

#include "editorhost.h"
#include "model/prompt.h"
#include "netselection.h"
#include "questions/test.h"
#include "strokebuffer.h"

// What the user is told when the connection check refuses an arc or cannot be switched on.
inline constexpr char16_t kRefusedArcMessage[] = u"Nepovolená operácia!";
inline constexpr char16_t kCheckNeedsNoArcsMessage[] =
    u"Kontrola sa môže zapnúť iba ak sieť neobsahuje hrany.";

class CNetEditor
{
public:
    CNetEditor(EditorHost& host, Prompt& prompt);

    // The test the view shows (not owned). A new test clears the stroke, marks the page loaded
    // and the editor idle; every object reference of the old one is dropped.
    void SetTest(CPNTest* test);
    CPNTest* GetTest() const { return m_test; }
    void SetPageLoaded(bool loaded) { m_pageLoaded = loaded; }
    // The view clears it while one of its modal dialogs is open; releases are ignored meanwhile.
    void SetIdle(bool idle) { m_idle = idle; }
    bool IsIdle() const { return m_idle; }
    // Drops the selected, grabbed and pressed objects; the view calls it before a net they may
    // belong to goes away (a question deleted or replaced).
    void ForgetObjects();

    // Mouse events at page points, and the expiry of the 450 ms gesture timer.
    void ButtonDown(int x, int y);
    void MouseMove(int x, int y);
    void ButtonUp(int x, int y);
    void DoubleClick(int x, int y);
    void OnGestureTimer();

    // The net the editor works on: the current question's solution net in edit mode with the
    // solution shown, its net otherwise; null without a test, question or net.
    CPNPetriNet* CurrentNet() const;
    // Strokes leave a question's picture alone outside edit mode, and the student's canvas of a
    // draw-net question alone in edit mode while the solution is hidden.
    bool IsNetLocked() const;

    void SelectArcChain(CPNObject* bendPoint);
    void DeselectAll();
    void SetObjectsInBox(int state, int x1, int y1, int x2, int y2);
    // The object under the current net's cursor, for the properties pane.
    CPNObject* GetCurrentObject() const;
    void SetSelectedArcWeight(int weight);

    // The connection check (command 32772): refuses arcs between objects of one kind and turns a
    // repeated arc into a heavier one. It applies only when it was switched on over a net
    // without arcs.
    void ToggleConnectionCheck();
    bool CanToggleConnectionCheck() const;
    bool GetConnectionCheck() const { return m_checkRequested; }
    bool IsConnectionCheckActive() const { return m_checkRequested && m_checkActive; }
    // A loaded document sets both flags from its stored byte; a check-locked test keeps them off.
    void SetConnectionCheck(bool on);
    void MarkSolutionCopy();

    // What the renderer draws: the stroke, blue while drawn and white once evaluated.
    const StrokeBuffer& Stroke() const { return m_stroke; }
    bool IsStrokeHidden() const { return m_strokeHidden; }
    bool IsGesturePending() const { return m_timerPending; }
    bool IsFiring() const { return m_firing; }
    bool IsDragging() const { return m_dragging; }
    CPNObject* GetSelectedObject() const { return Live(m_selected); }

private:
    CPNQuestion* CurrentQuestion() const;
    CPNPetriNet* ShownNet() const;
    // Nothing reaches the net while the grading or results page is on, or without a test.
    bool PageBlocked() const;
    bool TestClosed() const;
    // The reference when its object is still in the current net, null otherwise.
    CPNObject* Live(CPNObject* object) const;
    void DropDeletedReferences(const CPNPetriNet& net);

    // True when the question page consumed the release as the end of a pair connection.
    bool ReleaseOnPage(CPNQuestion* question, int x, int y);
    // False when the release was refused and handled to the end.
    bool ReleaseOnObject(CPNPetriNet& net, int x, int y);
    void SelectionClick(CPNPetriNet& net, CPNObject& object, int x, int y);
    // False when the connection check refused the arc.
    bool ArcStroke(CPNPetriNet& net, CPNObject& released);
    void EvaluateGesture(CPNPetriNet& net, int gesture);
    void DeleteUnderCross(CPNPetriNet& net);
    void StartDrag(CPNObject& object, int x, int y);

    EditorHost& m_host;
    Prompt& m_prompt;
    CPNTest* m_test = nullptr;

    StrokeBuffer m_stroke;
    bool m_timerPending = false;
    bool m_captured = false;
    bool m_buttonDown = false;
    bool m_pressedOnObject = false;
    bool m_dragging = false;
    int m_dragDx = 0;
    int m_dragDy = 0;
    CPNObject* m_grabbed = nullptr;
    CPNObject* m_pressed = nullptr;
    int m_pressedId = 0;
    int m_pressedType = 0;
    CPNObject* m_selected = nullptr;
    bool m_idle = false;
    bool m_pageLoaded = false;
    bool m_strokeHidden = false;
    bool m_checkRequested = false;
    bool m_checkActive = false;
    bool m_firing = false;
};
