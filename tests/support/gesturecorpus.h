#pragma once

// A seeded corpus of labelled, human-like gestures as the net editor records them: circles and
// ellipses, upright, slanted and level lines, crosses, arcs from a place to a transition,
// scribbles that must stay unrecognised, and short lines flicked quickly. The same seed gives the
// same corpus on every platform, so the recogniser tests and the gesture benchmark read the same
// strokes.
//
// What a hand does is modelled rather than measured: a mouse or touchpad reports a move every
// 8 to 16 ms, a stroke speeds up and slows down, the hand wobbles slowly and the sensor adds a
// pixel of noise; a move is reported only when the pointer lands on another pixel.

#include "workbench/editor/strokebuffer.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum class GestureClass
{
    Circle,
    Ellipse,
    UprightLine,
    SlantedLine,
    LevelLine,
    Cross,
    Arc,
    Scribble,
    // About 30 pixels in seven or eight moves, at any angle; read as a level or another line by
    // its tilt.
    QuickLine,
};

inline constexpr GestureClass kGestureClasses[] = {
    GestureClass::Circle,      GestureClass::Ellipse,   GestureClass::UprightLine,
    GestureClass::SlantedLine, GestureClass::LevelLine, GestureClass::Cross,
    GestureClass::Arc,         GestureClass::Scribble,  GestureClass::QuickLine,
};

// An arc is drawn from a place to a transition; the editor makes it from the press on the place
// and never asks the recogniser, so it has no expected gesture.
inline constexpr int kNoGestureExpected = -1;

struct GestureSample
{
    GestureClass kind;
    // Points 0..n of the editor's buffer: strokes parted by the separator, n = size() - 1.
    std::vector<StrokePoint> points;
    // The GestureKind code a right reading gives, or kNoGestureExpected.
    int expected;
    // What was meant to be drawn, for reports: the class, or the kind of scribble.
    std::string_view variant;
};

std::string_view GestureClassName(GestureClass kind);
// The GestureKind code a right reading of the class gives (kNoGestureExpected for arcs); a quick
// line's reading depends on its tilt and comes with the sample.
int ExpectedGesture(GestureClass kind);

// perClass samples of every class, in class order, from the given seed.
std::vector<GestureSample> MakeGestureCorpus(std::uint32_t seed, int perClass);
