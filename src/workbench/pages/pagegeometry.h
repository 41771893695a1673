#pragma once

// Where the parts of a question page sit, in page units. Drawing and hit testing read the same
// columns and boxes, so a click lands on what the page shows there and moving a part moves both.

#include "workbench/drawing/canvas.h"

// A rectangle of the page, its edges included.
struct PageRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool Contains(PagePoint p) const
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
};

namespace QuestionGeometry {

// The light grey frame around the heading, the wording and the kind's block; its bottom follows
// what it holds. Links inside it are clickable up to its right edge.
inline constexpr int FrameLeft = 20;
inline constexpr int FrameTop = 20;
inline constexpr int FrameRight = 620;

// The column the title, the wording, the tick boxes and the left pair texts start at, and the
// right edge of the points box, the wording and the right pair texts.
inline constexpr int TextLeft = 30;
inline constexpr int TextRight = 610;
inline constexpr int TitleBaseline = 48;
inline constexpr int WordingBaseline = 68;

// The points box at the heading's right. It grows to the left from PointsLeft when its text needs
// the room; the text starts PointsInset in and keeps PointsClearance clear of the right edge.
inline constexpr int PointsLeft = 473;
inline constexpr int PointsTop = 30;
inline constexpr int PointsBottom = 50;
inline constexpr int PointsBaseline = 44;
inline constexpr int PointsInset = 10;
inline constexpr int PointsClearance = 4;
// The title is edited up to this far left of the points box.
inline constexpr int TitleGap = 10;

// The tick box of an option or requirement row, reaching from above to below the row's baseline.
inline constexpr int BoxLeft = TextLeft;
inline constexpr int BoxRight = 40;
inline constexpr int BoxAbove = 8;
inline constexpr int BoxBelow = 2;
// An option's text and a requirement's label start right of the box.
inline constexpr int ItemLeft = 50;
// A click on a requirement's label flips it up to here.
inline constexpr int RequirementLabelRight = 120;

// A pair row: the left text, its dot, the right dot and the right text; the left text is edited
// up to LeftColumnRight, short of the dot.
inline constexpr int LeftColumnRight = 280;
inline constexpr int LeftDotX = 290;
inline constexpr int RightDotX = 350;
inline constexpr int DotRadius = 5;
inline constexpr int RightColumnLeft = 360;

// The edit mode's links: "Odstrániť" on every row, "Pridať položku" or "Pridať dvojicu" below.
inline constexpr int RemoveLeft = 560;
inline constexpr int AddOptionLeft = 535;
inline constexpr int AddPairLeft = 538;

// The net area's caption below the frame, and where its button's text starts: the longer the
// text, the further left. The button is clickable from the leftmost start to the frame's edge.
inline constexpr int CaptionLeft = FrameLeft;
inline constexpr int NetButtonLeft = 550;
inline constexpr int DrawnNetButtonLeft = 530;
inline constexpr int SolutionButtonLeft = 500;

// "Prečo?" beside a requirement row that a graded net does not meet, clear of the longest label.
inline constexpr char16_t kWhyLink[] = u"Prečo?";
inline constexpr int WhyLeft = 250;
inline constexpr int WhyRight = 300;

// The tick box of the row with this baseline.
constexpr PageRect TickBox(int baseline)
{
    return {BoxLeft, baseline - BoxAbove, BoxRight, baseline + BoxBelow};
}

// Where a pair dot centred on x is caught: its width, the tick box's height.
constexpr PageRect DotBox(int x, int baseline)
{
    return {x - DotRadius, baseline - BoxAbove, x + DotRadius, baseline + BoxBelow};
}

// A click hits a row in a band one line high per line it is drawn with, ending where its box
// ends below the last baseline.
constexpr PageRect ClickBand(int left, int right, int baseline, int lines)
{
    return {left, baseline + BoxBelow - PageLineSpacing, right,
            baseline + BoxBelow + PageLineSpacing * (lines - 1)};
}

// A double click edits a text in the band from a line above its first baseline to its last one.
constexpr PageRect TextBand(int left, int right, int baseline, int lines)
{
    return {left, baseline - PageLineSpacing, right, baseline + PageLineSpacing * (lines - 1)};
}

// The heading's band from the frame's top to the title's baseline, between left and right.
constexpr PageRect HeadingBand(int left, int right)
{
    return {left, FrameTop, right, TitleBaseline};
}

// The points box whose left edge the text's width set.
constexpr PageRect PointsBox(int left)
{
    return {left, PointsTop, TextRight, PointsBottom};
}

// Where a click on "Prečo?" of the row with this baseline lands.
constexpr PageRect WhyBox(int baseline)
{
    return ClickBand(WhyLeft, WhyRight, baseline, 1);
}

} // namespace QuestionGeometry

// The results page: the heading, one row per question (its title, "Prečo?" where a requirement
// of it fails and a witness can show why, its points) and the totals below.
namespace ResultsGeometry {

inline constexpr int Left = 30;
inline constexpr int HeadingBaseline = 48;
inline constexpr int RowSpacing = PageLineSpacing;
inline constexpr int PointsLeft = 520;
inline constexpr int WhyLeft = 460;
inline constexpr int WhyRight = 510;

constexpr int RowBaseline(int row)
{
    return HeadingBaseline + RowSpacing * (row + 1);
}

constexpr PageRect WhyBox(int row)
{
    return {WhyLeft, RowBaseline(row) + QuestionGeometry::BoxBelow - PageLineSpacing, WhyRight,
            RowBaseline(row) + QuestionGeometry::BoxBelow};
}

} // namespace ResultsGeometry
