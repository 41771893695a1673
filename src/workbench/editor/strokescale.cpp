#include "strokescale.h"

#include <cmath>

namespace {

StrokePoint Scaled(StrokePoint p, double zoom)
{
    if (p == kStrokeSeparator || p == kStrokeUnused)
        return p;
    const StrokePoint seen{static_cast<int>(std::lround(p.x * zoom)),
                           static_cast<int>(std::lround(p.y * zoom))};
    // A point scaled onto a marker would part or end the gesture; one unit off reads the same.
    if (seen == kStrokeSeparator || seen == kStrokeUnused)
        return {seen.x - 1, seen.y};
    return seen;
}

} // namespace

StrokeBuffer StrokeAsSeen(const StrokeBuffer& stroke, double zoom)
{
    StrokeBuffer seen;
    seen.SetFirst(Scaled(stroke[0], zoom));
    for (int i = 1; i <= stroke.Last(); ++i)
        seen.Append(Scaled(stroke[i], zoom));
    return seen;
}
