#pragma once

// The liveness level of each transition as far as the state space proves it. On a bounded net the
// reachability graph gives every level exactly. On an unbounded one the coverability graph stands
// for many markings at once: each of its nodes covers every reachable marking it stands for (the
// same count wherever the node holds no omega), and each step of a run is an edge from the node of
// its marking, so a transition enabled in no node never fires and one on no cycle of nodes fires
// only boundedly often; but it takes more to show that a transition fires for ever, and the level
// is then the range between what is proven.

#include "semiflows.h"

#include <cstdint>
#include <vector>

// Liveness levels of a transition. Level 2 (fires as often as one likes on some run) is not told
// apart: on a finite reachability graph a transition fires arbitrarily often only by going round
// a cycle, so levels 2 and 3 coincide.
namespace LivenessLevel {
inline constexpr int Dead = 0;     // never enabled
inline constexpr int Fires = 1;    // fires at least once
inline constexpr int Infinite = 3; // lies on a cycle of the reachability graph
inline constexpr int Live = 4;     // can fire again from every reachable marking
} // namespace LivenessLevel

// A level known to lie between low and high, both included: exact where they are equal. As the
// lowest level of a net's transitions, the lowest of their lows and of their highs.
struct LevelRange
{
    int low = 0;
    int high = LivenessLevel::Live;
    bool Exact() const { return low == high; }
    bool operator==(const LevelRange&) const = default;
};

// What the state space shows of each transition, one entry per transition.
struct LevelEvidence
{
    // Enabled in some node.
    std::vector<bool> fires;
    // On an edge inside a strongly connected component of the graph.
    std::vector<bool> onCycle;
    // On such an edge between markings without omega: a real cycle of reachable markings.
    std::vector<bool> onExactCycle;
    // On a firing sequence that, replayed from a reachable marking, reaches one at least as large
    // in every place and equal in every place with a limit, so that it can be repeated for ever.
    std::vector<bool> pumped;
    // Absent from a component that no edge leaves: once there, it never fires again. Shown on an
    // unbounded net only where that node stands for a reachable marking, as every node does.
    std::vector<bool> stuck;
    // Enabled again from every reachable marking: on a bounded net, present in every component no
    // edge leaves; on an unbounded one, the same among the transitions that take tokens only from
    // places that never hold omega or that always hold enough (their steps fire from every marking
    // a node stands for).
    std::vector<bool> alwaysAgain;
    // The most times it can fire on any run, from the net's structure; kNoBound where not known.
    std::vector<std::int64_t> firingBounds;
};

// The level range of every transition from the evidence.
std::vector<LevelRange> LevelRanges(const LevelEvidence& evidence);

// The lowest level among the ranges; a net without transitions is live at every level.
LevelRange LowestLevel(const std::vector<LevelRange>& levels);
