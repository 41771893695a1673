#include "workbench/editor/netarcs.h"

#include "netfixture.h"
#include "strokes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

StrokeBuffer BufferOf(const Stroke& points)
{
    StrokeBuffer buffer;
    buffer.SetFirst(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        buffer.Append(points[i]);
    return buffer;
}

struct ArcCase
{
    int n;
    std::vector<int> bendIndices; // stroke indices of the bend points, source to target
    int labelIndex;               // stroke index of the labelled one
};

class ArcAlongStrokeTest : public testing::TestWithParam<ArcCase>
{
};

TEST_P(ArcAlongStrokeTest, BendPointsAndLabelFollowTheStroke)
{
    const ArcCase& c = GetParam();
    CPNPetriNet net;
    CPNObject* place = AddPlaceAt(net, 100, 100);
    CPNObject* transition = AddTransitionAt(net, 100 + 10 * c.n, 300);
    // Every stroke point distinct, so each bend point tells which index it came from.
    const StrokeBuffer stroke = BufferOf(LineStroke(100, 100, 100 + 10 * c.n, 300, c.n));

    MakeArcAlongStroke(net, *place, *transition, stroke);

    std::vector<int> indices;
    int labelIndex = -1;
    const CPNObject* current = place;
    while (true) {
        ASSERT_EQ(current->Arcs().size(), 1u);
        EXPECT_EQ(current->Arcs().front().weight, 1);
        current = current->Arcs().front().target;
        if (current == transition)
            break;
        ASSERT_EQ(current->GetType(), PN_NODE);
        const int index = (current->GetX() - 100) / 10;
        EXPECT_EQ(current->GetX(), stroke[index].x);
        EXPECT_EQ(current->GetY(), stroke[index].y);
        indices.push_back(index);
        if (current->GetLabel()) {
            EXPECT_EQ(labelIndex, -1) << "one label per arc";
            labelIndex = index;
            EXPECT_EQ(current->GetLabel()->GetText(), u"");
        }
    }
    EXPECT_EQ(indices, c.bendIndices);
    EXPECT_EQ(labelIndex, c.labelIndex);
    EXPECT_TRUE(transition->Arcs().empty());
}

INSTANTIATE_TEST_SUITE_P(Strokes, ArcAlongStrokeTest,
                         testing::Values(ArcCase{6, {3}, 3}, ArcCase{20, {10}, 10}, ArcCase{30, {15}, 15},
                                         ArcCase{31, {15}, 15}, ArcCase{36, {15, 20}, 15},
                                         ArcCase{60, {15, 20, 25, 30, 35, 40}, 30}),
                         [](const testing::TestParamInfo<ArcCase>& info) {
                             return "n" + std::to_string(info.param.n);
                         });

TEST(ArcAlongStroke, AFullNetEndsTheChainAtTheTarget)
{
    CPNPetriNet net;
    CPNObject* place = AddPlaceAt(net, 100, 100);
    CPNObject* transition = AddTransitionAt(net, 300, 100);
    // Every id taken, so none is left for a bend point.
    for (int id = 3; id <= 32767; ++id)
        net.AddPlace(id, 1000, 1000);
    ASSERT_EQ(net.NextFreeID(), -1);

    MakeArcAlongStroke(net, *place, *transition, BufferOf(LineStroke(100, 100, 300, 100, 20)));
    ASSERT_EQ(place->Arcs().size(), 1u);
    EXPECT_EQ(place->Arcs().front().target, transition);
}

class RepeatedArcTest : public testing::Test
{
protected:
    RepeatedArcTest()
    {
        place = AddPlaceAt(net, 100, 100);
        transition = AddTransitionAt(net, 300, 80);
        other = AddTransitionAt(net, 300, 300);
        AddChain(net, place, other, {{200, 200}});
        AddChain(net, place, transition, {{150, 100}, {250, 100}});
    }

    CPNPetriNet net;
    CPNObject* place = nullptr;
    CPNObject* transition = nullptr;
    CPNObject* other = nullptr;
};

TEST_F(RepeatedArcTest, RaisesEveryLinkOfTheExistingChain)
{
    EXPECT_EQ(RaiseRepeatedArc(*place, *transition), RepeatedArc::Raised);
    EXPECT_EQ(ChainWeights(place), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(RaiseRepeatedArc(*place, *transition), RepeatedArc::Raised);
    EXPECT_EQ(ChainWeights(place), (std::vector<int>{3, 3, 3}));
    // The other arc of the place is left alone.
    EXPECT_EQ(place->Arcs().back().weight, 1);
}

TEST_F(RepeatedArcTest, TheNewWeightComesFromTheLastLink)
{
    CPNObject* last = net.Objects().front().get();
    last->FirstArc();
    last->SetArcWeight(5);
    EXPECT_EQ(RaiseRepeatedArc(*place, *transition), RepeatedArc::Raised);
    EXPECT_EQ(ChainWeights(place), (std::vector<int>{6, 6, 6}));
}

TEST_F(RepeatedArcTest, StopsAtTheLargestWeight)
{
    for (CPNObject* object : {place, net.Objects().front().get(), std::next(net.Objects().begin())->get()}) {
        object->FirstArc();
        object->SetArcWeight(PN_MAX_WEIGHT);
    }
    EXPECT_EQ(RaiseRepeatedArc(*place, *transition), RepeatedArc::AtMaximum);
    EXPECT_EQ(ChainWeights(place), (std::vector<int>(3, PN_MAX_WEIGHT)));
}

TEST_F(RepeatedArcTest, NoArcToTheTargetFindsNothing)
{
    EXPECT_EQ(RaiseRepeatedArc(*transition, *place), RepeatedArc::None);
    EXPECT_EQ(RaiseRepeatedArc(*place, *place), RepeatedArc::None);
}

} // namespace
