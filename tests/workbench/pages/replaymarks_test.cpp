#include "workbench/pages/replaymarks.h"

#include "model/petrinet.h"
#include "workbench/drawing/recordingcanvas.h"
#include "workbench/pages/pagegeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The box around everything drawn in the marks' colour; none when nothing was.
std::optional<PageRect> MarkedBox(const RecordingCanvas& canvas)
{
    std::optional<PageRect> box;
    for (const DrawCall& call : canvas.Calls()) {
        if (call.kind == DrawCall::Kind::Text || !(call.color == ReplayMarkColor))
            continue;
        for (const PagePoint& p : call.points) {
            if (!box)
                box = PageRect{p.x, p.y, p.x, p.y};
            box = PageRect{std::min(box->left, p.x), std::min(box->top, p.y), std::max(box->right, p.x),
                           std::max(box->bottom, p.y)};
        }
    }
    return box;
}

} // namespace

TEST(ReplayMarksTest, FramesWhatTheEndOfAReplayPointsAt)
{
    CPNPetriNet net;
    net.AddPlace(1, 100, 100);
    net.AddTransition(2, 200, 80);
    const CPNObject& transition = *net.Objects().front();
    const int r = net.Objects().back()->GetRadius();
    const int right = 200 + transition.GetWidth();
    const int bottom = 80 + transition.GetHeight();
    struct Case
    {
        const char* name;
        ReplayMarks marks;
        std::optional<PageRect> box;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt},
        {"a place that grows", {false, {1}, -1}, PageRect{94 - r, 94 - r, 106 + r, 106 + r}},
        {"a transition that can no longer fire", {false, {}, 2}, PageRect{194, 74, right + 6, bottom + 6}},
        {"a dead marking",
         {true, {}, -1},
         PageRect{85 - r, std::min(80, 100 - r) - 15, right + 15, std::max(bottom, 100 + r) + 15}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        DrawReplayMarks(canvas, net, c.marks);
        const std::optional<PageRect> box = MarkedBox(canvas);
        ASSERT_EQ(box.has_value(), c.box.has_value()) << c.name;
        if (box) {
            EXPECT_EQ(box->left, c.box->left) << c.name;
            EXPECT_EQ(box->top, c.box->top) << c.name;
            EXPECT_EQ(box->right, c.box->right) << c.name;
            EXPECT_EQ(box->bottom, c.box->bottom) << c.name;
        }
        const auto texts = canvas.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), u"Mŕtve značkovanie"), c.marks.deadMarking ? 1 : 0)
            << c.name;
    }
}
