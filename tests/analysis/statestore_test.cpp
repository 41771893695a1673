#include "analysis/statestore.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace {

std::vector<std::int32_t> Read(const StateStore& store, std::size_t state)
{
    std::vector<std::int32_t> marking(static_cast<std::size_t>(store.PlaceCount()));
    store.Decode(state, marking.data());
    return marking;
}

TEST(StateStoreTest, FindsWhatItStoredAcrossWidenings)
{
    // Small counts first, then ones that need two and four bytes a place.
    const std::vector<std::vector<std::int32_t>> markings = {
        {0, 1, -1},
        {127, -128, 3},
        {128, 0, 0},
        {-1, 32767, 5},
        {70000, -2, 1},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 0}};
    StateStore store(3);
    for (std::size_t k = 0; k < markings.size(); ++k) {
        EXPECT_EQ(store.Find(markings[k].data()), -1);
        EXPECT_EQ(store.Append(markings[k].data()), k);
        for (std::size_t j = 0; j <= k; ++j) {
            EXPECT_EQ(store.Find(markings[j].data()), static_cast<std::int64_t>(j));
            EXPECT_EQ(Read(store, j), markings[j]);
        }
    }
}

TEST(StateStoreTest, ManyStatesAcrossChunksAndTableGrowth)
{
    StateStore store(2);
    for (std::int32_t v = 0; v < 20000; ++v) {
        const std::int32_t marking[2] = {v % 200, v / 200};
        ASSERT_EQ(store.Append(marking), static_cast<std::size_t>(v));
    }
    for (std::int32_t v = 0; v < 20000; v += 7) {
        const std::int32_t marking[2] = {v % 200, v / 200};
        ASSERT_EQ(store.Find(marking), v);
    }
    const std::int32_t absent[2] = {200, 0};
    EXPECT_EQ(store.Find(absent), -1);
}

// Each place takes the bits its counts have needed: safe markings a bit a place; a count past them
// (or omega, or a count below zero from a damaged file) widens that place and packs every stored
// marking anew, which must still be found and read back as it was.
TEST(StateStoreTest, PlacesWidenWhenACountOutgrowsTheirBits)
{
    struct Step
    {
        const char* name;
        std::vector<std::int32_t> marking;
        std::vector<int> bits; // per place once the marking is stored
    };
    const Step steps[] = {
        {"safe markings", {0, 1, 0, 1}, {1, 1, 1, 1}},
        {"another safe one", {1, 1, 0, 0}, {1, 1, 1, 1}},
        {"two tokens", {2, 1, 0, 0}, {2, 1, 1, 1}},
        {"omega beside them", {2, -1, 0, 1}, {2, 2, 1, 1}},
        {"a count of many bits", {3, 0, 1000, 0}, {2, 2, 10, 1}},
        {"below omega", {0, 0, 0, -5}, {2, 2, 10, 3}},
        {"the largest count", {std::numeric_limits<std::int32_t>::max(), 0, 0, 0}, {31, 2, 10, 3}},
        {"the smallest", {0, 0, std::numeric_limits<std::int32_t>::min(), 0}, {31, 2, 32, 3}},
    };
    StateStore store(4);
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(steps[k].name);
        const unsigned packing = store.Packing();
        EXPECT_EQ(store.Find(steps[k].marking.data()), -1);
        EXPECT_EQ(store.Append(steps[k].marking.data()), k);
        std::vector<int> bits;
        for (int t = 0; t < store.PlaceCount(); ++t)
            bits.push_back(store.PlaceBits(t));
        EXPECT_EQ(bits, steps[k].bits);
        // A key prepared before a widening is told apart by the packing.
        EXPECT_EQ(store.Packing() != packing, k > 0 && steps[k].bits != steps[k - 1].bits);
        for (std::size_t j = 0; j <= k; ++j) {
            EXPECT_EQ(store.Find(steps[j].marking.data()), static_cast<std::int64_t>(j));
            EXPECT_EQ(Read(store, j), steps[j].marking);
        }
    }
}

TEST(StateStoreTest, SafeMarkingsTakeABitAPlace)
{
    StateStore store(20);
    std::vector<std::int32_t> marking(20, 0);
    for (std::int32_t v = 0; v < 5000; ++v) {
        for (int t = 0; t < 20; ++t)
            marking[static_cast<std::size_t>(t)] = (v >> t) & 1;
        ASSERT_EQ(store.Append(marking.data()), static_cast<std::size_t>(v));
    }
    EXPECT_EQ(store.StateBytes(), 3u);
    for (std::int32_t v = 0; v < 5000; v += 13) {
        for (int t = 0; t < 20; ++t)
            marking[static_cast<std::size_t>(t)] = (v >> t) & 1;
        ASSERT_EQ(store.Find(marking.data()), v);
        ASSERT_EQ(Read(store, static_cast<std::size_t>(v)), marking);
    }
}

TEST(StateStoreTest, NetWithoutPlacesHasOneMarking)
{
    StateStore store(0);
    EXPECT_EQ(store.Find(nullptr), -1);
    EXPECT_EQ(store.Append(nullptr), 0u);
    EXPECT_EQ(store.Find(nullptr), 0);
}

} // namespace
