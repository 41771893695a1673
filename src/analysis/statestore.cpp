#include "statestore.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

} // namespace

StateStore::StateStore(int places)
    : m_places(places), m_stateBytes(static_cast<std::size_t>(places)), m_slots(1024, 0),
      m_scratch(static_cast<std::size_t>(places) * 4)
{
}

bool StateStore::Fits(const std::int32_t* marking, int width) const
{
    if (width == 4)
        return true;
    const std::int32_t low =
        width == 1 ? std::numeric_limits<std::int8_t>::min() : std::numeric_limits<std::int16_t>::min();
    const std::int32_t high =
        width == 1 ? std::numeric_limits<std::int8_t>::max() : std::numeric_limits<std::int16_t>::max();
    for (int t = 0; t < m_places; ++t) {
        if (marking[t] < low || marking[t] > high)
            return false;
    }
    return true;
}

template <class Packed> bool StateStore::EncodeAs(const std::int32_t* marking, std::uint8_t* out) const
{
    // Without an early exit both loops vectorise, which counts for markings of many places.
    std::int32_t low = 0;
    std::int32_t high = 0;
    for (int t = 0; t < m_places; ++t) {
        low = std::min(low, marking[t]);
        high = std::max(high, marking[t]);
    }
    if (low < std::numeric_limits<Packed>::min() || high > std::numeric_limits<Packed>::max())
        return false;
    for (int t = 0; t < m_places; ++t) {
        const auto v = static_cast<Packed>(marking[t]);
        std::memcpy(out + sizeof(Packed) * static_cast<std::size_t>(t), &v, sizeof(Packed));
    }
    return true;
}

bool StateStore::Encode(const std::int32_t* marking, std::uint8_t* out) const
{
    switch (m_width) {
    case 1:
        return EncodeAs<std::int8_t>(marking, out);
    case 2:
        return EncodeAs<std::int16_t>(marking, out);
    default:
        return EncodeAs<std::int32_t>(marking, out);
    }
}

void StateStore::Decode(std::size_t state, std::int32_t* marking) const
{
    const std::uint8_t* bytes = StateBytes(state);
    for (int t = 0; t < m_places; ++t) {
        if (m_width == 1) {
            marking[t] = static_cast<std::int8_t>(bytes[t]);
        } else if (m_width == 2) {
            std::int16_t v;
            std::memcpy(&v, bytes + 2 * t, 2);
            marking[t] = v;
        } else {
            std::memcpy(&marking[t], bytes + 4 * t, 4);
        }
    }
}

const std::uint8_t* StateStore::StateBytes(std::size_t state) const
{
    return m_chunks[state >> kStatesPerChunkShift].get() + (state & (kStatesPerChunk - 1)) * m_stateBytes;
}

std::uint8_t* StateStore::StateBytes(std::size_t state)
{
    return m_chunks[state >> kStatesPerChunkShift].get() + (state & (kStatesPerChunk - 1)) * m_stateBytes;
}

std::uint64_t StateStore::Hash(const std::uint8_t* bytes) const
{
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    std::size_t i = 0;
    for (; i + 8 <= m_stateBytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        h ^= h >> 32;
    }
    // The last few bytes one by one: a call to copy a handful of bytes costs more than the hash.
    std::uint64_t tail = 0;
    for (std::size_t k = m_stateBytes; k-- > i;)
        tail = (tail << 8) | bytes[k];
    return Mix(h ^ tail);
}

bool StateStore::Prepare(const std::int32_t* marking, std::uint8_t* packed, std::uint32_t& hash) const
{
    if (!Encode(marking, packed))
        return false;
    hash = static_cast<std::uint32_t>(Hash(packed));
    __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    return true;
}

