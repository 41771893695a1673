#include "workbench/editor/gesturerule.h"

#include "workbench/editor/gesture.h"
#include "workbench/editor/shapereading.h"

#include "strokes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

int Last(const Stroke& points)
{
    return static_cast<int>(points.size()) - 1;
}

// From radius `outer` in to `inner` over `turns` turns.
Stroke Spiral(double turns, double outer, double inner, int n)
{
    Stroke points;
    for (int i = 0; i <= n; ++i) {
        const double f = static_cast<double>(i) / n;
        const double a = 2 * std::numbers::pi * turns * f;
        const double r = outer + (inner - outer) * f;
        points.push_back({static_cast<int>(std::lround(300 + r * std::cos(a))),
                          static_cast<int>(std::lround(300 + r * std::sin(a)))});
    }
    return points;
}

// Up and down across a line, `teeth` times.
Stroke Saw(int teeth, int height, int step)
{
    Stroke points{{300, 300}};
    for (int k = 0; k < teeth; ++k) {
        const Stroke leg = LineStroke(300 + step * k, k % 2 ? 300 + height : 300, 300 + step * (k + 1),
                                      k % 2 ? 300 : 300 + height, 6);
        points.insert(points.end(), leg.begin() + 1, leg.end());
    }
    return points;
}

// A circle of radius r whose every point is pushed out or in by the given pixels in turn: the
// pixel noise of a fast, small circle.
Stroke JitteryCircle(int r, int jitter, int n)
{
    Stroke points = ArcStroke(300, 300, r, 70, 360, n);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int push = i % 2 ? jitter : -jitter;
        points[i].x += points[i].x > 300 ? push : -push;
    }
    return points;
}

struct ReviewCase
{
    std::string name;
    Stroke points;
    int classic; // what the classic rule is taken to have read
    int expected;
};

