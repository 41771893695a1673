#include "workbench/drawing/canvas.h"
#include "workbench/drawing/recordingcanvas.h"

#include <gtest/gtest.h>

namespace {

// A text of words of one letter each: a blank at every odd index.
std::u16string Blanks(std::size_t length)
{
    std::u16string text(length, u'a');
    for (std::size_t i = 1; i < length; i += 2)
        text[i] = u' ';
    return text;
}

// Where each line after the first starts in the original text (cuts drop one blank).
std::vector<std::size_t> LineStarts(const std::vector<std::u16string>& lines)
{
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    for (const auto& line : lines) {
        starts.push_back(at);
        at += line.size() + 1;
    }
    return starts;
}

TEST(WrapText, ShortTextIsOneLine)
{
    EXPECT_EQ(WrapText(u"kratky text", 80), std::vector<std::u16string>{u"kratky text"});
    EXPECT_EQ(WrapText(u"", 80), std::vector<std::u16string>{u""});
    // Exactly as long as the limit still fits.
    EXPECT_EQ(WrapText(std::u16string(80, u'x'), 80).size(), 1u);
}

TEST(WrapText, CutsAtTheFirstBlankFromTheLimitThenNearMultiplesOf93)
{
    // 200 characters with limit 80: first blank at or after 80, then at or after 187.
    std::u16string text(200, u'x');
    text[83] = u' ';
    text[150] = u' '; // before 187: not a cut
    text[190] = u' ';
    const auto lines = WrapText(text, 80);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 83u);
    EXPECT_EQ(LineStarts(lines)[1], 84u);
    EXPECT_EQ(LineStarts(lines)[2], 191u);
    EXPECT_EQ(lines[2].size(), 9u);
}

TEST(WrapText, NoBlankAfterTheLimitKeepsOneLine)
{
    std::u16string text = u"a b " + std::u16string(100, u'x');
    EXPECT_EQ(WrapText(text, 10), std::vector<std::u16string>{text});
}

TEST(WrapText, LongTextsAreNotCappedAt20Lines)
{
    const auto lines = WrapText(Blanks(3000), 80);
    // Cuts at 81, then one line per 93 characters: far more than 20 lines, and nothing is lost.
    EXPECT_GT(lines.size(), 20u);
    std::size_t characters = 0;
    for (const auto& line : lines)
        characters += line.size() + 1;
    EXPECT_EQ(characters - 1, 3000u);
}

TEST(WrapText, LimitAbove186ScansOnFromThePreviousCut)
{
    // Line 1 ends at the blank at 201; the stride's index 187 lies inside it, so the next cut is
    // the first blank after 201 rather than the blank at 190 inside line 1; then 280 as usual.
    std::u16string text(400, u'x');
    for (std::size_t i : {190u, 201u, 250u, 290u})
        text[i] = u' ';
    const auto lines = WrapText(text, 200);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(LineStarts(lines), (std::vector<std::size_t>{0, 202, 251, 291}));
}

TEST(Canvas, WrappedLinesAre20UnitsApart)
{
    RecordingCanvas canvas;
    std::u16string text(200, u'x');
    text[90] = u' ';
    EXPECT_EQ(canvas.DrawTextWrapped(30, 68, text, 80, PageFont::Normal), 2);
    const auto texts = canvas.CallsOf(DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].points.front(), (PagePoint{30, 68}));
    EXPECT_EQ(texts[1].points.front(), (PagePoint{30, 88}));
}

TEST(Canvas, HelpersDrawTheirOutlines)
{
    RecordingCanvas canvas;
    canvas.DrawRectOutline(1, 2, 11, 12);
    canvas.DrawCross(0, 0, 10, 10);
    canvas.DrawCheckMark(30, 20, 40, 30);
    const auto& calls = canvas.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].points, (std::vector<PagePoint>{{1, 2}, {11, 2}, {11, 12}, {1, 12}, {1, 2}}));
    EXPECT_EQ(calls[1].points, (std::vector<PagePoint>{{0, 0}, {10, 10}}));
    EXPECT_EQ(calls[2].points, (std::vector<PagePoint>{{0, 10}, {10, 0}}));
    EXPECT_EQ(calls[3].points, (std::vector<PagePoint>{{30, 25}, {34, 20}, {42, 30}}));
}

} // namespace
