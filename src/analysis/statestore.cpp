#include "statestore.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

__extension__ using Wide = unsigned __int128;

constexpr std::uint32_t kStateMask = (std::uint32_t{1} << StateStore::kStateBits) - 1;

// The 128-bit product folded to 64 bits: one multiplication mixes every bit of a word into every
// bit of the result.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b)
{
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t Word(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// The first n (below 8) bytes of a word; every buffer holding markings has eight bytes to spare
// after the last one, so reading the whole word is safe.
std::uint64_t Head(const std::uint8_t* bytes, std::size_t n)
{
    return n == 0 ? 0 : Word(bytes) & (~std::uint64_t{0} >> (64 - 8 * n));
}

int BitsFor(std::int64_t values)
{
    int bits = 1;
    while (bits < 32 && (std::int64_t{1} << bits) < values)
        ++bits;
    return bits;
}

} // namespace

StateStore::StateStore(int places)
    : m_places(places), m_fields(static_cast<std::size_t>(places)), m_slots(1024, 0), m_scratch(BufferSize())
{
    // Counts 0 and 1 at first: a safe net never needs more than a bit a place.
    std::vector<Field> fields(static_cast<std::size_t>(places), Field{0, 1, 0, 1});
    Lay(fields);
}

void StateStore::Lay(const std::vector<Field>& fields)
{
    m_fields = fields;
    std::uint32_t shift = 0;
    for (Field& f : m_fields) {
        f.shift = shift;
        shift += static_cast<std::uint32_t>(f.bits);
    }
    m_stateBytes = (shift + 7) / 8;
    ++m_packing;
}

void StateStore::Put(int place, std::int32_t count, std::uint8_t* out) const
{
    const Field& f = m_fields[static_cast<std::size_t>(place)];
    const std::uint64_t code = static_cast<std::uint32_t>(count) - f.low;
    std::uint8_t* at = out + 8 * (f.shift >> 6);
    const unsigned bit = f.shift & 63;
    std::uint64_t word = Word(at);
    word = (word & ~(std::uint64_t{f.mask} << bit)) | (code << bit);
    std::memcpy(at, &word, 8);
    const unsigned end = bit + static_cast<unsigned>(f.bits);
    if (end > 64) {
        // The field runs on into the next word.
        const unsigned rest = end - 64;
        std::uint64_t next = Word(at + 8);
        next = (next & ~((std::uint64_t{1} << rest) - 1)) | (code >> (static_cast<unsigned>(f.bits) - rest));
        std::memcpy(at + 8, &next, 8);
    }
}

bool StateStore::Encode(const std::int32_t* marking, std::uint8_t* out) const
{
    for (int t = 0; t < m_places; ++t) {
        if (!Fits(t, marking[t]))
            return false;
    }
    // The bits are gathered in a word and stored a word at a time: reading back bytes just
    // stored, as Put does, stalls the processor on every place.
    std::uint64_t word = 0;
    unsigned filled = 0;
    for (int t = 0; t < m_places; ++t) {
        const Field& f = m_fields[static_cast<std::size_t>(t)];
        const std::uint64_t code = static_cast<std::uint32_t>(marking[t]) - f.low;
        word |= code << filled;
        filled += static_cast<unsigned>(f.bits);
        if (filled >= 64) {
            std::memcpy(out, &word, 8);
            out += 8;
            filled -= 64;
            // The code's bits that did not fit start the next word.
            word = filled == 0 ? 0 : code >> (static_cast<unsigned>(f.bits) - filled);
        }
    }
    std::memcpy(out, &word, (filled + 7) / 8);
    return true;
}

void StateStore::Decode(std::size_t state, std::int32_t* marking) const
{
    const std::uint8_t* bytes = StateBytes(state);
    for (int t = 0; t < m_places; ++t) {
        const Field& f = m_fields[static_cast<std::size_t>(t)];
        const std::uint64_t word = Word(bytes + (f.shift >> 3));
        const auto code = static_cast<std::uint32_t>(word >> (f.shift & 7)) & f.mask;
        marking[t] = static_cast<std::int32_t>(code + f.low);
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

std::uint32_t StateStore::Hash(const std::uint8_t* bytes) const
{
    constexpr std::uint64_t kMultiplier = 0xa0761d6478bd642fULL;
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ m_stateBytes;
    std::size_t i = 0;
    for (; i + 8 <= m_stateBytes; i += 8)
        h = Fold(h ^ Word(bytes + i), kMultiplier);
    h = Fold(h ^ Head(bytes + i, m_stateBytes - i) ^ 0xe7037ed1a0b428dbULL, kMultiplier);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool StateStore::SameBytes(const std::uint8_t* x, const std::uint8_t* y) const
{
    std::size_t i = 0;
    for (; i + 8 <= m_stateBytes; i += 8) {
        if (Word(x + i) != Word(y + i))
            return false;
    }
    return Head(x + i, m_stateBytes - i) == Head(y + i, m_stateBytes - i);
}

bool StateStore::Prepare(const std::int32_t* marking, std::uint8_t* packed, std::uint32_t& hash) const
{
    if (!Encode(marking, packed))
        return false;
    hash = Hash(packed);
    __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    return true;
}

bool StateStore::PrepareFrom(std::size_t state, const std::int32_t* marking,
                             const std::vector<int>& changedPlaces, std::uint8_t* packed,
                             std::uint32_t& hash) const
{
    for (int t : changedPlaces) {
        if (!Fits(t, marking[t]))
            return false;
    }
    // Copied and changed a whole word at a time, at the same offsets as Hash reads them, so
    // that every read finds the word just stored whole.
    const std::uint8_t* from = StateBytes(state);
    for (std::size_t i = 0; i < m_stateBytes; i += 8) {
        const std::uint64_t word = Word(from + i);
        std::memcpy(packed + i, &word, 8);
    }
    for (int t : changedPlaces)
        Put(t, marking[t], packed);
    hash = Hash(packed);
    __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    return true;
}

std::int64_t StateStore::FindPrepared(const std::uint8_t* packed, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = hash & ~kStateMask;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0)
            return -1;
        const std::uint32_t state = (entry & kStateMask) - 1;
        if ((entry & ~kStateMask) == tag && SameBytes(StateBytes(state), packed))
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
    for (int t = 0; t < m_places; ++t) {
        if (!Fits(t, marking[t])) {
            Widen(marking);
            break;
        }
    }
    if ((m_count & (kStatesPerChunk - 1)) == 0)
        m_chunks.push_back(std::make_unique<std::uint8_t[]>(ChunkBytes()));
    const std::size_t state = m_count++;
    Encode(marking, StateBytes(state));
    if (m_count * 4 > m_slots.size() * 3)
        Rehash(m_slots.size() * 2);
    else
        Insert(Hash(StateBytes(state)), state);
    return state;
}

void StateStore::Insert(std::uint32_t hash, std::size_t state)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = hash & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = (hash & ~kStateMask) | static_cast<std::uint32_t>(state + 1);
}

// The hashes are worked out again from the markings, so the old table can go before the new one
// is allocated.
void StateStore::Rehash(std::size_t slots)
{
    m_slots = {};
    m_slots.resize(slots, 0);
    for (std::size_t state = 0; state < m_count; ++state)
        Insert(Hash(StateBytes(state)), state);
}

void StateStore::Widen(const std::int32_t* marking)
{
    // While there are few states packing anew costs next to nothing, and most places find their
    // range then.
    if (m_count >= kStatesPerChunk)
        ++m_widenings;
    const bool everyPlace = m_widenings > kWideningsOnePlaceAtATime;
    std::vector<Field> fields = m_fields;
    for (int t = 0; t < m_places; ++t) {
        Field& f = fields[static_cast<std::size_t>(t)];
        if (Fits(t, marking[t]) && !everyPlace)
            continue;
        const std::int64_t low = static_cast<std::int32_t>(f.low);
        const std::int64_t high = low + f.mask;
        const std::int64_t newLow = std::min<std::int64_t>(low, marking[t]);
        const std::int64_t newHigh = std::max<std::int64_t>(high, marking[t]);
        f.bits = std::max(2 * f.bits, BitsFor(newHigh - newLow + 1));
        if (f.bits >= 32) {
            f.bits = 32;
            f.low = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::min());
            f.mask = std::numeric_limits<std::uint32_t>::max();
        } else {
            f.low = static_cast<std::uint32_t>(static_cast<std::int32_t>(newLow));
            f.mask = (std::uint32_t{1} << f.bits) - 1;
        }
    }
    StateStore old(0);
    old.m_places = m_places;
    old.m_fields = m_fields;
    old.m_stateBytes = m_stateBytes;
    old.m_chunks = std::move(m_chunks);
    Lay(fields);
    m_chunks.clear();
    std::vector<std::int32_t> decoded(static_cast<std::size_t>(m_places));
    for (std::size_t state = 0; state < m_count; ++state) {
        if ((state & (kStatesPerChunk - 1)) == 0) {
            m_chunks.push_back(std::make_unique<std::uint8_t[]>(ChunkBytes()));
            // Each old chunk goes as soon as its states are packed anew.
            if (state > 0)
                old.m_chunks[(state >> kStatesPerChunkShift) - 1].reset();
        }
        old.Decode(state, decoded.data());
        Encode(decoded.data(), StateBytes(state));
    }
    // The bytes changed, and with them the hashes.
    Rehash(m_slots.size());
}

std::size_t StateStore::MemoryBytes() const
{
    return m_chunks.size() * ChunkBytes() + m_slots.size() * sizeof(std::uint32_t) +
           m_fields.size() * sizeof(Field) + m_scratch.size();
}

std::size_t StateStore::NextGrowthBytes() const
{
    std::size_t bytes = 0;
    if ((m_count & (kStatesPerChunk - 1)) == 0)
        bytes += ChunkBytes();
    if ((m_count + 1) * 4 > m_slots.size() * 3)
        bytes += m_slots.size() * sizeof(std::uint32_t);
    return bytes;
}