void PrintTo(const ReviewCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReviewTest : public testing::TestWithParam<ReviewCase>
{
};

TEST_P(ReviewTest, ReadsTheShape)
{
    const ReviewCase& c = GetParam();
    EXPECT_EQ(ReviewGesture(c.points, Last(c.points), c.classic), c.expected);
}

// Strokes on both sides of each decision of the second look, each with the classic reading it
// reviews.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReviewTest,
    testing::Values(
        // Round strokes: found where the classic rule found nothing or a line.
        ReviewCase{"CircleFromDiagonalFoundRound", ArcStroke(300, 300, 30, 45, 360, 30), GESTURE_NONE,
                   GESTURE_CIRCLE},
        ReviewCase{"ClockwiseEightyFivePercentRound", ArcStroke(300, 300, 30, 45, -306, 30), GESTURE_NONE,
                   GESTURE_CIRCLE},
        ReviewCase{"OverdrawnCircleRound", ArcStroke(300, 300, 40, 200, 410, 40), GESTURE_NONE,
                   GESTURE_CIRCLE},
        ReviewCase{"SmallJitteryCircleTakenForLevelLine", JitteryCircle(18, 2, 12), GESTURE_HORIZONTAL,
                   GESTURE_CIRCLE},
        ReviewCase{"HalfCircleNotRound", ArcStroke(300, 300, 30, 0, 180, 20), GESTURE_NONE, GESTURE_NONE},
        ReviewCase{"SpiralNotRound", Spiral(2.2, 40, 10, 60), GESTURE_NONE, GESTURE_NONE},
        // The classic rule's circles stand unless the shape plainly is not once round.
        ReviewCase{"ClassicCircleStands", ArcStroke(300, 300, 30, 45, 330, 30), GESTURE_CIRCLE, GESTURE_CIRCLE},
        ReviewCase{"ClassicCircleOfSpiralDropped", Spiral(2.5, 45, 10, 80), GESTURE_CIRCLE, GESTURE_NONE},
        ReviewCase{"ClassicCircleOfStraightStrokeIsLine", LineStroke(300, 300, 302, 400, 20), GESTURE_CIRCLE,
                   GESTURE_VERTICAL},
        // Straight strokes: level below 13 degrees, upright from there.
        ReviewCase{"StraightStrokeFoundUpright", StrokeAtAngle(300, 300, 70, 50, 20), GESTURE_NONE,
                   GESTURE_VERTICAL},
        ReviewCase{"TwelveDegreesFoundLevel", StrokeAtAngle(300, 300, 12, 80, 30), GESTURE_NONE,
                   GESTURE_HORIZONTAL},
        ReviewCase{"FourteenDegreesFoundUpright", StrokeAtAngle(300, 300, 14, 80, 30), GESTURE_NONE,
                   GESTURE_VERTICAL},
        ReviewCase{"ShortSlantTakenForLevelIsUpright", StrokeAtAngle(300, 300, 30, 20, 8), GESTURE_HORIZONTAL,
                   GESTURE_VERTICAL},
        ReviewCase{"LongFlatStrokeTakenForUprightIsLevel", StrokeAtAngle(300, 300, 5, 100, 30),
                   GESTURE_VERTICAL, GESTURE_HORIZONTAL},
        // Near the level tilt the classic reading stands while the tilt is in doubt.
        ReviewCase{"ShortWavyStrokeNearTheLevelTiltStaysLevel",
                   [] {
                       Stroke s = StrokeAtAngle(300, 300, 16, 15, 10);
                       s[3].y += 3;
                       s[7].y -= 3;
                       return s;
                   }(),
                   GESTURE_HORIZONTAL, GESTURE_HORIZONTAL},
        ReviewCase{"SawIsNoLine", Saw(6, 30, 20), GESTURE_VERTICAL, GESTURE_NONE},
        ReviewCase{"SawFoundNothing", Saw(6, 30, 20), GESTURE_NONE, GESTURE_NONE},
        ReviewCase{"TinyStrokeLeftAlone", LineStroke(300, 300, 302, 301, 8), GESTURE_NONE, GESTURE_NONE},
        // Two strokes: a cross where they cut each other well inside.
        ReviewCase{"PlusWithUprightFirstStrokeDeletes",
                   TwoStrokes(LineStroke(300, 250, 300, 350, 20), LineStroke(250, 300, 350, 300, 20)),
                   GESTURE_NONE, GESTURE_CROSS},
        ReviewCase{"CrossTakenForLineDeletes",
                   TwoStrokes(LineStroke(250, 250, 350, 350, 20), LineStroke(350, 250, 250, 350, 20)),
                   GESTURE_VERTICAL, GESTURE_CROSS},
        ReviewCase{"CutNearAnEndFindsNoCross",
                   TwoStrokes(LineStroke(250, 300, 350, 300, 20), LineStroke(300, 250, 300, 308, 20)),
                   GESTURE_NONE, GESTURE_NONE},
        ReviewCase{"ClassicCrossStands",
                   TwoStrokes(LineStroke(250, 250, 350, 350, 20), LineStroke(350, 250, 250, 350, 20)),
                   GESTURE_CROSS, GESTURE_CROSS},
        ReviewCase{"ClassicCrossOfArrowheadDropped",
                   TwoStrokes(LineStroke(280, 290, 300, 300, 10), LineStroke(300, 300, 280, 310, 10)),
                   GESTURE_CROSS, GESTURE_NONE},
        ReviewCase{"ClassicCrossOfTeeDropped",
                   TwoStrokes(LineStroke(250, 300, 350, 300, 20), LineStroke(300, 250, 300, 302, 20)),
                   GESTURE_CROSS, GESTURE_NONE},
        ReviewCase{"LineInTwoGoesStands",
                   TwoStrokes(LineStroke(300, 200, 302, 260, 20), LineStroke(302, 265, 304, 330, 20)),
                   GESTURE_VERTICAL, GESTURE_VERTICAL},
        ReviewCase{"StrokesAtAnAngleAreNoLine",
                   TwoStrokes(LineStroke(300, 200, 300, 260, 20), LineStroke(400, 200, 460, 260, 20)),
                   GESTURE_VERTICAL, GESTURE_NONE},
        ReviewCase{"ThreeStrokesLeftToTheClassicRule",
                   [] {
                       Stroke s = TwoStrokes(LineStroke(250, 250, 350, 350, 20), LineStroke(350, 250, 250, 350, 20));
                       s.push_back(kStrokeSeparator);
                       const Stroke third = LineStroke(300, 240, 300, 360, 20);
                       s.insert(s.end(), third.begin(), third.end());
                       return s;
                   }(),
                   GESTURE_NONE, GESTURE_NONE}),
    [](const testing::TestParamInfo<ReviewCase>& info) { return info.param.name; });

