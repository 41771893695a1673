#pragma once

// The firing rule of a place/transition net with capacities, shared by the state-space
// exploration and the token game. A transition is enabled when every place it takes from holds
// at least the input arc's weight, and when after firing no place holds more than its capacity;
// firing takes the input weights and puts the output weights. A capacity of -1 sets no limit, and
// a count of -1 (omega, an unbounded number) satisfies every input arc and stays omega.
//
// Counts a damaged file may hold are judged as well, so that the rule is total: a count below 0
// that is not omega, or above a finite capacity, stops every transition, since no firing can make
// such a marking sound.

#include "matrix.h"

#include <cstdint>
#include <span>
#include <vector>

inline constexpr int kOmega = -1;

enum class Firing
{
    Disabled,
    Enabled,
    Overflow, // a count would outgrow 32-bit integers
};

// Whether the count stops a transition even where the transition does not touch the place.
inline bool BlocksAll(std::int32_t count, std::int32_t capacity)
{
    return (count != kOmega && count < 0) || (count > capacity && capacity != -1);
}

// The places of the marking that stop every transition not touching them, ascending.
void FindBlocking(std::span<const std::int32_t> marking, std::span<const std::int32_t> capacity,
                  std::vector<int>& blocking);

// Fires one transition, given its arcs (places ascending) and the blocking places of from. The
// places are judged in order and the first one that stops the transition says how. When enabled,
// to (as many places as from) receives the marking after firing; otherwise it is left alone.
Firing FireTransition(std::span<const SparseArcs::Entry> arcs, std::span<const std::int32_t> from,
                      std::span<const std::int32_t> capacity, std::span<const int> blocking,
                      std::span<std::int32_t> to);

// The same for one transition column of a net's arcs, finding the blocking places itself; after,
// when given, receives the marking after firing. For callers that fire one transition at a time
// (the token game, replaying a sequence).
Firing FireTransition(const SparseArcs& arcs, int transition, std::span<const std::int32_t> marking,
                      std::span<const std::int32_t> capacity, std::vector<std::int32_t>* after = nullptr);
