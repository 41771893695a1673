#pragma once

// Tells what a finished gesture drew: a circle (a new place), a vertical or slanted line (a new
// transition), a horizontal line (a transition on its side) or two crossing strokes (delete).

#include "strokebuffer.h"

#include <span>

enum GestureKind : int
{
    GESTURE_NONE = 0,
    GESTURE_CIRCLE = 1001,
    GESTURE_VERTICAL = 1002,
    GESTURE_CROSS = 1003,
    GESTURE_HORIZONTAL = 1004,
};

class CStrokeRecognizer
{
public:
    // Classifies points[0..n]; a point (-1, -1) parts two strokes. The thresholds, the single
    // precision slopes and the angle scaled by 180/3 are what users' drawing habits were tuned
    // against, so they stay exactly as they are. An n outside the points gives GESTURE_NONE.
    static int Recognize(std::span<const StrokePoint> points, int n);
};
