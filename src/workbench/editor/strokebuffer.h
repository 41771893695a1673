#pragma once

// The points of the gesture being drawn, in page coordinates. A gesture may hold several strokes
// parted by a separator point; entries past the last index are unused.

#include "workbench/drawing/stroke.h"

#include <array>
#include <span>

class StrokeBuffer
{
public:
    static constexpr int kCapacity = 1000;

    StrokeBuffer() { Clear(); }

    // Last index 0, every entry unused.
    void Clear()
    {
        m_points.fill(kStrokeUnused);
        m_last = 0;
    }

    // The index of the last recorded point.
    int Last() const { return m_last; }
    const StrokePoint& operator[](int i) const { return m_points[static_cast<std::size_t>(i)]; }
    // The whole buffer, unused entries included, as the recogniser and the renderer read it.
    std::span<const StrokePoint, kCapacity> Points() const { return m_points; }

    void SetFirst(StrokePoint p) { m_points[0] = p; }
    // Appends after the last point; false when the buffer is full.
    bool Append(StrokePoint p)
    {
        if (m_last + 1 >= kCapacity)
            return false;
        m_points[static_cast<std::size_t>(++m_last)] = p;
        return true;
    }
    // The release point takes the place of the last recorded point when that one is in use.
    bool ReplaceLast(StrokePoint p)
    {
        StrokePoint& last = m_points[static_cast<std::size_t>(m_last)];
        if (last.x == kStrokeUnused.x || last.y == kStrokeUnused.y)
            return false;
        last = p;
        return true;
    }

private:
    std::array<StrokePoint, kCapacity> m_points;
    int m_last = 0;
};
