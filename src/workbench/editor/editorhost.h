#pragma once

// What the net editor needs from the view and the frame around it: the properties pane, the
// page, the 450 ms gesture timer, the question page that takes the clicks that miss the net, the
// view's modes and the simulation. The Qt view implements it; tests implement it with a recorder.

class CPNObject;
class CPNQuestion;
class CPNTransition;

class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // The frame's forwarding to the properties pane.
    virtual void ShowProperties(CPNObject& object) = 0;
    virtual void ClearProperties() = 0;

    virtual void Redraw() = 0;
    // One 450 ms single shot whose expiry calls CNetEditor::OnGestureTimer; starting it again
    // replaces a pending one.
    virtual void StartGestureTimer() = 0;
    virtual void StopGestureTimer() = 0;

    // The question page: a click or double click that does not touch the net, and the ends of a
    // drag that connects two items of a pairs question (a release it accepts is consumed).
    virtual void QuestionClick(CPNQuestion& question, int x, int y) = 0;
    virtual void QuestionDoubleClick(CPNQuestion& question, int x, int y) = 0;
    virtual void PairPress(CPNQuestion& question, int x, int y) = 0;
    virtual bool PairRelease(CPNQuestion& question, int x, int y) = 0;

    // The view's modes: edit mode (command 32792), the show-solution toggle, and whether the
    // grading or the results page covers the question page.
    virtual bool IsEditMode() const = 0;
    virtual bool IsShowSolution() const = 0;
    virtual bool IsResultPageShown() const = 0;

    // The token game: whether it is on, firing a clicked transition, rebuilding its state after
    // the net changed, and switching it off.
    virtual bool IsSimulationOn() const = 0;
    virtual void FireClicked(CPNTransition& transition) = 0;
    virtual void RebuildSimulation() = 0;
    virtual void StopSimulation() = 0;
};
