#pragma once

// Storage for the markings of a state space: markings packed at one, two or four bytes a place
// (widened when a count no longer fits), kept in fixed-size chunks so that growing never copies
// them, and found again through an open-addressing hash table of state numbers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A growable array that allocates fixed-size chunks, so that it never needs twice its size while
// growing and never moves its elements.
template <class T> class ChunkedVector
{
public:
    static constexpr std::size_t kChunkShift = 14;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;

    void push_back(const T& value)
    {
        if ((m_size & (kChunkSize - 1)) == 0)
            m_chunks.push_back(std::make_unique_for_overwrite<T[]>(kChunkSize));
        (*this)[m_size++] = value;
    }
    T& operator[](std::size_t i) { return m_chunks[i >> kChunkShift][i & (kChunkSize - 1)]; }
    const T& operator[](std::size_t i) const { return m_chunks[i >> kChunkShift][i & (kChunkSize - 1)]; }
    std::size_t size() const { return m_size; }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_size = 0;
};

class StateStore
{
public:
    explicit StateStore(int places);

    int PlaceCount() const { return m_places; }
    std::size_t Count() const { return m_count; }
    // The state holding exactly these counts, or -1.
    std::int64_t Find(const std::int32_t* marking) const;
    // Find in two halves, so that a caller can prepare several look-ups (starting to fetch
    // their table slots) before making them. Prepare writes the packed marking (ByteSize()
    // bytes) and returns false when it does not fit; the prepared key is good while Width()
    // stays the same.
    bool Prepare(const std::int32_t* marking, std::uint8_t* packed, std::uint32_t& hash) const;
    std::int64_t FindPrepared(const std::uint8_t* packed, std::uint32_t hash) const;
    // Prepare for a marking that differs from a stored state's only in the given places: the
    // state's packed bytes are copied and those places encoded, which for a net of many places
    // costs far less than encoding them all.
    bool PrepareFrom(std::size_t state, const std::int32_t* marking, const std::vector<int>& changedPlaces,
                     std::uint8_t* packed, std::uint32_t& hash) const;
    int Width() const { return m_width; }
    std::size_t ByteSize() const { return static_cast<std::size_t>(m_places) * 4; }
    // Stores a marking that Find does not know; returns its state number.
    std::size_t Append(const std::int32_t* marking);
    void Decode(std::size_t state, std::int32_t* marking) const;

private:
    static constexpr std::size_t kStatesPerChunkShift = 12;
    static constexpr std::size_t kStatesPerChunk = std::size_t{1} << kStatesPerChunkShift;

    bool Fits(const std::int32_t* marking, int width) const;
    // False, with nothing written, when a count does not fit the present width.
    bool Encode(const std::int32_t* marking, std::uint8_t* out) const;
    template <class Packed> bool EncodeAs(const std::int32_t* marking, std::uint8_t* out) const;
    const std::uint8_t* StateBytes(std::size_t state) const;
    std::uint8_t* StateBytes(std::size_t state);
    std::uint64_t Hash(const std::uint8_t* bytes) const;
    bool SameBytes(const std::uint8_t* x, const std::uint8_t* y) const;
    void Widen(int width);
    void Rehash(std::size_t slots);
    void Insert(std::uint64_t slotValue);

    int m_places;
    int m_width = 1;
    std::size_t m_stateBytes;
    std::size_t m_count = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_chunks;
    // Per slot the low 32 bits of the marking's hash (which place the slot and spare most
    // comparisons) above the state number + 1; 0 for an empty slot. The size is a power of two,
    // at least twice the number of states.
    std::vector<std::uint64_t> m_slots;
    mutable std::vector<std::uint8_t> m_scratch;
};
