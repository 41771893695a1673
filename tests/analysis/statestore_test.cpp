#include "analysis/statestore.h"

#include <gtest/gtest.h>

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

TEST(StateStoreTest, NetWithoutPlacesHasOneMarking)
{
    StateStore store(0);
    EXPECT_EQ(store.Find(nullptr), -1);
    EXPECT_EQ(store.Append(nullptr), 0u);
    EXPECT_EQ(store.Find(nullptr), 0);
}

} // namespace
