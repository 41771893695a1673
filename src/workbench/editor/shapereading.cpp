#include "shapereading.h"

#include "gesture.h"
#include "strokeshape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Below this tilt from the page's horizontal a straight stroke is a transition on its side.
constexpr double kLevelTilt = 13;

// Once round, give or take a sixth, ending near where it began, round or oval, with a radius
// that wobbles but does not wind in like a spiral or swing through a centre like a figure eight.
bool IsRound(const StrokeShape& s)
{
    const double turns = std::fabs(s.winding);
    return turns >= 0.75 && turns <= 1.4 && s.gap <= 0.3 * s.length && s.thinness >= 0.3 &&
           s.radiusSpread <= 0.27;
}

// Plainly not once round: too little or too much winding, or a radius all over the place.
bool IsNotRound(const StrokeShape& s)
{
    const double turns = std::fabs(s.winding);
    return turns < 0.7 || turns > 1.5 || s.radiusSpread > 0.38;
}

// Close to its axis (a short stroke may stray by the hand's pixel or two), at most one swing
// from side to side, and hardly ever going back along the axis.
bool IsStraight(const StrokeShape& s)
{
    return s.extent >= 15 && s.spreadAcross <= std::max(0.04 * s.extent, 2.5) && s.swings <= 1 &&
           s.backtrack <= 0.15;
}

// Ink that goes to and fro over an area, saws from side to side or winds round and round.
bool IsScribble(const StrokeShape& s)
{
    return (s.swings >= 3 && s.spreadAcross > std::max(0.025 * s.extent, 3.0)) ||
           (s.thinness > 0.25 && s.backtrack > 0.25) || std::fabs(s.winding) > 1.5;
}

int LineGesture(const StrokeShape& s)
{
    return s.AxisTilt() < kLevelTilt ? GESTURE_HORIZONTAL : GESTURE_VERTICAL;
}

// A straight stroke's reading, where the classic rule read it the other way round only when its
// tilt is on the other side even allowing for the stroke's wander across its axis: a short
// stroke's tilt is uncertain by a few degrees.
int LineGesture(const StrokeShape& s, int classic)
{
    const double doubt = std::atan2(2 * s.spreadAcross, s.extent) * 180 / std::numbers::pi;
    if (classic == GESTURE_HORIZONTAL && s.AxisTilt() - doubt < kLevelTilt)
        return GESTURE_HORIZONTAL;
    if (classic == GESTURE_VERTICAL && s.AxisTilt() + doubt >= kLevelTilt)
        return GESTURE_VERTICAL;
    return LineGesture(s);
}

int ReviewStroke(const StrokeShape& s, int classic)
{
    if (classic == GESTURE_CIRCLE) {
        if (IsStraight(s))
            return LineGesture(s);
        return IsNotRound(s) ? GESTURE_NONE : GESTURE_CIRCLE;
    }
    if (IsRound(s))
        return GESTURE_CIRCLE;
    if (IsStraight(s))
        return LineGesture(s, classic);
    if (classic != GESTURE_NONE && IsScribble(s))
        return GESTURE_NONE;
    return classic;
}

// A quick stroke has so few samples that one of them is a good share of its ink: a hook where the
// hand stops, or a tick where the button went down, bends it out of straight. Such a stroke is
// the line it was meant to be when it is straight without its first or last sample.
constexpr std::size_t kQuickStrokeSamples = 12;
constexpr std::size_t kQuickStrokeKept = 5;

std::optional<StrokeShape> StraightWithoutEnds(std::span<const StrokePoint> stroke)
{
    if (stroke.size() > kQuickStrokeSamples || stroke.size() < kQuickStrokeKept + 2)
        return std::nullopt;
    const std::span<const StrokePoint> trims[] = {stroke.first(stroke.size() - 1), stroke.subspan(1),
                                                  stroke.subspan(1, stroke.size() - 2)};
    for (const auto& trimmed : trims) {
        const std::optional<StrokeShape> shape = MeasureStroke(trimmed);
        if (shape && IsStraight(*shape))
            return shape;
    }
    return std::nullopt;
}

// Fairly straight, as a hand draws a stroke of a cross quickly.
bool IsCrossStroke(const StrokeShape& s)
{
    return s.extent >= 12 && s.spreadAcross <= std::max(0.07 * s.extent, 2.5) && s.swings <= 1 &&
           s.backtrack <= 0.15;
}

// Where the strokes' segments along their axes cut each other, as fractions of each segment;
// nothing when they are closer to parallel than 25 degrees.
struct Cut
{
    double first;
    double second;
};

