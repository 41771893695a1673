#include "pagescroller.h"

#include "pagerenderer.h"

#include <algorithm>

namespace {
constexpr int LineStep = 1;
constexpr int PageStep = 100;

// The farthest the page can be scrolled with this much of it in view.
int FarEdge(int extent)
{
    return std::max(0, PageSize - extent);
}
} // namespace

void PageScroller::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    // A client area wider than the page keeps the page at its left edge rather than pushing it
    // right, so the offset never turns positive.
    m_offsetX = -std::clamp(-m_offsetX, 0, FarEdge(width));
    m_offsetY = -std::clamp(-m_offsetY, 0, FarEdge(height));
}

void PageScroller::Scroll(Axis axis, ScrollAction action, int thumbPosition)
{
    const bool horizontal = axis == Axis::Horizontal;
    int& offset = horizontal ? m_offsetX : m_offsetY;
    const int extent = horizontal ? m_width : m_height;
    const int position = -offset;
    int wanted = position;
    switch (action) {
    case ScrollAction::LineBack:
        wanted = position - LineStep;
        break;
    case ScrollAction::LineForward:
        wanted = position + LineStep;
        break;
    case ScrollAction::PageBack:
        wanted = position - PageStep;
        break;
    case ScrollAction::PageForward:
        wanted = position + PageStep;
        break;
    case ScrollAction::Thumb:
        wanted = thumbPosition;
        break;
    }
    offset = -std::clamp(wanted, 0, FarEdge(extent));
}

ScrollBarState PageScroller::Bar(Axis axis) const
{
    const bool horizontal = axis == Axis::Horizontal;
    const int extent = horizontal ? m_width : m_height;
    if (extent >= PageSize)
        return {};
    return {true, FarEdge(extent), extent, -(horizontal ? m_offsetX : m_offsetY)};
}
