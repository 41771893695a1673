#include "gesture.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <set>

namespace {

enum class Direction
{
    None,
    SouthWest,
    NorthWest,
    NorthEast,
    SouthEast
};

struct Line
{
    float a = 0; // slope
    float b = 0; // intercept
};

// The line y = a x + b through A and B, computed the way the drawing habits were tuned on: a
// vertical line or one through x = 0 divides by zero and yields non-finite values, which then
// fail every comparison made with them.
Line LineThrough(StrokePoint A, StrokePoint B)
{
    const float t = static_cast<float>(B.x) / static_cast<float>(A.x);
    const float b = (static_cast<float>(B.y) - t * static_cast<float>(A.y)) / (1.0f - t);
    const float a = (static_cast<float>(A.y) - b) / static_cast<float>(A.x);
    return {a, b};
}

Direction QuarterDirection(std::span<const StrokePoint> P, int from, int to)
{
    int left = 0, right = 0, down = 0, up = 0;
    for (int i = from; i < to; ++i) {
        const StrokePoint& p = P[static_cast<std::size_t>(i)];
        const StrokePoint& q = P[static_cast<std::size_t>(i + 1)];
        left += q.x < p.x;
        right += q.x > p.x;
        down += q.y > p.y;
        up += q.y < p.y;
    }
    if (left > right && down > up)
        return Direction::SouthWest;
    if (left > right && up > down)
        return Direction::NorthWest;
    if (right > left && up > down)
        return Direction::NorthEast;
    if (right > left && down > up)
        return Direction::SouthEast;
    return Direction::None;
}

int DistinctDirections(std::span<const StrokePoint> P, int n)
{
    const int bounds[] = {0, n / 4, n / 2, 3 * n / 4, n};
    std::set<Direction> found;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Direction d = QuarterDirection(P, bounds[quarter], bounds[quarter + 1]);
        if (d != Direction::None)
            found.insert(d);
    }
    return static_cast<int>(found.size());
}

bool Between(float v, int end1, int end2)
{
    const auto lo = static_cast<float>(end1 < end2 ? end1 : end2);
    const auto hi = static_cast<float>(end1 < end2 ? end2 : end1);
    return lo <= v && v <= hi;
}

// The two strokes cross when the lines through their ends meet inside both strokes at an angle
// wide enough. Only the first separator counts.
bool IsCross(std::span<const StrokePoint> P, int n)
{
    int k = -1;
    for (int i = 0; i <= n; ++i) {
        if (P[static_cast<std::size_t>(i)] == kStrokeSeparator) {
            k = i;
            break;
        }
    }
    if (k < 0)
        return false;

    const int indices[] = {0, k - 1, k + 1, n - 1, k / 15, 14 * k / 15, k + n / 15, 14 * n / 15};
    // A separator at the very start or end, or a range that runs past the buffer, leaves one of
    // the strokes without the points the test needs.
    for (int i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= P.size())
            return false;
    }
    auto at = [&](int i) { return P[static_cast<std::size_t>(i)]; };

    const Line l1 = LineThrough(at(0), at(k - 1));
    const Line l2 = LineThrough(at(k + 1), at(n - 1));
    const float u = l2.a / l1.a;
    const float Y = (l2.b - u * l1.b) / (1.0f - u);
    const float X = (Y - l1.b) / l1.a;

    const StrokePoint s1 = at(k / 15), e1 = at(14 * k / 15);
    const StrokePoint s2 = at(k + n / 15), e2 = at(14 * n / 15);
    const bool inside1 = Between(X, s1.x, e1.x) && Between(Y, s1.y, e1.y);
    const bool inside2 = Between(X, s2.x, e2.x) && Between(Y, s2.y, e2.y);
    if (!inside1 || !inside2)
        return false;

    const float cosine =
        std::fabs(1.0f + l1.a * l2.a) / (std::sqrt(1.0f + l1.a * l1.a) * std::sqrt(1.0f + l2.a * l2.a));
    // Scaled by 180/3 rather than 180/pi: 20 means about 19.1 degrees, and 160 is never reached.
    const float theta = std::acos(cosine) * 180.0f / 3.0f;
    return 20.0f < theta && theta < 160.0f;
}

} // namespace

int CStrokeRecognizer::Recognize(std::span<const StrokePoint> P, int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= P.size())
        return GESTURE_NONE;
    auto at = [&](int i) { return P[static_cast<std::size_t>(i)]; };

    bool multi = false;
    for (int i = 0; i < n; ++i)
        multi = multi || at(i).x == -1;
    const int d = multi ? 0 : DistinctDirections(P, n);

    int result = GESTURE_NONE;
    bool decided = false;
    int c = 0;
    const int rangeBegin = n / 15;
    const int rangeEnd = 14 * n / 15;
    const StrokePoint first = at(0);

    if (d >= 3) {
        result = GESTURE_CIRCLE;
    } else if (!multi) {
        for (int k = rangeBegin; k < rangeEnd; ++k)
            c += first.x - 9 < at(k).x && at(k).x < first.x + 9;
        if (c > 3 * n / 5) {
            result = GESTURE_VERTICAL;
            decided = true;
        }
    }

    // The count of the vertical test carries over on purpose: a stroke that nearly passed it
    // needs fewer level points to count as horizontal.
    if (!multi && !decided) {
        for (int k = rangeBegin; k < rangeEnd; ++k)
            c += first.y - 9 < at(k).y && at(k).y < first.y + 9;
        if (c > 3 * n / 5) {
            result = GESTURE_HORIZONTAL;
            decided = true;
        }
    }

    if (!decided && IsCross(P, n)) {
        result = GESTURE_CROSS;
        decided = true;
    }

    if (!decided) {
        const Line line = LineThrough(at(n / 15), at(14 * n / 15));
        int near = 0;
        for (int k = 1; k < n - 1; ++k) {
            const float y = line.a * static_cast<float>(at(k).x) + line.b;
            near += static_cast<float>(at(k).y - 10) < y && y < static_cast<float>(at(k).y + 10);
        }
        if (near > 3.0 * n / 5.5)
            result = GESTURE_VERTICAL;
    }
    return result;
}
