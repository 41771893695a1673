#pragma once

// Synthetic strokes in page coordinates for the recogniser and editor tests.

#include "workbench/editor/strokebuffer.h"

#include <cmath>
#include <numbers>
#include <vector>

using Stroke = std::vector<StrokePoint>;

// n + 1 points from (x0, y0) to (x1, y1), evenly spaced and rounded.
inline Stroke LineStroke(int x0, int y0, int x1, int y1, int n)
{
    Stroke points;
    for (int i = 0; i <= n; ++i) {
        const double f = static_cast<double>(i) / n;
        points.push_back({static_cast<int>(std::lround(x0 + f * (x1 - x0))),
                          static_cast<int>(std::lround(y0 + f * (y1 - y0)))});
    }
    return points;
}

// n + 1 points once around an ellipse, from its top, first to the left and down (as a hand
// draws it counter-clockwise on the page), ending at the top again.
inline Stroke EllipseStroke(int cx, int cy, int rx, int ry, int n)
{
    Stroke points;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.push_back({static_cast<int>(std::lround(cx - rx * std::sin(a))),
                          static_cast<int>(std::lround(cy - ry * std::cos(a)))});
    }
    return points;
}

inline Stroke CircleStroke(int cx, int cy, int r, int n)
{
    return EllipseStroke(cx, cy, r, r, n);
}

// Two strokes of one gesture, parted by the separator.
inline Stroke TwoStrokes(const Stroke& first, const Stroke& second)
{
    Stroke points = first;
    points.push_back(kStrokeSeparator);
    points.insert(points.end(), second.begin(), second.end());
    return points;
}

// The stroke through its centre at the given angle in degrees from the x axis, 2 * half long.
inline Stroke StrokeAtAngle(int cx, int cy, double degrees, int half, int n)
{
    const double a = degrees * std::numbers::pi / 180;
    const int dx = static_cast<int>(std::lround(half * std::cos(a)));
    const int dy = static_cast<int>(std::lround(half * std::sin(a)));
    return LineStroke(cx - dx, cy - dy, cx + dx, cy + dy, n);
}

// n + 1 points along a circle from `fromDegrees` (0 is to the right, 90 down the page) through
// `sweepDegrees`, negative for the other way round.
inline Stroke ArcStroke(int cx, int cy, int r, double fromDegrees, double sweepDegrees, int n)
{
    Stroke points;
    for (int i = 0; i <= n; ++i) {
        const double a = (fromDegrees + sweepDegrees * i / n) * std::numbers::pi / 180;
        points.push_back({static_cast<int>(std::lround(cx + r * std::cos(a))),
                          static_cast<int>(std::lround(cy + r * std::sin(a)))});
    }
    return points;
}
