#include "workbench/editor/netselection.h"

#include "netfixture.h"

#include <gtest/gtest.h>

namespace {

// P1 -> three bend points -> T2 -> two bend points -> P3, and a lone place P4 far away.
class NetSelectionTest : public testing::Test
{
protected:
    NetSelectionTest()
    {
        place = AddPlaceAt(net, 100, 100);
        transition = AddTransitionAt(net, 300, 80);
        output = AddPlaceAt(net, 500, 100);
        lone = AddPlaceAt(net, 800, 800);
        into = AddChain(net, place, transition, {{150, 100}, {200, 100}, {250, 100}});
        outOf = AddChain(net, transition, output, {{350, 100}, {450, 100}});
    }

    static int SelectedCount(const std::vector<CPNObject*>& objects)
    {
        int count = 0;
        for (const CPNObject* object : objects)
            count += object->GetState() == PN_STATE_SELECTED;
        return count;
    }

    CPNPetriNet net;
    CPNObject* place = nullptr;
    CPNObject* transition = nullptr;
    CPNObject* output = nullptr;
    CPNObject* lone = nullptr;
    std::vector<CPNObject*> into;
    std::vector<CPNObject*> outOf;
    ScriptedPrompt no{false};
    ScriptedPrompt yes{true};
};

TEST_F(NetSelectionTest, SelectArcChainSelectsTheWholeChainFromAnyBendPoint)
{
    for (std::size_t start = 0; start < into.size(); ++start) {
        DeselectAll(net);
        SelectArcChain(net, into[start]);
        EXPECT_EQ(SelectedCount(into), 3) << "from bend point " << start;
        EXPECT_EQ(SelectedCount(outOf), 0);
        EXPECT_NE(place->GetState(), PN_STATE_SELECTED);
        EXPECT_NE(transition->GetState(), PN_STATE_SELECTED);
    }
    SelectArcChain(net, place); // not a bend point: nothing happens
    SelectArcChain(net, nullptr);
}

TEST_F(NetSelectionTest, SelectedArcWeightReachesEveryLinkOfTheChain)
{
    SelectArcChain(net, into[1]);
    SetSelectedArcWeight(net, 7);
    EXPECT_EQ(ChainWeights(place), (std::vector<int>{7, 7, 7, 7}));
    EXPECT_EQ(ChainWeights(transition), (std::vector<int>{1, 1, 1}));
}

TEST_F(NetSelectionTest, SelectingAnObjectInABoxSelectsItsArcs)
{
    // The transition's centre (305, 100) is in the box; its top-left corner alone would not be.
    SetObjectsInBox(net, PN_STATE_SELECTED, {302, 90, 310, 110}, no);
    EXPECT_EQ(transition->GetState(), PN_STATE_SELECTED);
    EXPECT_EQ(SelectedCount(into), 3);
    EXPECT_EQ(SelectedCount(outOf), 2);
    EXPECT_NE(place->GetState(), PN_STATE_SELECTED);
    EXPECT_NE(output->GetState(), PN_STATE_SELECTED);

    SetObjectsInBox(net, PN_STATE_CLEARED, {302, 90, 310, 110}, no);
    for (const auto& object : net.Objects())
        EXPECT_EQ(object->GetState(), PN_STATE_CLEARED);
    EXPECT_TRUE(no.asked.empty());
}

TEST_F(NetSelectionTest, TransitionOutsideByItsCentreIsNotInTheBox)
{
    SetObjectsInBox(net, PN_STATE_SELECTED, {295, 75, 304, 95}, no);
    EXPECT_NE(transition->GetState(), PN_STATE_SELECTED);
}

TEST_F(NetSelectionTest, DeletingAsksOnceAndNoKeepsEverything)
{
    EXPECT_FALSE(SetObjectsInBox(net, PN_STATE_ACTIVE, {0, 0, 600, 200}, no));
    EXPECT_EQ(no.asked, (std::vector<std::u16string>{kConfirmDeleteMessage}));
    EXPECT_EQ(net.Objects().size(), 9u);
}

TEST_F(NetSelectionTest, DeletingWithYesRemovesTheObjectsAndTheirArcs)
{
    // The box holds the transition only: both of its arcs go with it.
    EXPECT_TRUE(SetObjectsInBox(net, PN_STATE_ACTIVE, {290, 90, 320, 110}, yes));
    EXPECT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(net.Objects().size(), 3u);
    EXPECT_TRUE(Contains(net, place));
    EXPECT_FALSE(Contains(net, transition));
    EXPECT_TRUE(place->Arcs().empty());

    // Two places at once, one question.
    EXPECT_TRUE(SetObjectsInBox(net, PN_STATE_ACTIVE, {0, 0, 600, 200}, yes));
    EXPECT_EQ(yes.asked.size(), 2u);
    EXPECT_EQ(net.Objects().size(), 1u);
    EXPECT_TRUE(Contains(net, lone));
}

TEST_F(NetSelectionTest, AnEmptyBoxAsksNothing)
{
    EXPECT_FALSE(SetObjectsInBox(net, PN_STATE_ACTIVE, {1000, 1000, 1100, 1100}, yes));
    EXPECT_TRUE(yes.asked.empty());
}

} // namespace
