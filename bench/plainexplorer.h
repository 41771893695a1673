#pragma once

// The plain way to explore a bounded net, for the benchmarks to measure the explorer against:
// breadth first, each marking a vector of counts kept in a hash set, no covering, no links, no
// findings. A count past a million ends it, incomplete: it is for bounded nets only.

#include "analysis/matrix.h"

#include <cstddef>
#include <vector>

struct PlainExploration
{
    std::size_t states = 0;
    std::size_t edges = 0;
    std::size_t deadlocks = 0;
    bool complete = false;
};

PlainExploration ExplorePlainly(const SparseArcs& arcs, const std::vector<int>& marking,
                                const std::vector<int>& capacity, std::size_t maxStates);
