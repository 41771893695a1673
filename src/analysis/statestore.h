#pragma once

// Storage for the markings of a state space: each place packed to the bits its counts have needed
// so far (widened, and every marking packed anew, when a count no longer fits; omega has a code of
// its own), the packed markings side by side in fixed-size chunks so that growing never copies
// them, and found again through one open-addressing hash table of state numbers.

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
    std::size_t MemoryBytes() const { return m_chunks.size() * kChunkSize * sizeof(T); }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_size = 0;
};

class StateStore
{
public:
    // The table keeps a state number in the low bits of a 32-bit slot and a few bits of the hash
    // above it, so that most probes are settled without touching the marking.
    static constexpr int kStateBits = 27;
    static constexpr std::size_t kMaxStates = (std::size_t{1} << kStateBits) - 1;

    explicit StateStore(int places);

    int PlaceCount() const { return m_places; }
    std::size_t Count() const { return m_count; }
    // The state holding exactly these counts, or -1.
    std::int64_t Find(const std::int32_t* marking) const;
    // Find in two halves, so that a caller can prepare several look-ups (starting to fetch
    // their table slots) before making them. Prepare writes the packed marking into a buffer of
    // BufferSize() bytes and returns false when it does not fit the present packing (such a
    // marking is no state); the prepared key is good while Packing() stays the same.
    bool Prepare(const std::int32_t* marking, std::uint8_t* packed, std::uint32_t& hash) const;
    std::int64_t FindPrepared(const std::uint8_t* packed, std::uint32_t hash) const;
    // Prepare for a marking that differs from a stored state's only in the given places: the
    // state's packed bytes are copied and those places encoded, which for a net of many places
    // costs far less than encoding them all.
    bool PrepareFrom(std::size_t state, const std::int32_t* marking, const std::vector<int>& changedPlaces,
                     std::uint8_t* packed, std::uint32_t& hash) const;
    // Changes whenever the markings are packed anew.
    unsigned Packing() const { return m_packing; }
    std::size_t BufferSize() const { return static_cast<std::size_t>(m_places) * 4 + 8; }
    // The bytes one marking takes at the present packing.
    std::size_t StateBytes() const { return m_stateBytes; }
    // The bits a place takes at the present packing.
    int PlaceBits(int place) const { return m_fields[static_cast<std::size_t>(place)].bits; }
    // Stores a marking that Find does not know; returns its state number. At most kMaxStates.
    std::size_t Append(const std::int32_t* marking);
    void Decode(std::size_t state, std::int32_t* marking) const;
    // The heap the store holds, and what the next Append may add to it at most.
    std::size_t MemoryBytes() const;
    std::size_t NextGrowthBytes() const;

private:
    static constexpr std::size_t kStatesPerChunkShift = 12;
    static constexpr std::size_t kStatesPerChunk = std::size_t{1} << kStatesPerChunkShift;
    // Packing anew touches every state; after this many times past the first chunk every widening
    // also doubles every place, so that a net of many growing places is not packed anew for each.
    static constexpr int kWideningsOnePlaceAtATime = 16;

    // A place's counts are stored as count - low in bits bits, starting at bit shift of the
    // marking; omega (-1) is a count like any other, so it takes a code of its own.
    struct Field
    {
        std::uint32_t low = static_cast<std::uint32_t>(-1);
        std::uint32_t mask = 3;
        std::uint32_t shift = 0;
        int bits = 2;
    };

    bool Fits(int place, std::int32_t count) const
    {
        const Field& f = m_fields[static_cast<std::size_t>(place)];
        return static_cast<std::uint32_t>(count) - f.low <= f.mask;
    }
    // Writes a place's code into a marking by the 64-bit words that start at out (a buffer with
    // eight bytes to spare after the marking).
    void Put(int place, std::int32_t count, std::uint8_t* out) const;
    // False, with nothing written, when a count does not fit the present packing.
    bool Encode(const std::int32_t* marking, std::uint8_t* out) const;
    const std::uint8_t* StateBytes(std::size_t state) const;
    std::uint8_t* StateBytes(std::size_t state);
    std::uint32_t Hash(const std::uint8_t* bytes) const;
    bool SameBytes(const std::uint8_t* x, const std::uint8_t* y) const;
    void Lay(const std::vector<Field>& fields);
    void Widen(const std::int32_t* marking);
    void Rehash(std::size_t slots);
    void Insert(std::uint32_t hash, std::size_t state);
    std::size_t ChunkBytes() const { return kStatesPerChunk * m_stateBytes + 8; }

    int m_places;
    std::vector<Field> m_fields;
    std::size_t m_stateBytes = 0;
    std::size_t m_count = 0;
    unsigned m_packing = 0;
    int m_widenings = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_chunks;
    // Per slot the top bits of the marking's hash above the state number + 1; 0 for an empty
    // slot. The size is a power of two, at most three quarters full.
    std::vector<std::uint32_t> m_slots;
    mutable std::vector<std::uint8_t> m_scratch;
};
