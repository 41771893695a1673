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

    int State(const CPNObject* object) const { return StateOf(states, object->GetID()); }

    int SelectedCount(const std::vector<CPNObject*>& objects) const
    {
        int count = 0;
        for (const CPNObject* object : objects)
            count += State(object) == PN_STATE_SELECTED;
        return count;
    }

    CPNPetriNet net;
    CPNObject* place = nullptr;
    CPNObject* transition = nullptr;
    CPNObject* output = nullptr;
    CPNObject* lone = nullptr;
    std::vector<CPNObject*> into;
    std::vector<CPNObject*> outOf;
    ObjectStates states;
    ScriptedPrompt no{false};
    ScriptedPrompt yes{true};
};

TEST_F(NetSelectionTest, SelectArcChainSelectsTheWholeChainFromAnyBendPoint)
{
    for (std::size_t start = 0; start < into.size(); ++start) {
        states.clear();
        SelectArcChain(net, into[start], states);
        EXPECT_EQ(SelectedCount(into), 3) << "from bend point " << start;
        EXPECT_EQ(SelectedCount(outOf), 0);
        EXPECT_NE(State(place), PN_STATE_SELECTED);
        EXPECT_NE(State(transition), PN_STATE_SELECTED);
    }
    SelectArcChain(net, place, states); // not a bend point: nothing happens
    SelectArcChain(net, nullptr, states);
}

TEST_F(NetSelectionTest, SelectedArcWeightReachesEveryLinkOfTheChain)
{
    SelectArcChain(net, into[1], states);
    SetSelectedArcWeight(net, 7, states);
    EXPECT_EQ(ChainWeights(place), (std::vector<int>{7, 7, 7, 7}));
    EXPECT_EQ(ChainWeights(transition), (std::vector<int>{1, 1, 1}));
}

TEST_F(NetSelectionTest, SelectingAnObjectInABoxSelectsItsArcs)
{
    // The transition's centre (305, 100) is in the box; its top-left corner alone would not be.
    SetObjectsInBox(net, PN_STATE_SELECTED, {302, 90, 310, 110}, no, states);
    EXPECT_EQ(State(transition), PN_STATE_SELECTED);
    EXPECT_EQ(SelectedCount(into), 3);
    EXPECT_EQ(SelectedCount(outOf), 2);
    EXPECT_NE(State(place), PN_STATE_SELECTED);
    EXPECT_NE(State(output), PN_STATE_SELECTED);

    SetObjectsInBox(net, PN_STATE_CLEARED, {302, 90, 310, 110}, no, states);
    for (const auto& object : net.Objects())
        EXPECT_EQ(State(object.get()), PN_STATE_CLEARED);
    EXPECT_TRUE(no.asked.empty());
}

TEST_F(NetSelectionTest, TransitionOutsideByItsCentreIsNotInTheBox)
{
    SetObjectsInBox(net, PN_STATE_SELECTED, {295, 75, 304, 95}, no, states);
    EXPECT_NE(State(transition), PN_STATE_SELECTED);
}

TEST_F(NetSelectionTest, DeletingAsksOnceAndNoKeepsEverything)
{
    EXPECT_FALSE(SetObjectsInBox(net, PN_STATE_ACTIVE, {0, 0, 600, 200}, no, states));
    EXPECT_EQ(no.asked, (std::vector<std::u16string>{kConfirmDeleteMessage}));
    EXPECT_EQ(net.Objects().size(), 9u);
}

TEST_F(NetSelectionTest, DeletingWithYesRemovesTheObjectsAndTheirArcs)
{
    const int placeId = place->GetID();
    const int transitionId = transition->GetID();
    // The box holds the transition only: both of its arcs go with it.
    EXPECT_TRUE(SetObjectsInBox(net, PN_STATE_ACTIVE, {290, 90, 320, 110}, yes, states));
    EXPECT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(net.Objects().size(), 3u);
    EXPECT_EQ(ObjectById(net, placeId), place);
    EXPECT_EQ(ObjectById(net, transitionId), nullptr);
    EXPECT_TRUE(place->Arcs().empty());

    // Two places at once, one question.
    EXPECT_TRUE(SetObjectsInBox(net, PN_STATE_ACTIVE, {0, 0, 600, 200}, yes, states));
    EXPECT_EQ(yes.asked.size(), 2u);
    EXPECT_EQ(net.Objects().size(), 1u);
    EXPECT_EQ(ObjectById(net, lone->GetID()), lone);
}

TEST_F(NetSelectionTest, AnEmptyBoxAsksNothing)
{
    EXPECT_FALSE(SetObjectsInBox(net, PN_STATE_ACTIVE, {1000, 1000, 1100, 1100}, yes, states));
    EXPECT_TRUE(yes.asked.empty());
}

} // namespace
