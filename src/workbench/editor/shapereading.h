#pragma once

// The second look at a gesture: what its shape says (closed and round, straight and which way,
// two straight strokes crossing) decides where the classic reading found nothing or misread a
// stroke whose shape leaves no doubt. Every other classic reading stands.

#include "strokebuffer.h"

#include <span>

// The reading of points[0..n], given the classic rule's reading of them; GestureKind codes.
int ReviewGesture(std::span<const StrokePoint> points, int n, int classic);
