#pragma once

// What the page widget hands on and what it offers back. The widget only translates mouse events
// into page points and owns the gesture timer; the page logic (the net editor, the question
// pages) sits behind PageController and reaches the widget through PageHost.

#include "pagerenderer.h"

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
    // A new test is shown: drop the gesture and any reference into the old test.
    virtual void Reset() = 0;
};

// The delay after the last stroke of a gesture before it is evaluated.
inline constexpr int GestureDelayMs = 450;