std::optional<Cut> ChordsCut(const StrokeShape& a, const StrokeShape& b)
{
    const ShapePoint d1{a.axisTo.x - a.axisFrom.x, a.axisTo.y - a.axisFrom.y};
    const ShapePoint d2{b.axisTo.x - b.axisFrom.x, b.axisTo.y - b.axisFrom.y};
    const double cross = d1.x * d2.y - d1.y * d2.x;
    const double norms = std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y);
    if (!(norms > 0) || std::fabs(cross) < norms * std::sin(25 * std::numbers::pi / 180))
        return std::nullopt;
    const ShapePoint w{b.axisFrom.x - a.axisFrom.x, b.axisFrom.y - a.axisFrom.y};
    return Cut{(w.x * d2.y - w.y * d2.x) / cross, (w.x * d1.y - w.y * d1.x) / cross};
}

// How far the cut lies from the nearer end of the stroke's segment, in pixels; negative beyond it.
double ArmLength(double f, const StrokeShape& s)
{
    return std::min(f, 1 - f) * s.extent;
}

// A cross's strokes cut each other well inside: a sixth of each segment, and eight pixels, away
// from its ends.
bool CutsInside(double f, const StrokeShape& s)
{
    return ArmLength(f, s) >= std::max(0.15 * s.extent, 8.0);
}

// One stroke only reaches the other: the cut is within a tenth of its segment, or five pixels, of
// an end or beyond it. Between this and a cut well inside the classic reading stands.
bool CutsAtEnd(double f, const StrokeShape& s)
{
    return ArmLength(f, s) < std::max(0.1 * s.extent, 5.0);
}

double DistanceFromAxis(ShapePoint p, const StrokeShape& s)
{
    return std::fabs((p.x - s.centre.x) * s.axis.y - (p.y - s.centre.y) * s.axis.x);
}

// Two strokes along one line, as when a line is drawn in two goes.
bool OnOneLine(const StrokeShape& a, const StrokeShape& b)
{
    const double reach = std::max(10.0, 0.1 * std::max(a.extent, b.extent));
    return DistanceFromAxis(b.axisFrom, a) <= reach && DistanceFromAxis(b.axisTo, a) <= reach &&
           DistanceFromAxis(a.axisFrom, b) <= reach && DistanceFromAxis(a.axisTo, b) <= reach;
}

int ReviewTwoStrokes(const StrokeShape& a, const StrokeShape& b, int classic)
{
    if (!IsCrossStroke(a) || !IsCrossStroke(b))
        return classic;
    const std::optional<Cut> cut = ChordsCut(a, b);
    const bool inside = cut && CutsInside(cut->first, a) && CutsInside(cut->second, b);
    if (inside)
        return classic == GESTURE_NONE || classic == GESTURE_VERTICAL ? GESTURE_CROSS : classic;
    // Two straight strokes that meet only where one ends (an arrowhead, a corner, a T) make no
    // cross, and two that do not run along one line make no transition.
    if (classic == GESTURE_CROSS && cut && (CutsAtEnd(cut->first, a) || CutsAtEnd(cut->second, b)))
        return GESTURE_NONE;
    if (classic == GESTURE_VERTICAL && !OnOneLine(a, b))
        return GESTURE_NONE;
    return classic;
}

} // namespace

int ReviewGesture(std::span<const StrokePoint> points, int n, int classic)
{
    const auto strokes = SplitStrokes(points, n);
    if (strokes.size() == 1) {
        const auto shape = MeasureStroke(strokes[0]);
        if (!shape)
            return classic;
        // A line, or a circle that plainly is none, may be a quick line bent at an end.
        const bool lineRead = classic == GESTURE_HORIZONTAL || classic == GESTURE_VERTICAL;
        const bool falseRound = classic == GESTURE_CIRCLE && IsNotRound(*shape);
        if ((lineRead && !IsRound(*shape)) || falseRound) {
            const auto trimmed = IsStraight(*shape) ? std::nullopt : StraightWithoutEnds(strokes[0]);
            if (trimmed)
                return lineRead ? LineGesture(*trimmed, classic) : LineGesture(*trimmed);
        }
        return ReviewStroke(*shape, classic);
    }
    if (strokes.size() == 2) {
        const auto a = MeasureStroke(strokes[0]);
        const auto b = MeasureStroke(strokes[1]);
        return a && b ? ReviewTwoStrokes(*a, *b, classic) : classic;
    }
    return classic;
}