// The classic rule alone gives exactly what CStrokeRecognizer gives; the assisted rule rests on it.
TEST(RecognizeGesture, ClassicRuleIsTheClassicRecogniser)
{
    const Stroke strokes[] = {
        ArcStroke(300, 300, 30, 45, 360, 30),
        StrokeAtAngle(300, 300, 30, 20, 8),
        TwoStrokes(LineStroke(300, 250, 300, 350, 20), LineStroke(250, 300, 350, 300, 20)),
        CircleStroke(300, 300, 40, 60),
    };
    for (const Stroke& s : strokes)
        EXPECT_EQ(RecognizeGesture(s, Last(s), GestureRule::Classic),
                  CStrokeRecognizer::Recognize(s, Last(s)));
    const Stroke diagonal = ArcStroke(300, 300, 30, 45, 360, 30);
    EXPECT_EQ(RecognizeGesture(diagonal, Last(diagonal), GestureRule::Classic), GESTURE_NONE);
    EXPECT_EQ(RecognizeGesture(diagonal, Last(diagonal), GestureRule::Assisted), GESTURE_CIRCLE);
}

// Strokes as xdotool sends them to a real window (every 6 ms, radius or sideways wobble on each
// point), of the kinds users redraw today: the classic rule misreads each, the assisted rule not.
TEST(RecognizeGesture, RescuesTodaysMisses)
{
    struct Miss
    {
        const char* name;
        Stroke points;
        int classic;
        int assisted;
    };
    const Miss misses[] = {
        {"small circle from a diagonal point",
         {{499, 449},
          {524, 430},
          {537, 407},
          {544, 376},
          {514, 363},
          {488, 362},
          {461, 375},
          {458, 405},
          {466, 435},
          {497, 440}},
         GESTURE_NONE,
         GESTURE_CIRCLE},
        {"circle drawn the other way",
         {{471, 382},
          {464, 403},
          {473, 423},
          {492, 435},
          {513, 429},
          {528, 416},
          {532, 395},
          {523, 377},
          {506, 365},
          {485, 370},
          {469, 384}},
         GESTURE_NONE,
         GESTURE_CIRCLE},
        {"short slanted stroke",
         {{487, 387},
          {491, 391},
          {490, 394},
          {491, 393},
          {496, 395},
          {501, 399},
          {502, 400},
          {504, 405},
          {512, 405},
          {514, 407},
          {516, 409}},
         GESTURE_HORIZONTAL,
         GESTURE_VERTICAL},
        {"jittery upright line",
         {{489, 329},
          {493, 340},
          {495, 358},
          {498, 368},
          {501, 380},
          {500, 395},
          {501, 408},
          {506, 419},
          {506, 428},
          {505, 445},
          {509, 457},
          {506, 471}},
         GESTURE_NONE,
         GESTURE_VERTICAL},
        {"plus begun with the upright stroke",
         {{499, 353}, {499, 363}, {500, 374}, {499, 384},       {499, 395}, {500, 404}, {500, 415},
          {500, 425}, {500, 435}, {499, 446}, kStrokeSeparator, {545, 394}, {535, 394}, {525, 396},
          {514, 398}, {504, 400}, {494, 400}, {484, 403},       {475, 403}, {464, 405}, {453, 407}},
         GESTURE_NONE,
         GESTURE_CROSS},
    };
    for (const Miss& m : misses) {
        EXPECT_EQ(RecognizeGesture(m.points, Last(m.points), GestureRule::Classic), m.classic) << m.name;
        EXPECT_EQ(RecognizeGesture(m.points, Last(m.points), GestureRule::Assisted), m.assisted) << m.name;
    }
}

