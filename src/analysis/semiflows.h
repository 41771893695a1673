#pragma once

// What the structure of a net alone tells of every run from its initial marking, whatever the
// capacities: weightings of the places that no transition raises (y >= 0 with y·C <= 0, C the net
// change, in which a self-loop cancels). Along any firing sequence such a weighted sum of the counts
// never grows, so a place with a positive weight holds at most y·M0 / y_p tokens, and a transition
// that lowers the sum fires at most y·M0 / -(y·C)_t times. P-semiflows (y >= 0, y·C = 0) keep the
// sum; T-semiflows (x >= 0, C·x = 0) are the firing counts that come back to the same marking. The
// exploration uses the bounds to skip covering checks, the liveness levels to settle what the
// coverability graph leaves open, and the course's toolbox shows the semiflows themselves.

#include "matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::int64_t kNoBound = -1;

struct StructuralBounds
{
    // Per place: the most tokens it can hold, from a weighting that gives it a positive weight;
    // kNoBound where none is known.
    std::vector<std::int64_t> placeBound;
    // Per transition: the most times it can fire along any run, from a weighting it lowers;
    // kNoBound where none is known.
    std::vector<std::int64_t> firingBound;
    // False when a limit ended the search before every place and transition was looked at: what
    // is given holds, but more may.
    bool complete = false;
};

// marking has one entry per place of arcs; a count below zero (omega, or damaged) leaves every
// place and transition whose weighting would need it without a bound.
StructuralBounds FindStructuralBounds(const SparseArcs& arcs, const std::vector<int>& marking);

struct Semiflows
{
    // Each of minimal support, its weights the smallest whole numbers with that support.
    std::vector<std::vector<std::int64_t>> flows;
    // False when a limit on their number or on the work ended the search.
    bool complete = false;
};

// y >= 0 with y·C = 0, one weight per place.
Semiflows FindPSemiflows(const SparseArcs& arcs, std::size_t maxFlows = 1000);
// x >= 0 with C·x = 0, one count per transition.
Semiflows FindTSemiflows(const SparseArcs& arcs, std::size_t maxFlows = 1000);
