#pragma once

// How large the view draws the page: a zoom on a ladder of steps, the mapping between the view's
// client points and page points at that zoom and scroll offset, and the zoom and scroll that show
// a box of the page whole. The zoom is the view's alone: the page, printing and pictures stay in
// page units.

#include "pagescroller.h"

#include <span>

class PageZoom
{
public:
    // The steps in percent, smallest first; 100 draws one page unit on one pixel.
    static std::span<const int> Steps();

    int Percent() const { return m_percent; }
    double Factor() const { return m_percent / 100.0; }
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    // The step at or below the percent, or the smallest step.
    void SetPercent(int percent);
    // The next step up or down; nothing at the end of the ladder.
    void ZoomIn();
    void ZoomOut();

    // How many page units a client extent shows.
    int ToPageLength(int clientLength) const;
    // client = (page + offset) * zoom, with the scroller's offset in page units. A client point
    // goes to the page unit it lies in.
    PagePoint ToPage(PagePoint client, PagePoint offset) const;
    PagePoint ToClient(PagePoint page, PagePoint offset) const;

    // The largest step at which a box of this size, with a margin of FitMargin pixels round it,
    // fits a client area of that size; the smallest step when none does.
    static int FitPercent(int boxWidth, int boxHeight, int clientWidth, int clientHeight);

    static constexpr int FitMargin = 20;

private:
    int m_percent = 100;
};

// The scroller takes the client size in page units at the zoom.
void ResizeScroller(PageScroller& scroller, const PageZoom& zoom, int clientWidth, int clientHeight);

// Zooms to the percent and scrolls so that the page point under the client point stays under it
// (as far as the page's edges allow).
void ZoomAround(PageZoom& zoom, PageScroller& scroller, int percent, PagePoint client, int clientWidth,
                int clientHeight);

// Zooms and scrolls so that the box of the page (corners included) is shown whole and centred.
void ZoomToFit(PageZoom& zoom, PageScroller& scroller, PagePoint topLeft, PagePoint bottomRight,
               int clientWidth, int clientHeight);
