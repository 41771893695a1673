#include "interchange/importdocument.h"
#include "interchange/netlayout.h"
#include "interchange/netmerge.h"

#include "pnmlfixtures.h"
#include "questions/test.h"

#include <gtest/gtest.h>

namespace {

const PageArea Page = AreaOfPage(3000);

LayoutItem Point(double x, double y, double reach = 0)
{
    return {x, y, reach, reach, reach, reach};
}

} // namespace

TEST(NetLayout, FitsItemsIntoTheArea)
{
    struct Row
    {
        const char* what;
        std::vector<LayoutItem> items;
        double scale;
        double shiftX;
        double shiftY;
    };
    const PageArea area{100, 100, 1100, 600};
    const Row rows[] = {
        {"inside stays", {Point(200, 200, 20), Point(900, 500, 20)}, 1, 0, 0},
        {"left of the area moves in", {Point(-500, 200, 20), Point(0, 300, 20)}, 1, 620, 0},
        {"far below moves to the top", {Point(200, 5000, 10), Point(300, 5100, 10)}, 1, 0, -4890},
        // 2000 wide with 10 either side in 1000: drawn at half the distances, to the left edge.
        {"too wide shrinks", {Point(0, 300, 10), Point(2000, 300, 10)}, 0.49, 110, 0},
        {"one point", {Point(5000, 5000, 0)}, 1, -4900, -4900},
        // A label reaching a million units out counts as a quarter of the area, not as the net.
        {"wild label", {Point(200, 200, 10), Point(900, 300, 10), {500, 250, 0, 0, 1e6, 0}}, 1, -90, 0},
    };
    for (const Row& row : rows) {
        const LayoutMove move = FitItems(row.items, area);
        EXPECT_DOUBLE_EQ(move.scale, row.scale) << row.what;
        EXPECT_DOUBLE_EQ(move.shiftX, row.shiftX) << row.what;
        EXPECT_DOUBLE_EQ(move.shiftY, row.shiftY) << row.what;
    }
}

TEST(NetLayout, FitsANetAndMeasuresItsDrawing)
{
    NetBuilder b;
    CPNObject* p = b.Place(1, -4000, 100);
    CPNObject* t = b.Transition(2, 9000, 7000);
    b.Arc(p, t, 1, {{3, 2000, 3000, true}});
    EXPECT_TRUE(FitNetToArea(b.Net(), Page));
    const std::optional<PageArea> drawn = DrawnBounds(b.Net());
    ASSERT_TRUE(drawn);
    EXPECT_GE(drawn->left, Page.left - 1);
    EXPECT_GE(drawn->top, Page.top - 1);
    EXPECT_LE(drawn->right, Page.right + 1);
    EXPECT_LE(drawn->bottom, Page.bottom + 1);
    // Sizes and label offsets stay as they were.
    EXPECT_EQ(t->GetWidth(), 10);
    EXPECT_EQ(p->GetLabel()->GetY(), -25);

    // A place's label reaches 25 units above its centre, its text a line above that.
    NetBuilder single;
    single.Place(1, 100, 100);
    const std::optional<PageArea> place = DrawnBounds(single.Net());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->left, 80);
    EXPECT_EQ(place->top, 100 - 25 - 12);
    EXPECT_EQ(place->bottom, 120);
    EXPECT_FALSE(DrawnBounds(CPNPetriNet()));
}

TEST(NetLayout, FindsRoomBesideANet)
{
    NetBuilder b;
    b.Place(1, 500, 300);
    EXPECT_EQ(AreaBeside(b.Net(), Page).top, 320 + 40);
    EXPECT_EQ(AreaBeside(b.Net(), Page).left, Page.left);
    NetBuilder tall;
    tall.Place(1, 500, 2900);
    // The label "Place.1" starts at the circle's left and reaches past its right.
    EXPECT_EQ(AreaBeside(tall.Net(), Page).left, 480 + 7 * 7 + 40);
    EXPECT_EQ(AreaBeside(CPNPetriNet(), Page), Page);
}

TEST(NetMerge, AddsTheImportedNetBelowUnderFreshIds)
{
    NetBuilder drawn;
    CPNObject* p = drawn.Place(1, 300, 300, 1);
    CPNObject* t = drawn.Transition(2, 500, 280);
    drawn.Arc(p, t, 1, {{3, 400, 280, true}});
    const std::string before = Describe(drawn.Net());

    NetBuilder part;
    CPNObject* q = part.Place(1, 100, 100, 4, 9);
    q->GetLabel()->SetText(u"imported");
    CPNObject* u = part.Transition(2, 200, 80);
    part.Arc(u, q, 3, {{3, 150, 160, true}, {4, 120, 140, false}});

    ASSERT_TRUE(MergeNet(drawn.Net(), part.Net(), Page));
    EXPECT_EQ(drawn.Net().GetCount(), 7);
    // What was drawn is untouched: the same lines are still there.
    const std::string after = Describe(drawn.Net());
    EXPECT_EQ(after.substr(0, before.size()), before);

    CPNObject* copy = nullptr;
    for (const auto& object : drawn.Net().Objects()) {
        if (object->GetLabel() && object->GetLabel()->GetText() == u"imported")
            copy = object.get();
    }
    ASSERT_TRUE(copy);
    EXPECT_GT(copy->GetID(), 3);
    EXPECT_EQ(copy->GetLabel()->GetID(), -copy->GetID());
    EXPECT_EQ(copy->GetTokens(), 4);
    EXPECT_EQ(copy->GetCapacity(), 9);
    EXPECT_GT(copy->GetY(), 320);

    // The copied chain runs from the transition through both bend points to the place, weight 3.
    const CPNObject* transition = nullptr;
    for (const auto& object : drawn.Net().Objects()) {
        if (object->GetType() == PN_TRANSITION && object.get() != t)
            transition = object.get();
    }
    ASSERT_TRUE(transition);
    const CPNObject* current = transition->Arcs().front().target;
    int bends = 0;
    while (current->GetType() == PN_NODE) {
        EXPECT_EQ(current->Arcs().front().weight, 3);
        current = current->Arcs().front().target;
        ++bends;
    }
    EXPECT_EQ(bends, 2);
    EXPECT_EQ(current, copy);
}

TEST(NetMerge, RefusesWhenTheIdsRunOutAndChangesNothing)
{
    NetBuilder drawn;
    for (int id = 1; id <= 32766; ++id)
        drawn.Net().AddBendPoint(id, 10, 10, false);
    NetBuilder part;
    part.Place(1, 100, 100);
    part.Place(2, 200, 100);
    const std::string before = Describe(drawn.Net());
    const std::string partBefore = Describe(part.Net());
    EXPECT_FALSE(MergeNet(drawn.Net(), part.Net(), Page));
    EXPECT_EQ(Describe(drawn.Net()), before);
    EXPECT_EQ(Describe(part.Net()), partBefore);
}

TEST(ImportDocument, PutsTheNetIntoAFreeDrawing)
{
    auto net = std::make_unique<CPNPetriNet>();
    net->AddPlace(1, 100, 100);
    const CPNPetriNet* held = net.get();
    const std::unique_ptr<CPNTest> test = MakeFreeDrawingTest(std::move(net));
    ASSERT_EQ(test->Questions().size(), 1u);
    const CPNQuestion* question = test->GetCurrent();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetKind(), QUESTION_FREE_DRAWING);
    EXPECT_EQ(question->GetTitle(), u"Voľné kreslenie");
    EXPECT_EQ(question->GetNet(), held);
    EXPECT_TRUE(test->IsOpen());
}