// Short lines flicked in seven or eight samples, bent at an end where the hand stopped: the
// classic rule reads them as a level transition or a circle, the second look as the line drawn.
TEST(RecognizeGesture, QuickLinesBentAtAnEndAreLines)
{
    struct Quick
    {
        const char* name;
        Stroke points;
        int classic;
        int assisted;
    };
    const Quick lines[] = {
        {"near-upright line hooked back",
         {{502, 501}, {500, 501}, {500, 505}, {498, 511}, {493, 520}, {493, 523}, {488, 528}, {493, 524}},
         GESTURE_HORIZONTAL,
         GESTURE_VERTICAL},
        {"upright line hooked back",
         {{497, 501}, {498, 500}, {498, 504}, {503, 512}, {500, 517}, {499, 525}, {503, 528}, {502, 523}},
         GESTURE_CIRCLE,
         GESTURE_VERTICAL},
        {"steep line turning away at its end",
         {{503, 501}, {500, 504}, {495, 508}, {494, 513}, {490, 521}, {493, 526}, {498, 529}},
         GESTURE_HORIZONTAL,
         GESTURE_VERTICAL},
    };
    for (const Quick& q : lines) {
        EXPECT_EQ(RecognizeGesture(q.points, Last(q.points), GestureRule::Classic), q.classic) << q.name;
        EXPECT_EQ(RecognizeGesture(q.points, Last(q.points), GestureRule::Assisted), q.assisted) << q.name;
    }
}

// Whatever reaches it, the assisted rule answers with a gesture code and reads nothing outside
// the points it was given.
TEST(RecognizeGesture, OddBuffersAreSafe)
{
    const Stroke line = LineStroke(300, 300, 300, 400, 20);
    EXPECT_EQ(RecognizeGesture(line, Last(line) + 1, GestureRule::Assisted), GESTURE_NONE);
    EXPECT_EQ(RecognizeGesture(line, -1, GestureRule::Assisted), GESTURE_NONE);
    EXPECT_EQ(RecognizeGesture({}, 0, GestureRule::Assisted), GESTURE_NONE);

    constexpr int kFar = 1'000'000'000;
    const Stroke cases[] = {
        Stroke(20, StrokePoint{300, 300}), // no extent at all
        Stroke(20, kStrokeSeparator),      // separators only
        Stroke(20, kStrokeUnused),         // never recorded
        Stroke{
            {kFar, kFar}, {-kFar, -kFar}, {kFar, -kFar}, {0, 0}, {-kFar, kFar}, {1, 1}, {kFar, 0}}, // far off
        TwoStrokes(Stroke{{300, 300}}, LineStroke(200, 200, 300, 300, 20)), // one-point stroke
    };
    for (const Stroke& s : cases) {
        const int r = RecognizeGesture(s, Last(s), GestureRule::Assisted);
        EXPECT_TRUE(r == GESTURE_NONE || r == GESTURE_CIRCLE || r == GESTURE_VERTICAL ||
                    r == GESTURE_HORIZONTAL || r == GESTURE_CROSS)
            << r;
    }
}

// A full buffer as the editor hands it over: points past n are unused and must not count.
TEST(RecognizeGesture, ReadsOnlyUpToTheLastIndex)
{
    StrokeBuffer buffer;
    buffer.SetFirst({345, 300});
    for (const StrokePoint& p : ArcStroke(300, 300, 45, 0, 355, 40))
        buffer.Append(p);
    buffer.Append(kStrokeSeparator);
    buffer.Append({0, 0});
    // n stops before the separator, at the end of the round stroke.
    EXPECT_EQ(RecognizeGesture(buffer.Points(), 41, GestureRule::Assisted), GESTURE_CIRCLE);
}

} // namespace
