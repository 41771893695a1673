#include "workbench/document/simulation.h"

#include "model/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// P1 -> T1 -> P2 with weights 1, built the way the editor builds arcs.
class SimulationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        net.AddPlace(1, 100, 100);
        net.AddTransition(2, 200, 80);
        net.AddPlace(3, 300, 100);
        Object(1)->AddArc(Object(2));
        Object(2)->AddArc(Object(3));
        Object(1)->SetTokens(1);
    }

    CPNObject* Object(int id)
    {
        for (const auto& object : net.Objects())
            if (object->GetID() == id)
                return object.get();
        return nullptr;
    }

    CPNPetriNet net;
    Simulation simulation;
};

} // namespace

TEST_F(SimulationTest, FiringMovesTheTokenAndDisablesTheTransition)
{
    simulation.SetOn(true, &net);
    EXPECT_EQ(simulation.ResultOf(2), Simulation::CanFire);
    EXPECT_TRUE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(1)->GetTokens(), 0);
    EXPECT_EQ(Object(3)->GetTokens(), 1);
    EXPECT_EQ(simulation.ResultOf(2), Simulation::CannotFire);
    EXPECT_FALSE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(3)->GetTokens(), 1);
}

TEST_F(SimulationTest, NothingFiresWhileTheGameIsOffAndTheMarkingReachedStays)
{
    EXPECT_FALSE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(1)->GetTokens(), 1);
    simulation.SetOn(true, &net);
    simulation.FireClicked(net, 2);
    simulation.SetOn(false, &net);
    EXPECT_EQ(Object(3)->GetTokens(), 1);
    simulation.SetOn(true, &net);
    EXPECT_EQ(simulation.ResultOf(2), Simulation::CannotFire);
}

TEST_F(SimulationTest, AFullOutputPlaceStopsTheTransition)
{
    Object(3)->SetCapacity(2);
    Object(3)->SetTokens(2);
    simulation.SetOn(true, &net);
    EXPECT_EQ(simulation.ResultOf(2), Simulation::CannotFire);
    EXPECT_FALSE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(1)->GetTokens(), 1);
    EXPECT_EQ(Object(3)->GetTokens(), 2);
}

TEST_F(SimulationTest, ASelfLoopNeedsItsTokens)
{
    // T2 also takes from and gives back to P3, which is empty.
    Object(3)->AddArc(Object(2));
    simulation.SetOn(true, &net);
    EXPECT_EQ(simulation.ResultOf(2), Simulation::CannotFire);
    Object(3)->SetTokens(1);
    simulation.RecomputeEnabled(net);
    EXPECT_TRUE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(1)->GetTokens(), 0);
    EXPECT_EQ(Object(3)->GetTokens(), 1);
}

TEST_F(SimulationTest, CapacityMinusOneSetsNoLimit)
{
    // Older files keep -1 for an unlimited place; no setter produces it, so it is read from a body
    // whose capacity field says so.
    CArchive store(NetClasses());
    CPNPlace(4, 300, 200).Serialize(store);
    std::vector<std::uint8_t> bytes = store.Bytes();
    std::fill(bytes.end() - 8, bytes.end() - 4, std::uint8_t{0xFF});
    CArchive load(bytes, NetClasses());
    auto unlimited = std::make_unique<CPNPlace>();
    unlimited->Serialize(load);
    ASSERT_EQ(unlimited->GetCapacity(), -1);
    Object(2)->AddArc(unlimited.get());
    net.AddObject(std::move(unlimited));

    simulation.SetOn(true, &net);
    EXPECT_TRUE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(4)->GetTokens(), 1);
    EXPECT_EQ(Object(4)->GetCapacity(), -1);
}

TEST_F(SimulationTest, TransitionsWithoutEnoughTokensOrUnknownIdsCannotFire)
{
    Object(1)->SetTokens(0);
    simulation.SetOn(true, &net);
    EXPECT_EQ(simulation.Fire(net, 2, false), Simulation::CannotFire);
    EXPECT_EQ(simulation.Fire(net, 99, false), Simulation::CannotFire);
    EXPECT_EQ(simulation.ResultOf(99), 0);

    CPNPetriNet empty;
    simulation.Rebuild(&empty);
    EXPECT_TRUE(simulation.Enabled().empty());
    simulation.Rebuild(nullptr);
    EXPECT_EQ(simulation.Fire(net, 2, true), Simulation::CannotFire);
}

TEST(SimulationSquareTest, OnlyTheTopSquareOfATransitionFiresIt)
{
    const CPNTransition upright(1, 100, 100);
    EXPECT_TRUE(Simulation::InFiringSquare(upright, {100, 100}));
    EXPECT_TRUE(Simulation::InFiringSquare(upright, {110, 110}));
    EXPECT_FALSE(Simulation::InFiringSquare(upright, {105, 111}));
    EXPECT_FALSE(Simulation::InFiringSquare(upright, {111, 105}));
}

TEST_F(SimulationTest, TheDefaultCapacityNeverStopsATransitionButACountTooLargeForTheFileDoes)
{
    // Place 3 has the default capacity, drawn as "~".
    Object(3)->SetTokens(32'767);
    simulation.SetOn(true, &net);
    EXPECT_TRUE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(3)->GetTokens(), 32'768);

    Object(1)->SetTokens(1);
    Object(3)->SetTokens(std::numeric_limits<std::int32_t>::max());
    simulation.RecomputeEnabled(net);
    EXPECT_EQ(simulation.ResultOf(2), Simulation::WouldOverflow);
    EXPECT_FALSE(simulation.FireClicked(net, 2));
    EXPECT_EQ(Object(3)->GetTokens(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Object(1)->GetTokens(), 1);
}
