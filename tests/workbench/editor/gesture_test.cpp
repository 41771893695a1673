#include "workbench/editor/gesture.h"

#include "strokes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Recognize(const Stroke& points)
{
    return CStrokeRecognizer::Recognize(points, static_cast<int>(points.size()) - 1);
}

// A stroke of n = 30 going straight down from (100, 100), 10 units a step, whose points at
// indices from..to (inclusive) are moved `offset` units right; the first, last and 28th stay put
// so the final line test, through points 2 and 28, sees an exactly vertical line and counts none.
Stroke DownStrokeWithOffset(int from, int to, int offset)
{
    Stroke points = LineStroke(100, 100, 100, 400, 30);
    for (int k = from; k <= to; ++k)
        points[static_cast<std::size_t>(k)].x += offset;
    return points;
}

struct GestureCase
{
    std::string name;
    Stroke points;
    int expected;
};

void PrintTo(const GestureCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecognizeTest : public testing::TestWithParam<GestureCase>
{
};

TEST_P(RecognizeTest, Classifies)
{
    EXPECT_EQ(Recognize(GetParam().points), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, RecognizeTest,
    testing::Values(
        GestureCase{"Circle", CircleStroke(300, 300, 40, 60), GESTURE_CIRCLE},
        GestureCase{"SmallCircleFewPoints", CircleStroke(300, 300, 20, 16), GESTURE_CIRCLE},
        GestureCase{"ClockwiseCircle", EllipseStroke(300, 300, -40, 40, 60), GESTURE_CIRCLE},
        // Every point within 8 of the first one's y: the circle becomes a horizontal line.
        GestureCase{"FlatEllipseIsHorizontal", EllipseStroke(300, 300, 100, 4, 60), GESTURE_HORIZONTAL},
        GestureCase{"VerticalLine", LineStroke(200, 100, 202, 300, 30), GESTURE_VERTICAL},
        GestureCase{"UpwardVerticalLine", LineStroke(200, 300, 200, 100, 40), GESTURE_VERTICAL},
        GestureCase{"SlantedLine", LineStroke(100, 100, 160, 300, 30), GESTURE_VERTICAL},
        GestureCase{"ShallowSlantedLine", LineStroke(100, 100, 300, 160, 30), GESTURE_VERTICAL},
        GestureCase{"HorizontalLine", LineStroke(100, 200, 300, 203, 30), GESTURE_HORIZONTAL},
        GestureCase{"LeftwardHorizontalLine", LineStroke(300, 200, 100, 200, 30), GESTURE_HORIZONTAL},
        // n = 30: more than 18 of the indices 2..27 within 8 of the first point's x.
        GestureCase{"NineteenNearPointsVertical", DownStrokeWithOffset(21, 27, 20), GESTURE_VERTICAL},
        GestureCase{"EighteenNearPointsNothing", DownStrokeWithOffset(20, 27, 20), GESTURE_NONE},
        GestureCase{"EightUnitsAwayStillNear", DownStrokeWithOffset(2, 27, 8), GESTURE_VERTICAL},
        GestureCase{"NineUnitsAwayNotNear", DownStrokeWithOffset(2, 27, 9), GESTURE_NONE},
        GestureCase{"WideCross",
                    TwoStrokes(LineStroke(100, 100, 300, 300, 30), LineStroke(300, 100, 100, 300, 30)),
                    GESTURE_CROSS},
        GestureCase{"CrossOfTwoFlatStrokes",
                    TwoStrokes(LineStroke(100, 190, 300, 230, 30), LineStroke(100, 230, 300, 190, 30)),
                    GESTURE_CROSS},
        // The angle in radians is scaled by 180/3: 19.5 degrees counts, 18.5 does not.
        GestureCase{"CrossAt19_5Degrees",
                    TwoStrokes(StrokeAtAngle(500, 500, 30, 300, 40), StrokeAtAngle(500, 500, 49.5, 300, 40)),
                    GESTURE_CROSS},
        GestureCase{"NoCrossAt18_5Degrees",
                    TwoStrokes(StrokeAtAngle(500, 500, 30, 300, 40), StrokeAtAngle(500, 500, 48.5, 300, 40)),
                    GESTURE_NONE},
        // The lines through the strokes' ends meet, but outside both strokes.
        GestureCase{"StrokesThatDoNotMeet",
                    TwoStrokes(LineStroke(100, 100, 150, 150, 30), LineStroke(400, 100, 350, 150, 30)),
                    GESTURE_NONE},
        // An exactly vertical first stroke divides by zero, and the cross test fails.
        GestureCase{"VerticalFirstStroke",
                    TwoStrokes(LineStroke(200, 100, 200, 300, 30), LineStroke(100, 200, 300, 210, 30)),
                    GESTURE_NONE},
        GestureCase{"FirstStrokeFromXZero",
                    TwoStrokes(LineStroke(0, 100, 200, 300, 30), LineStroke(200, 100, 0, 300, 30)),
                    GESTURE_NONE},
        // With a separator neither the circle nor the horizontal test applies.
        GestureCase{"TwoCirclesAreNoCircle",
                    TwoStrokes(CircleStroke(300, 300, 40, 40), CircleStroke(300, 300, 40, 40)), GESTURE_NONE},
        GestureCase{"SinglePoint", Stroke{{100, 100}}, GESTURE_NONE}),
    [](const testing::TestParamInfo<GestureCase>& info) { return info.param.name; });

// A stroke that fails the vertical test keeps its count for the horizontal one: ten points near
// the first point's x and nine near its y make a horizontal line, though nine alone would not.
TEST(RecognizeCarriesCount, VerticalCountHelpsHorizontal)
{
    Stroke points;
    for (int k = 0; k <= 11; ++k)
        points.push_back({100, 100 + 20 * k});
    for (int k = 12; k <= 20; ++k)
        points.push_back({300 + 10 * (k - 12), 100});
    for (int k = 21; k <= 30; ++k)
        points.push_back({400, 400});
    EXPECT_EQ(Recognize(points), GESTURE_HORIZONTAL);

    // The same nine level points without the ten upright ones are nothing.
    for (int k = 1; k <= 11; ++k)
        points[static_cast<std::size_t>(k)] = {130 + 20 * k, 300 + 20 * k};
    EXPECT_EQ(Recognize(points), GESTURE_NONE);
}

TEST(RecognizeBounds, LastIndexOutsideThePointsIsNothing)
{
    const Stroke points = LineStroke(200, 100, 200, 300, 30);
    EXPECT_EQ(CStrokeRecognizer::Recognize(points, 31), GESTURE_NONE);
    EXPECT_EQ(CStrokeRecognizer::Recognize(points, -1), GESTURE_NONE);
    EXPECT_EQ(CStrokeRecognizer::Recognize({}, 0), GESTURE_NONE);
}

// A separator near the end of a full buffer sends the second stroke's range past the buffer;
// the cross test must fail rather than read outside it.
TEST(RecognizeBounds, SeparatorNearTheBufferEndIsSafe)
{
    StrokeBuffer buffer;
    for (const StrokePoint& p : LineStroke(100, 100, 400, 400, 996))
        buffer.Append(p);
    buffer.Append(kStrokeSeparator);
    buffer.Append({400, 100});
    EXPECT_NE(CStrokeRecognizer::Recognize(buffer.Points(), buffer.Last()), GESTURE_CROSS);
}

} // namespace
