#include "pagezoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<int, 11> Ladder = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

int Floor(double value)
{
    return static_cast<int>(std::floor(value));
}

} // namespace

std::span<const int> PageZoom::Steps()
{
    return Ladder;
}

bool PageZoom::CanZoomIn() const
{
    return m_percent < Ladder.back();
}

bool PageZoom::CanZoomOut() const
{
    return m_percent > Ladder.front();
}

void PageZoom::SetPercent(int percent)
{
    const auto above = std::upper_bound(Ladder.begin(), Ladder.end(), percent);
    m_percent = above == Ladder.begin() ? Ladder.front() : *(above - 1);
}

void PageZoom::ZoomIn()
{
    const auto next = std::upper_bound(Ladder.begin(), Ladder.end(), m_percent);
    if (next != Ladder.end())
        m_percent = *next;
}

void PageZoom::ZoomOut()
{
    const auto at = std::lower_bound(Ladder.begin(), Ladder.end(), m_percent);
    if (at != Ladder.begin())
        m_percent = *(at - 1);
}

int PageZoom::ToPageLength(int clientLength) const
{
    return std::max(1, Floor(clientLength / Factor()));
}

PagePoint PageZoom::ToPage(PagePoint client, PagePoint offset) const
{
    return {Floor(client.x / Factor()) - offset.x, Floor(client.y / Factor()) - offset.y};
}

PagePoint PageZoom::ToClient(PagePoint page, PagePoint offset) const
{
    return {static_cast<int>(std::lround((page.x + offset.x) * Factor())),
            static_cast<int>(std::lround((page.y + offset.y) * Factor()))};
}

int PageZoom::FitPercent(int boxWidth, int boxHeight, int clientWidth, int clientHeight)
{
    const int roomX = clientWidth - 2 * FitMargin;
    const int roomY = clientHeight - 2 * FitMargin;
    for (auto step = Ladder.rbegin(); step != Ladder.rend(); ++step) {
        const double factor = *step / 100.0;
        if (boxWidth * factor <= roomX && boxHeight * factor <= roomY)
            return *step;
    }
    return Ladder.front();
}

void ResizeScroller(PageScroller& scroller, const PageZoom& zoom, int clientWidth, int clientHeight)
{
    scroller.Resize(zoom.ToPageLength(clientWidth), zoom.ToPageLength(clientHeight));
}

namespace {

// Scrolls so that the page point shows at the client point.
void ScrollTo(PageScroller& scroller, const PageZoom& zoom, PagePoint page, PagePoint client)
{
    scroller.Scroll(PageScroller::Axis::Horizontal, ScrollAction::Thumb,
                    page.x - Floor(client.x / zoom.Factor()));
    scroller.Scroll(PageScroller::Axis::Vertical, ScrollAction::Thumb,
                    page.y - Floor(client.y / zoom.Factor()));
}

} // namespace

void ZoomAround(PageZoom& zoom, PageScroller& scroller, int percent, PagePoint client, int clientWidth,
                int clientHeight)
{
    const PagePoint page = zoom.ToPage(client, scroller.Offset());
    zoom.SetPercent(percent);
    ResizeScroller(scroller, zoom, clientWidth, clientHeight);
    ScrollTo(scroller, zoom, page, client);
}

void ZoomToFit(PageZoom& zoom, PageScroller& scroller, PagePoint topLeft, PagePoint bottomRight,
               int clientWidth, int clientHeight)
{
    const int width = bottomRight.x - topLeft.x + 1;
    const int height = bottomRight.y - topLeft.y + 1;
    zoom.SetPercent(PageZoom::FitPercent(width, height, clientWidth, clientHeight));
    ResizeScroller(scroller, zoom, clientWidth, clientHeight);
    const PagePoint centre{topLeft.x + width / 2, topLeft.y + height / 2};
    ScrollTo(scroller, zoom, centre, {clientWidth / 2, clientHeight / 2});
}
