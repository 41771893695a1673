#pragma once

// What the page widget hands on and what it offers back. The widget only translates mouse events
// into page points and owns the gesture timer; the page logic (the net editor, the question
// pages) sits behind PageController and reaches the widget through PageHost.

#include "pagerenderer.h"

class CPNTest;

class PageHost
{
public:
    virtual ~PageHost() = default;
    virtual void Redraw() = 0;
    // One expiry of the gesture timer follows after the delay unless it is stopped first; starting
    // it again replaces the pending expiry.
    virtual void StartGestureTimer(int milliseconds) = 0;
    virtual void StopGestureTimer() = 0;
    virtual bool IsGestureTimerPending() const = 0;
};

// The editor's connection check (command "Kontrola Spájania") as the view and the document use it.
class ConnectionCheckState
{
public:
    virtual ~ConnectionCheckState() = default;
    virtual bool IsRequested() const = 0;
    virtual bool IsActive() const = 0;
    // From a loaded document's byte; a check-locked test keeps it off.
    virtual void Load(bool on) = 0;
    // The command: refuses, with a message, to start over a net that already has arcs.
    virtual void Toggle() = 0;
    virtual void MarkSolutionCopy() = 0;
};

// The delay after the last stroke of a gesture before it is evaluated.
inline constexpr int GestureDelayMs = 450;

class PageController
{
public:
    virtual ~PageController() = default;
    virtual void LeftButtonDown(PagePoint p) = 0;
    virtual void MouseMove(PagePoint p) = 0;
    virtual void LeftButtonUp(PagePoint p) = 0;
    virtual void LeftDoubleClick(PagePoint p) = 0;
    virtual void GestureTimerExpired() = 0;
    // The gesture being drawn, for the renderer.
    virtual StrokeView Stroke() const = 0;
    // The test the view shows from now on (not owned; null for none): the gesture and every
    // reference into the previous test are dropped.
    virtual void SetTest(CPNTest* test) = 0;
    // The connection check, when the page logic keeps it; null leaves it with the view.
    virtual ConnectionCheckState* GetConnectionCheck() { return nullptr; }

    // The page work beyond the net: the layers it adds to a repaint, a question picked in the list,
    // a value typed into the properties pane, and the commands it carries out. CommandState is -1
    // for a command it does not know, else bit 0 enabled and bit 1 checked.
    virtual void Decorate(PageScene&) {}
    virtual void QuestionSelected() {}
    virtual void PropertiesEdited() {}
    // Every link of the selected arc chain gets the weight typed for its bend point.
    virtual void SetSelectedArcWeight(int) {}
    virtual bool RunCommand(int) { return false; }
    virtual int CommandState(int, bool /*questionCommands*/) const { return -1; }
};
