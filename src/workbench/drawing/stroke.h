#pragma once

// A point of a gesture on the page, and the two markers a recorded gesture holds: the separator
// between two strokes and the entry that was never recorded. The net editor records gestures and
// the renderer draws them, so both read these.

#include "canvas.h"

// The renderer draws a gesture as it is recorded, so its points are page points.
using StrokePoint = PagePoint;

// An entry that was never recorded.
inline constexpr StrokePoint kStrokeUnused{-32768, -32768};
// Separates two strokes of one gesture.
inline constexpr StrokePoint kStrokeSeparator{-1, -1};
