#pragma once

// Finds, among many markings, those that a given marking covers (holds at least as many tokens
// in every place, omega counting as -1). The markings are grouped by the order they were added
// into blocks of 32, blocks of 32 blocks and so on, each keeping the least count of every place,
// so that a search enters only the blocks whose least counts the marking covers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class StateStore;

class CoverIndex
{
public:
    explicit CoverIndex(int places);

    // Adds the marking of a state; the entries keep the order they were added in.
    void Add(std::uint32_t state, const std::int32_t* marking);
    std::size_t Size() const { return m_states.size(); }
    std::size_t MemoryBytes() const
    {
        std::size_t bytes = m_states.capacity() * sizeof(std::uint32_t);
        for (const std::vector<std::int32_t>& least : m_least)
            bytes += least.capacity() * sizeof(std::int32_t);
        return bytes;
    }

    // Calls found(state) for every added state whose marking the given one covers, in the
    // order they were added, until found returns true; returns whether it did.
    template <class Found>
    bool AnyCovered(const std::int32_t* marking, const StateStore& store, Found found) const
    {
        const int top = kLevels - 1;
        for (std::size_t block = 0; block < BlockCount(top); ++block) {
            if (Search(top, block, marking, store, found))
                return true;
        }
        return false;
    }

private:
    static constexpr int kShift = 5;
    static constexpr std::size_t kFanOut = std::size_t{1} << kShift;
    static constexpr int kLevels = 6; // the top level's one block holds 2^30 entries

    std::size_t BlockCount(int level) const
    {
        const int shift = kShift * (level + 1);
        return (m_states.size() + (std::size_t{1} << shift) - 1) >> shift;
    }
    bool BlockCovered(int level, std::size_t block, const std::int32_t* marking) const;
    bool EntryCovered(std::size_t entry, const std::int32_t* marking, const StateStore& store) const;

    template <class Found>
    bool Search(int level, std::size_t block, const std::int32_t* marking, const StateStore& store,
                Found& found) const
    {
        if (!BlockCovered(level, block, marking))
            return false;
        const std::size_t first = block << kShift;
        if (level == 0) {
            for (std::size_t entry = first; entry < first + kFanOut && entry < m_states.size(); ++entry) {
                if (EntryCovered(entry, marking, store) && found(static_cast<std::size_t>(m_states[entry])))
                    return true;
            }
            return false;
        }
        for (std::size_t child = first; child < first + kFanOut && child < BlockCount(level - 1); ++child) {
            if (Search(level - 1, child, marking, store, found))
                return true;
        }
        return false;
    }

    int m_places;
    std::vector<std::uint32_t> m_states;
    // Per level, the least count of every place in each block, places of a block side by side.
    std::array<std::vector<std::int32_t>, kLevels> m_least;
    mutable std::vector<std::int32_t> m_decoded;
};
