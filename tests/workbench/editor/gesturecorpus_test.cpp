// The assisted rule against the labelled corpus: it may rescue what the classic rule misreads,
// but every stroke the classic rule reads right must keep its reading. How often each rule is
// right is the gesture benchmark's business, except for short quick lines, which users draw
// often and redraw when misread.

#include "support/gesturecorpus.h"
#include "workbench/editor/gesture.h"
#include "workbench/editor/gesturerule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Read(const GestureSample& s, GestureRule rule)
{
    return RecognizeGesture(s.points, static_cast<int>(s.points.size()) - 1, rule);
}

std::string Describe(const GestureSample& s)
{
    std::string text = std::string(s.variant) + ":";
    for (const StrokePoint& p : s.points)
        text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    return text;
}

class CorpusTest : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P(CorpusTest, ClassicRightReadingsStand)
{
    for (const GestureSample& s : MakeGestureCorpus(GetParam(), 1000)) {
        if (s.expected == kNoGestureExpected || Read(s, GestureRule::Classic) != s.expected)
            continue;
        EXPECT_EQ(Read(s, GestureRule::Assisted), s.expected) << Describe(s);
    }
}

// At most one quick line in fifty may be misread, whatever its angle.
TEST_P(CorpusTest, QuickLinesAreReadRight)
{
    int lines = 0;
    int misread = 0;
    std::string examples;
    for (const GestureSample& s : MakeGestureCorpus(GetParam(), 1000)) {
        if (s.kind != GestureClass::QuickLine)
            continue;
        ++lines;
        if (Read(s, GestureRule::Assisted) == s.expected)
            continue;
        if (++misread <= 5)
            examples += "\n" + std::to_string(Read(s, GestureRule::Assisted)) + " " + Describe(s);
    }
    EXPECT_LE(misread * 50, lines) << misread << " of " << lines << examples;
}

INSTANTIATE_TEST_SUITE_P(Seeds, CorpusTest, testing::Values(1u, 2u, 3u));

TEST(GestureCorpus, SameSeedSameStrokes)
{
    const auto a = MakeGestureCorpus(7, 20);
    const auto b = MakeGestureCorpus(7, 20);
    const auto c = MakeGestureCorpus(8, 20);
    ASSERT_EQ(a.size(), 20u * std::size(kGestureClasses));
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].points, b[i].points);
        differs = differs || a[i].points != c[i].points;
    }
    EXPECT_TRUE(differs);
}

// Every sample is a gesture the editor evaluates: more than a click, within its buffer, with
// strokes parted only by separators.
TEST(GestureCorpus, SamplesFitTheEditor)
{
    for (const GestureSample& s : MakeGestureCorpus(1, 200)) {
        const auto n = s.points.size() - 1;
        EXPECT_GE(n, 6u) << Describe(s);
        EXPECT_LT(n, static_cast<std::size_t>(StrokeBuffer::kCapacity - 3)) << Describe(s);
        EXPECT_NE(s.points.front(), kStrokeSeparator);
        EXPECT_NE(s.points.back(), kStrokeSeparator);
        for (const StrokePoint& p : s.points)
            EXPECT_TRUE(p == kStrokeSeparator || (p.x >= 0 && p.y >= 0)) << Describe(s);
    }
}

} // namespace
