#include "workbench/editor/strokeshape.h"

#include "strokes.h"

#include <gtest/gtest.h>

namespace {

StrokeShape Measure(const Stroke& points)
{
    const auto shape = MeasureStroke(points);
    EXPECT_TRUE(shape.has_value());
    return shape.value_or(StrokeShape{});
}

TEST(MeasureStroke, CircleWindsOnceEitherWay)
{
    const StrokeShape anticlockwise = Measure(ArcStroke(300, 300, 40, 30, -360, 40));
    const StrokeShape clockwise = Measure(ArcStroke(300, 300, 40, 30, 360, 40));
    EXPECT_NEAR(anticlockwise.winding, -1, 0.05);
    EXPECT_NEAR(clockwise.winding, 1, 0.05);
    EXPECT_LT(clockwise.radiusSpread, 0.05);
    EXPECT_GT(clockwise.thinness, 0.9);
    EXPECT_NEAR(clockwise.centre.x, 300, 1);
    EXPECT_NEAR(clockwise.centre.y, 300, 1);
}

// Sampled fast or slow, the same path measures the same.
TEST(MeasureStroke, DoesNotDependOnTheSampling)
{
    const StrokeShape sparse = Measure(ArcStroke(300, 300, 40, 0, 330, 12));
    const StrokeShape dense = Measure(ArcStroke(300, 300, 40, 0, 330, 120));
    EXPECT_NEAR(sparse.winding, dense.winding, 0.03);
    EXPECT_NEAR(sparse.thinness, dense.thinness, 0.05);
    EXPECT_NEAR(sparse.extent, dense.extent, 3);
}

TEST(MeasureStroke, LineIsThinAndRunsOneWay)
{
    const StrokeShape line = Measure(StrokeAtAngle(300, 300, 60, 50, 25));
    EXPECT_LT(line.thinness, 0.02);
    EXPECT_NEAR(line.AxisTilt(), 60, 0.5);
    EXPECT_NEAR(line.extent, 100, 1);
    EXPECT_EQ(line.backtrack, 0);
    EXPECT_EQ(line.swings, 0);

    // Down and back up the same way: half the way goes against the run.
    Stroke there = LineStroke(300, 300, 300, 400, 20);
    const Stroke back = LineStroke(300, 400, 300, 350, 10);
    there.insert(there.end(), back.begin() + 1, back.end());
    EXPECT_NEAR(Measure(there).backtrack, 50.0 / 150.0, 0.02);
}

TEST(MeasureStroke, SawSwingsFromSideToSide)
{
    Stroke saw{{300, 300}};
    for (int k = 0; k < 6; ++k)
        saw.push_back({300 + 20 * (k + 1), k % 2 ? 300 : 330});
    EXPECT_EQ(Measure(saw).swings, 5);
}

TEST(MeasureStroke, NoExtentNoShape)
{
    EXPECT_FALSE(MeasureStroke(Stroke{}).has_value());
    EXPECT_FALSE(MeasureStroke(Stroke{{300, 300}}).has_value());
    EXPECT_FALSE(MeasureStroke(Stroke(10, StrokePoint{300, 300})).has_value());
    EXPECT_FALSE(MeasureStroke(Stroke{{300, 300}, {301, 301}}).has_value());
}

TEST(SplitStrokes, PartsAtSeparatorsUpToTheLastIndex)
{
    const Stroke points{{1, 1},           {2, 2}, kStrokeSeparator, {3, 3},       kStrokeSeparator,
                        kStrokeSeparator, {4, 4}, {5, 5},           kStrokeUnused};
    const auto strokes = SplitStrokes(points, 7);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].size(), 2u);
    EXPECT_EQ(strokes[1].size(), 1u);
    EXPECT_EQ(strokes[2].size(), 2u);
    EXPECT_EQ(SplitStrokes(points, 4).size(), 2u);
    EXPECT_TRUE(SplitStrokes(points, 9).empty());
    EXPECT_TRUE(SplitStrokes(points, -1).empty());
}

} // namespace