bool StateStore::PrepareFrom(std::size_t state, const std::int32_t* marking,
                             const std::vector<int>& changedPlaces, std::uint8_t* packed,
                             std::uint32_t& hash) const
{
    std::memcpy(packed, StateBytes(state), m_stateBytes);
    const std::int32_t low = m_width == 1 ? std::numeric_limits<std::int8_t>::min()
                                          : (m_width == 2 ? std::numeric_limits<std::int16_t>::min()
                                                          : std::numeric_limits<std::int32_t>::min());
    const std::int32_t high = m_width == 1 ? std::numeric_limits<std::int8_t>::max()
                                           : (m_width == 2 ? std::numeric_limits<std::int16_t>::max()
                                                           : std::numeric_limits<std::int32_t>::max());
    for (int t : changedPlaces) {
        const std::int32_t count = marking[t];
        if (count < low || count > high)
            return false;
        if (m_width == 1) {
            packed[t] = static_cast<std::uint8_t>(static_cast<std::int8_t>(count));
        } else if (m_width == 2) {
            const auto v = static_cast<std::int16_t>(count);
            std::memcpy(packed + 2 * static_cast<std::size_t>(t), &v, 2);
        } else {
            std::memcpy(packed + 4 * static_cast<std::size_t>(t), &count, 4);
        }
    }
    hash = static_cast<std::uint32_t>(Hash(packed));
    __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    return true;
}

bool StateStore::SameBytes(const std::uint8_t* x, const std::uint8_t* y) const
{
    // Markings are short: compared a word at a time in place, a call would cost more.
    std::size_t i = 0;
    for (; i + 8 <= m_stateBytes; i += 8) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, x + i, 8);
        std::memcpy(&b, y + i, 8);
        if (a != b)
            return false;
    }
    for (; i < m_stateBytes; ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

std::int64_t StateStore::FindPrepared(const std::uint8_t* packed, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = m_slots[slot];
        if (entry == 0)
            return -1;
        const auto state = static_cast<std::uint32_t>(entry) - 1;
        if ((entry >> 32) == hash && SameBytes(StateBytes(state), packed))
            return state;
    }
}

std::int64_t StateStore::Find(const std::int32_t* marking) const
{
    std::uint32_t hash = 0;
    if (!Prepare(marking, m_scratch.data(), hash))
        return -1;
    return FindPrepared(m_scratch.data(), hash);
}

std::size_t StateStore::Append(const std::int32_t* marking)
{
    while (!Fits(marking, m_width))
        Widen(m_width * 2);
    if ((m_count & (kStatesPerChunk - 1)) == 0)
        m_chunks.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kStatesPerChunk * m_stateBytes));
    const std::size_t state = m_count++;
    Encode(marking, StateBytes(state));
    // Kept at most half full so that probes stay short.
    if (m_count * 2 > m_slots.size())
        Rehash(m_slots.size() * 2);
    Insert(static_cast<std::uint64_t>(static_cast<std::uint32_t>(Hash(StateBytes(state)))) << 32 |
           (state + 1));
    return state;
}

void StateStore::Insert(std::uint64_t slotValue)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = (slotValue >> 32) & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = slotValue;
}

// Moves the entries into a table of the given size; the hashes they keep place them anew.
void StateStore::Rehash(std::size_t slots)
{
    std::vector<std::uint64_t> old(slots, 0);
    old.swap(m_slots);
    for (std::uint64_t entry : old) {
        if (entry != 0)
            Insert(entry);
    }
}

void StateStore::Widen(int width)
{
    const StateStore old = [this] {
        StateStore copy(m_places);
        copy.m_width = m_width;
        copy.m_stateBytes = m_stateBytes;
        copy.m_count = m_count;
        copy.m_chunks = std::move(m_chunks);
        return copy;
    }();
    m_width = width;
    m_stateBytes = static_cast<std::size_t>(m_places) * static_cast<std::size_t>(width);
    m_chunks.clear();
    std::vector<std::int32_t> marking(static_cast<std::size_t>(m_places));
    for (std::size_t state = 0; state < m_count; ++state) {
        if ((state & (kStatesPerChunk - 1)) == 0)
            m_chunks.push_back(
                std::make_unique_for_overwrite<std::uint8_t[]>(kStatesPerChunk * m_stateBytes));
        old.Decode(state, marking.data());
        Encode(marking.data(), StateBytes(state));
    }
    // The bytes changed, and with them the hashes.
    std::fill(m_slots.begin(), m_slots.end(), 0);
    for (std::size_t state = 0; state < m_count; ++state)
        Insert(static_cast<std::uint64_t>(static_cast<std::uint32_t>(Hash(StateBytes(state)))) << 32 |
               (state + 1));
}
