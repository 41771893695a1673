#include "workbench/drawing/pagezoom.h"

#include <gtest/gtest.h>

namespace {

using Axis = PageScroller::Axis;

TEST(PageZoom, StepsUpAndDownTheLadderAndStopsAtItsEnds)
{
    const struct
    {
        int from;
        int in;
        int out;
    } rows[] = {
        {100, 125, 75},
        {25, 33, 25},
        {400, 400, 300},
        {150, 200, 125},
        // A percent between two steps is taken down to the lower one first.
        {110, 125, 75},
        {10, 33, 25},
        {1000, 400, 300},
    };
    for (const auto& row : rows) {
        PageZoom zoom;
        zoom.SetPercent(row.from);
        PageZoom in = zoom;
        in.ZoomIn();
        PageZoom out = zoom;
        out.ZoomOut();
        EXPECT_EQ(in.Percent(), row.in) << row.from;
        EXPECT_EQ(out.Percent(), row.out) << row.from;
    }
    PageZoom zoom;
    EXPECT_EQ(zoom.Percent(), 100);
    zoom.SetPercent(400);
    EXPECT_FALSE(zoom.CanZoomIn());
    EXPECT_TRUE(zoom.CanZoomOut());
    zoom.SetPercent(25);
    EXPECT_TRUE(zoom.CanZoomIn());
    EXPECT_FALSE(zoom.CanZoomOut());
}

TEST(PageZoom, MapsClientAndPagePointsBothWays)
{
    const struct
    {
        int percent;
        PagePoint offset;
        PagePoint client;
        PagePoint page;
    } rows[] = {
        {100, {0, 0}, {30, 40}, {30, 40}},
        {200, {0, 0}, {30, 41}, {15, 20}},
        {200, {-100, -50}, {30, 40}, {115, 70}},
        {50, {-100, 0}, {30, 40}, {160, 80}},
        {25, {0, 0}, {10, 3}, {40, 12}},
        {400, {-1000, -2000}, {8, 12}, {1002, 2003}},
        // A point left of the view (the mouse held outside it) lies in the unit left of 0.
        {200, {0, 0}, {-1, 0}, {-1, 0}},
    };
    for (const auto& row : rows) {
        PageZoom zoom;
        zoom.SetPercent(row.percent);
        EXPECT_EQ(zoom.ToPage(row.client, row.offset), row.page) << row.percent;
        // Back to the client point the page unit begins at.
        const PagePoint back = zoom.ToClient(row.page, row.offset);
        EXPECT_EQ(zoom.ToPage(back, row.offset), row.page) << row.percent;
        EXPECT_LE(back.x, row.client.x);
        EXPECT_GT(back.x + zoom.Factor(), row.client.x);
    }
}

TEST(PageZoom, ScrollerShowsAsMuchPageAsTheZoomLets)
{
    PageScroller scroller;
    PageZoom zoom;
    zoom.SetPercent(200);
    ResizeScroller(scroller, zoom, 800, 600);
    EXPECT_EQ(scroller.ClientWidth(), 400);
    EXPECT_EQ(scroller.Bar(Axis::Horizontal).maximum, 2600);
    zoom.SetPercent(25);
    // 800 pixels show 3200 units: all of the page, no bar.
    ResizeScroller(scroller, zoom, 800, 600);
    EXPECT_FALSE(scroller.Bar(Axis::Horizontal).visible);
    EXPECT_EQ(scroller.Offset(), (PagePoint{0, 0}));
}

TEST(PageZoom, ZoomingAroundThePointerKeepsThePagePointUnderIt)
{
    PageScroller scroller;
    PageZoom zoom;
    ResizeScroller(scroller, zoom, 800, 600);
    scroller.Scroll(Axis::Horizontal, ScrollAction::Thumb, 500);
    scroller.Scroll(Axis::Vertical, ScrollAction::Thumb, 300);
    const PagePoint mouse{400, 300};
    const PagePoint page = zoom.ToPage(mouse, scroller.Offset());
    for (int percent : {200, 400, 50, 100}) {
        ZoomAround(zoom, scroller, percent, mouse, 800, 600);
        EXPECT_EQ(zoom.Percent(), percent);
        EXPECT_EQ(zoom.ToPage(mouse, scroller.Offset()), page) << percent;
    }
    // Zoomed far out the page cannot move past its top left corner to keep the point there.
    ZoomAround(zoom, scroller, 25, mouse, 800, 600);
    EXPECT_EQ(scroller.Offset(), (PagePoint{0, 0}));
}

TEST(PageZoom, FitShowsTheBoxWholeAndCentred)
{
    const struct
    {
        PagePoint topLeft;
        PagePoint bottomRight;
        int percent;
    } rows[] = {
        {{100, 100}, {299, 149}, 300},     // small: magnified as far as it fits
        {{1000, 1000}, {1019, 1019}, 400}, // one place: the largest step
        {{0, 0}, {1199, 599}, 50},         // wider than the view
        {{0, 0}, {2999, 1999}, 25},        // most of the page
        {{500, 2000}, {1259, 2559}, 100},  // just fits at its own size
    };
    for (const auto& row : rows) {
        PageScroller scroller;
        PageZoom zoom;
        ZoomToFit(zoom, scroller, row.topLeft, row.bottomRight, 800, 600);
        EXPECT_EQ(zoom.Percent(), row.percent) << row.bottomRight.x;
        const PagePoint from = zoom.ToClient(row.topLeft, scroller.Offset());
        const PagePoint to = zoom.ToClient({row.bottomRight.x + 1, row.bottomRight.y + 1}, scroller.Offset());
        EXPECT_GE(from.x, 0);
        EXPECT_GE(from.y, 0);
        EXPECT_LE(to.x, 800);
        EXPECT_LE(to.y, 600);
        if (row.percent >= 100) {
            // Room is left alike on both sides, to a unit of the zoom.
            EXPECT_NEAR(from.x, 800 - to.x, 2 * zoom.Factor()) << row.bottomRight.x;
            EXPECT_NEAR(from.y, 600 - to.y, 2 * zoom.Factor()) << row.bottomRight.x;
        }
    }
}

} // namespace
