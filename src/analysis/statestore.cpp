#include "statestore.h"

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
    : m_places(places), m_stateBytes(static_cast<std::size_t>(places)), m_slots(16, 0),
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

void StateStore::Encode(const std::int32_t* marking, std::uint8_t* out) const
{
    for (int t = 0; t < m_places; ++t) {
        if (m_width == 1) {
            out[t] = static_cast<std::uint8_t>(static_cast<std::int8_t>(marking[t]));
        } else if (m_width == 2) {
            const auto v = static_cast<std::int16_t>(marking[t]);
            std::memcpy(out + 2 * t, &v, 2);
        } else {
            std::memcpy(out + 4 * t, &marking[t], 4);
        }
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
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, m_stateBytes - i);
    return Mix(h ^ tail);
}

std::int64_t StateStore::Find(const std::int32_t* marking) const
{
    if (!Fits(marking, m_width))
        return -1;
    Encode(marking, m_scratch.data());
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = Hash(m_scratch.data()) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0)
            return -1;
        if (std::memcmp(StateBytes(entry - 1), m_scratch.data(), m_stateBytes) == 0)
            return entry - 1;
    }
}

std::size_t StateStore::Append(const std::int32_t* marking)
{
    while (!Fits(marking, m_width))
        Widen(m_width * 2);
    if ((m_count & (kStatesPerChunk - 1)) == 0)
        m_chunks.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kStatesPerChunk * m_stateBytes));
    const std::size_t state = m_count++;
    Encode(marking, StateBytes(state));
    // Kept at most three quarters full so that probes stay short.
    if (m_count * 4 > m_slots.size() * 3)
        Rehash(m_slots.size() * 2);
    else
        Insert(static_cast<std::uint32_t>(state));
    return state;
}

void StateStore::Insert(std::uint32_t state)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = Hash(StateBytes(state)) & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = state + 1;
}

void StateStore::Rehash(std::size_t slots)
{
    m_slots.assign(slots, 0);
    m_slots.shrink_to_fit();
    for (std::size_t state = 0; state < m_count; ++state)
        Insert(static_cast<std::uint32_t>(state));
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
    Rehash(m_slots.size());
}

std::size_t StateStore::MemoryBytes() const
{
    return m_chunks.size() * kStatesPerChunk * m_stateBytes + m_slots.capacity() * sizeof(std::uint32_t);
}
