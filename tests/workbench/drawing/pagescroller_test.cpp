#include "workbench/drawing/pagescroller.h"

#include <gtest/gtest.h>

namespace {

using Axis = PageScroller::Axis;

TEST(PageScroller, ScrollStepsAndLimits)
{
    const struct
    {
        ScrollAction action;
        int thumb;
        int start; // scrolled to this position first
        int expected;
    } rows[] = {
        {ScrollAction::PageForward, 0, 0, 100},     {ScrollAction::PageBack, 0, 300, 200},
        {ScrollAction::LineForward, 0, 0, 1},       {ScrollAction::LineBack, 0, 10, 9},
        {ScrollAction::LineBack, 0, 0, 0},          {ScrollAction::PageBack, 0, 50, 0},
        {ScrollAction::Thumb, 1234, 0, 1234},       {ScrollAction::Thumb, 5000, 0, 2200},
        {ScrollAction::PageForward, 0, 2150, 2200}, {ScrollAction::PageForward, 0, 2200, 2200},
    };
    for (const auto& row : rows) {
        PageScroller scroller;
        scroller.Resize(800, 600);
        scroller.Scroll(Axis::Horizontal, ScrollAction::Thumb, row.start);
        scroller.Scroll(Axis::Horizontal, row.action, row.thumb);
        // Content moves left by the distance scrolled, never past 3000 - client width.
        EXPECT_EQ(scroller.Offset().x, -row.expected) << "from " << row.start;
        EXPECT_EQ(scroller.Offset().y, 0);
        EXPECT_EQ(scroller.Bar(Axis::Horizontal).position, row.expected);
    }
}

TEST(PageScroller, PagePointsFollowTheOffset)
{
    PageScroller scroller;
    scroller.Resize(800, 600);
    scroller.Scroll(Axis::Horizontal, ScrollAction::PageForward);
    scroller.Scroll(Axis::Vertical, ScrollAction::Thumb, 250);
    EXPECT_EQ(scroller.ToPagePoint({10, 20}), (PagePoint{110, 270}));
}

TEST(PageScroller, ResizeKeepsTheViewInsideThePage)
{
    PageScroller scroller;
    scroller.Resize(800, 600);
    scroller.Scroll(Axis::Horizontal, ScrollAction::Thumb, 2200);
    scroller.Scroll(Axis::Vertical, ScrollAction::Thumb, 100);
    scroller.Resize(1000, 600);
    EXPECT_EQ(scroller.Offset(), (PagePoint{-2000, -100}));
    const ScrollBarState bar = scroller.Bar(Axis::Horizontal);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.maximum, 2000);
    EXPECT_EQ(bar.pageStep, 1000);
    // Sizes of zero are ignored.
    scroller.Resize(0, 600);
    EXPECT_EQ(scroller.ClientWidth(), 1000);
}

TEST(PageScroller, ClientWiderThanThePageHidesTheBarAndKeepsThePageAtTheLeft)
{
    PageScroller scroller;
    scroller.Resize(800, 600);
    scroller.Scroll(Axis::Horizontal, ScrollAction::Thumb, 500);
    scroller.Resize(3200, 600);
    EXPECT_FALSE(scroller.Bar(Axis::Horizontal).visible);
    EXPECT_TRUE(scroller.Bar(Axis::Vertical).visible);
    EXPECT_EQ(scroller.Offset().x, 0);
    scroller.Scroll(Axis::Horizontal, ScrollAction::PageForward);
    EXPECT_EQ(scroller.Offset().x, 0);
    scroller.Resize(3000, 600);
    EXPECT_FALSE(scroller.Bar(Axis::Horizontal).visible);
}

} // namespace
