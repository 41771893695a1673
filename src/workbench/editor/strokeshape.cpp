#include "strokeshape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Enough even steps to follow a circle's curve, few enough that a pixel of sensor noise does not
// turn into sharp corners.
constexpr int kSteps = 48;
constexpr double kShortestStroke = 4;

ShapePoint ToShape(StrokePoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

double Distance(ShapePoint a, ShapePoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// kSteps + 1 points at even distances along the path, from its first point to its last.
std::vector<ShapePoint> Resample(std::span<const StrokePoint> stroke, double length)
{
    const double step = length / kSteps;
    std::vector<ShapePoint> even{ToShape(stroke.front())};
    ShapePoint from = even.front();
    double walked = 0; // since the last even point
    std::size_t i = 1;
    while (i < stroke.size() && even.size() < kSteps) {
        const ShapePoint to = ToShape(stroke[i]);
        const double segment = Distance(from, to);
        if (segment > 0 && walked + segment >= step) {
            const double f = (step - walked) / segment;
            from = {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)};
            even.push_back(from);
            walked = 0;
        } else {
            walked += segment;
            from = to;
            ++i;
        }
    }
    even.push_back(ToShape(stroke.back()));
    return even;
}

double WrappedAngle(double radians)
{
    constexpr double pi = std::numbers::pi;
    while (radians > pi)
        radians -= 2 * pi;
    while (radians <= -pi)
        radians += 2 * pi;
    return radians;
}

// Turns of direction across the axis, each counted once the stroke has come back by `least`.
int CountSwings(const std::vector<double>& sides, double least)
{
    int swings = 0;
    int direction = 0; // +1 while the side grows, -1 while it falls, 0 until it has moved by `least`
    double lo = sides.empty() ? 0 : sides.front();
    double hi = lo;
    double extreme = lo;
    for (double b : sides) {
        if (direction == 0) {
            lo = std::min(lo, b);
            hi = std::max(hi, b);
            if (hi - lo >= least) {
                direction = b == hi ? 1 : -1;
                extreme = b;
            }
        } else if (direction * (b - extreme) > 0) {
            extreme = b;
        } else if (direction * (extreme - b) >= least) {
            ++swings;
            direction = -direction;
            extreme = b;
        }
    }
    return swings;
}

} // namespace

double StrokeShape::AxisTilt() const
{
    return std::atan2(std::fabs(axis.y), std::fabs(axis.x)) * 180 / std::numbers::pi;
}

std::optional<StrokeShape> MeasureStroke(std::span<const StrokePoint> stroke)
{
    if (stroke.size() < 2)
        return std::nullopt;
    StrokeShape shape;
    for (std::size_t i = 1; i < stroke.size(); ++i)
        shape.length += Distance(ToShape(stroke[i - 1]), ToShape(stroke[i]));
    if (!(shape.length >= kShortestStroke))
        return std::nullopt;
    shape.first = ToShape(stroke.front());
    shape.last = ToShape(stroke.back());
    shape.gap = Distance(shape.first, shape.last);

    const std::vector<ShapePoint> even = Resample(stroke, shape.length);
    const double count = static_cast<double>(even.size());
    for (const ShapePoint& p : even) {
        shape.centre.x += p.x / count;
        shape.centre.y += p.y / count;
    }
    double xx = 0, xy = 0, yy = 0;
    for (const ShapePoint& p : even) {
        const double dx = p.x - shape.centre.x, dy = p.y - shape.centre.y;
        xx += dx * dx / count;
        xy += dx * dy / count;
        yy += dy * dy / count;
    }
    // The eigenvalues of the spread, largest first, and the direction of the largest.
    const double mean = (xx + yy) / 2;
    const double root = std::sqrt(std::max(0.0, (xx - yy) * (xx - yy) / 4 + xy * xy));
    const double major = mean + root;
    const double minor = std::max(0.0, mean - root);
    const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
    shape.axis = {std::cos(angle), std::sin(angle)};
    shape.thinness = major > 0 ? std::sqrt(minor / major) : 0;
    shape.spreadAcross = std::sqrt(minor);

    double alongLo = 0, alongHi = 0, acrossLo = 0, acrossHi = 0;
    double forward = 0, backward = 0, turned = 0, previousAngle = 0;
    std::vector<double> radii, sides;
    radii.reserve(even.size());
    const ShapePoint across{-shape.axis.y, shape.axis.x};
    const double run =
        (shape.last.x - shape.first.x) * shape.axis.x + (shape.last.y - shape.first.y) * shape.axis.y;
    const double runSign = run < 0 ? -1 : 1;
    for (std::size_t i = 0; i < even.size(); ++i) {
        const double dx = even[i].x - shape.centre.x, dy = even[i].y - shape.centre.y;
        const double a = dx * shape.axis.x + dy * shape.axis.y;
        const double b = dx * across.x + dy * across.y;
        alongLo = std::min(alongLo, a);
        alongHi = std::max(alongHi, a);
        acrossLo = std::min(acrossLo, b);
        acrossHi = std::max(acrossHi, b);
        const double pointAngle = std::atan2(dy, dx);
        if (i > 0) {
            const double pa = (even[i - 1].x - shape.centre.x) * shape.axis.x +
                              (even[i - 1].y - shape.centre.y) * shape.axis.y;
            const double step = (a - pa) * runSign;
            (step >= 0 ? forward : backward) += std::fabs(step);
            turned += WrappedAngle(pointAngle - previousAngle);
        }
        previousAngle = pointAngle;
        sides.push_back(b);
        if (minor > 0)
            radii.push_back(std::hypot(a / std::sqrt(major), b / std::sqrt(minor)));
    }
    shape.extent = alongHi - alongLo;
    shape.axisFrom = {shape.centre.x + alongLo * shape.axis.x, shape.centre.y + alongLo * shape.axis.y};
    shape.axisTo = {shape.centre.x + alongHi * shape.axis.x, shape.centre.y + alongHi * shape.axis.y};
    shape.swings = CountSwings(sides, std::max(6.0, 0.1 * shape.extent));
    shape.width = acrossHi - acrossLo;
    shape.backtrack = forward + backward > 0 ? backward / (forward + backward) : 0;
    shape.winding = turned / (2 * std::numbers::pi);

    if (radii.empty()) {
        shape.radiusSpread = 1;
    } else {
        double sum = 0, squares = 0;
        for (double r : radii) {
            sum += r;
            squares += r * r;
        }
        const double n = static_cast<double>(radii.size());
        const double meanRadius = sum / n;
        shape.radiusSpread = std::sqrt(std::max(0.0, squares / n - meanRadius * meanRadius)) / meanRadius;
    }
    return shape;
}

std::vector<std::span<const StrokePoint>> SplitStrokes(std::span<const StrokePoint> points, int n)
{
    std::vector<std::span<const StrokePoint>> strokes;
    if (n < 0 || static_cast<std::size_t>(n) >= points.size())
        return strokes;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(n) + 1; ++i) {
        const bool end = i == static_cast<std::size_t>(n) + 1 || points[i] == kStrokeSeparator ||
                         points[i] == kStrokeUnused;
        if (!end)
            continue;
        if (i > begin)
            strokes.push_back(points.subspan(begin, i - begin));
        begin = i + 1;
    }
    return strokes;
}
