#include "analysis/semiflows.h"

#include "analysis/properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>

namespace {

using Flow = std::vector<std::int64_t>;

// A transition by its arcs: (place, input weight, output weight), places ascending.
using Transition = std::vector<SparseArcs::Entry>;

SparseArcs Arcs(int places, std::vector<Transition> transitions)
{
    SparseArcs arcs;
    arcs.places = places;
    arcs.columns = std::move(transitions);
    return arcs;
}

// Two processes taking turns at one lock: idle0, critical0, idle1, critical1, lock.
SparseArcs MutualExclusion()
{
    return Arcs(5, {{{0, 1, 0}, {1, 0, 1}, {4, 1, 0}},
                    {{0, 0, 1}, {1, 1, 0}, {4, 0, 1}},
                    {{2, 1, 0}, {3, 0, 1}, {4, 1, 0}},
                    {{2, 0, 1}, {3, 1, 0}, {4, 0, 1}}});
}

// A producer (ready, waiting) putting parts into a buffer that a consumer (ready, busy) takes them
// from: producing, delivering, taking, consuming.
SparseArcs ProducerConsumer()
{
    return Arcs(5, {{{0, 1, 0}, {1, 0, 1}},
                    {{0, 0, 1}, {1, 1, 0}, {2, 0, 1}},
                    {{2, 1, 0}, {3, 1, 0}, {4, 0, 1}},
                    {{3, 0, 1}, {4, 1, 0}}});
}

SparseArcs Cycle(int places)
{
    std::vector<Transition> transitions;
    for (int i = 0; i < places; ++i) {
        Transition t{{i, 1, 0}, {(i + 1) % places, 0, 1}};
        std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.place < b.place; });
        transitions.push_back(t);
    }
    return Arcs(places, transitions);
}

std::set<Flow> AsSet(const Semiflows& semiflows)
{
    return {semiflows.flows.begin(), semiflows.flows.end()};
}

// C·x for a firing count per transition, or y·C for a weight per place.
std::vector<std::int64_t> Change(const SparseArcs& arcs, const Flow& weights, bool byPlace)
{
    std::vector<std::int64_t> sum(byPlace ? arcs.columns.size() : static_cast<std::size_t>(arcs.places), 0);
    for (std::size_t l = 0; l < arcs.columns.size(); ++l) {
        for (const SparseArcs::Entry& arc : arcs.columns[l]) {
            const std::int64_t delta = std::int64_t{arc.post} - arc.pre;
            if (byPlace)
                sum[l] += weights[static_cast<std::size_t>(arc.place)] * delta;
            else
                sum[static_cast<std::size_t>(arc.place)] += weights[l] * delta;
        }
    }
    return sum;
}

// Every flow a semiflow, of minimal support, none a multiple or a subset of another.
void ExpectMinimalSemiflows(const SparseArcs& arcs, const Semiflows& semiflows, bool places)
{
    std::vector<std::set<std::size_t>> supports;
    for (const Flow& flow : semiflows.flows) {
        EXPECT_TRUE(std::all_of(flow.begin(), flow.end(), [](std::int64_t w) { return w >= 0; }));
        const std::vector<std::int64_t> change = Change(arcs, flow, places);
        EXPECT_TRUE(std::all_of(change.begin(), change.end(), [](std::int64_t c) { return c == 0; }));
        EXPECT_EQ(std::accumulate(flow.begin(), flow.end(), std::int64_t{0},
                                  [](std::int64_t g, std::int64_t w) { return std::gcd(g, w); }),
                  1);
        std::set<std::size_t> support;
        for (std::size_t i = 0; i < flow.size(); ++i) {
            if (flow[i] > 0)
                support.insert(i);
        }
        supports.push_back(support);
    }
    for (std::size_t a = 0; a < supports.size(); ++a) {
        for (std::size_t b = 0; b < supports.size(); ++b) {
            if (a != b) {
                EXPECT_FALSE(std::includes(supports[a].begin(), supports[a].end(), supports[b].begin(),
                                           supports[b].end()));
            }
        }
    }
}

TEST(SemiflowsTest, TextbookNets)
{
    struct Case
    {
        const char* name;
        SparseArcs arcs;
        std::set<Flow> p;
        std::set<Flow> t;
    };
    const Case cases[] = {
        {"mutual exclusion",
         MutualExclusion(),
         {{1, 1, 0, 0, 0}, {0, 0, 1, 1, 0}, {0, 1, 0, 1, 1}},
         {{1, 1, 0, 0}, {0, 0, 1, 1}}},
        {"producer and consumer", ProducerConsumer(), {{1, 1, 0, 0, 0}, {0, 0, 0, 1, 1}}, {{1, 1, 1, 1}}},
        {"a cycle of three places", Cycle(3), {{1, 1, 1}}, {{1, 1, 1}}},
        // Two a make one b and back: the weights keep 2 to 1, no lower.
        {"weighted arcs", Arcs(2, {{{0, 2, 0}, {1, 0, 1}}, {{0, 0, 2}, {1, 1, 0}}}), {{1, 2}}, {{1, 1}}},
        // A self-loop changes nothing: the place it reads keeps its count.
        {"a source transition beside a self-loop", Arcs(2, {{{0, 0, 1}, {1, 1, 1}}}), {{0, 1}}, {}},
        {"a source and a sink of different places", Arcs(2, {{{0, 0, 1}}, {{1, 1, 0}}}), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Semiflows p = FindPSemiflows(c.arcs);
        const Semiflows t = FindTSemiflows(c.arcs);
        EXPECT_TRUE(p.complete);
        EXPECT_TRUE(t.complete);
        EXPECT_EQ(AsSet(p), c.p);
        EXPECT_EQ(AsSet(t), c.t);
    }
}

// Stages in a ring, each with two places; the transition of a stage takes a token from both and
// puts one into both places of the next. Choosing one place a stage gives a P-semiflow of minimal
// support: 2^stages of them, far past any cap.
SparseArcs Braid(int stages)
{
    std::vector<Transition> transitions;
    for (int i = 0; i < stages; ++i) {
        const int next = (i + 1) % stages;
        Transition t{{2 * i, 1, 0}, {2 * i + 1, 1, 0}, {2 * next, 0, 1}, {2 * next + 1, 0, 1}};
        std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.place < b.place; });
        transitions.push_back(t);
    }
    return Arcs(2 * stages, transitions);
}

TEST(SemiflowsTest, CapsEndTheSearchWithWhatWasFound)
{
    const SparseArcs braid = Braid(4);
    const Semiflows all = FindPSemiflows(braid);
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.flows.size(), 16u);
    ExpectMinimalSemiflows(braid, all, true);

    const Semiflows few = FindPSemiflows(braid, 5);
    EXPECT_FALSE(few.complete);
    EXPECT_LE(few.flows.size(), 5u);
    ExpectMinimalSemiflows(braid, few, true);

    const SparseArcs wide = Braid(40);
    const Semiflows capped = FindPSemiflows(wide);
    EXPECT_FALSE(capped.complete);
    EXPECT_LE(capped.flows.size(), 1000u);
    ExpectMinimalSemiflows(wide, capped, true);
    // The transitions' side has one T-semiflow: every stage once.
    const Semiflows t = FindTSemiflows(wide);
    EXPECT_TRUE(t.complete);
    EXPECT_EQ(AsSet(t), std::set<Flow>{Flow(40, 1)});
}

struct BoundsCase
{
    const char* name;
    SparseArcs arcs;
    std::vector<int> marking;
    std::vector<std::int64_t> places;
    std::vector<std::int64_t> firings;
};

TEST(StructuralBoundsTest, TextbookNets)
{
    constexpr std::int64_t no = kNoBound;
    const BoundsCase cases[] = {
        {"mutual exclusion", MutualExclusion(), {1, 0, 1, 0, 1}, {1, 1, 1, 1, 1}, {no, no, no, no}},
        {"producer and consumer: the buffer grows",
         ProducerConsumer(),
         {1, 0, 0, 1, 0},
         {1, 1, no, 1, 1},
         {no, no, no, no}},
        {"a cycle", Cycle(3), {2, 0, 1}, {3, 3, 3}, {no, no, no}},
        // p -> t -> q -> u -> (gone): t fires at most 3 times, u as often as t and q held.
        {"grow, then stop", Arcs(2, {{{0, 1, 0}, {1, 0, 1}}, {{1, 1, 0}}}), {3, 1}, {3, 4}, {3, 4}},
        // a -> t -> 2 b: b holds at most 2 x 3 + 1, which only the weighting (2, 1) shows.
        {"a doubling transition", Arcs(2, {{{0, 1, 0}, {1, 0, 2}}}), {3, 1}, {3, 7}, {3}},
        {"a source transition", Arcs(1, {{{0, 0, 1}}}), {0}, {no}, {no}},
        {"a self-loop on a place a source fills", Arcs(2, {{{0, 1, 1}, {1, 0, 1}}}), {1, 0}, {1, no}, {no}},
        // Omega (or worse) in a count leaves the weightings through that place without a bound.
        {"omega in a cycle beside a bounded place",
         Arcs(3, {{{0, 1, 0}, {1, 0, 1}}, {{0, 0, 1}, {1, 1, 0}}}),
         {kOmega, 0, 2},
         {no, no, 2},
         {no, no}},
        {"a count below omega", Arcs(2, {{{0, 1, 0}}}), {-2, 1}, {no, 1}, {no}},
        // An arc to a place the marking does not hold takes no part.
        {"an arc beyond the places", Arcs(1, {{{0, 1, 0}, {5, 0, 1}}}), {2}, {2}, {2}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StructuralBounds bounds = FindStructuralBounds(c.arcs, c.marking);
        EXPECT_TRUE(bounds.complete);
        EXPECT_EQ(bounds.placeBound, c.places);
        EXPECT_EQ(bounds.firingBound, c.firings);
    }
}

TEST(StructuralBoundsTest, AHostileNetEndsWithSoundBounds)
{
    // Far too many weightings to list, all of them raised by no transition; beside them a source
    // fills a place of its own. The search stops, and a weighting of every braided place still
    // bounds each by the two tokens.
    SparseArcs braid = Braid(300);
    braid.places = 601;
    braid.columns.push_back({{600, 0, 1}});
    std::vector<int> marking(601, 0);
    marking[0] = marking[1] = 1;
    const StructuralBounds bounds = FindStructuralBounds(braid, marking);
    EXPECT_FALSE(bounds.complete);
    for (std::size_t p = 0; p < 600; ++p) {
        EXPECT_GE(bounds.placeBound[p], 1);
        EXPECT_LE(bounds.placeBound[p], 2);
    }
    EXPECT_EQ(bounds.placeBound[600], kNoBound);
}

// On random small nets, no bound is ever exceeded by a reachable marking, and a place the
// exploration finds unbounded has none.
TEST(StructuralBoundsTest, NoReachableMarkingExceedsABound)
{
    std::mt19937 random(20261218);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int boundedSeen = 0;
    int unboundedSeen = 0;
    for (int round = 0; round < 300; ++round) {
        const int places = pick(1, 5);
        const int transitions = pick(1, 4);
        std::vector<std::vector<std::int32_t>> pre(
            static_cast<std::size_t>(transitions),
            std::vector<std::int32_t>(static_cast<std::size_t>(places)));
        auto post = pre;
        for (int a = pick(1, 3 * transitions); a > 0; --a)
            (pick(0, 1) == 0 ? pre : post)[static_cast<std::size_t>(pick(0, transitions - 1))]
                                          [static_cast<std::size_t>(pick(0, places - 1))] = pick(1, 2);
        SparseArcs arcs;
        arcs.places = places;
        for (int l = 0; l < transitions; ++l) {
            Transition t;
            for (int p = 0; p < places; ++p) {
                const auto k = static_cast<std::size_t>(l);
                const auto i = static_cast<std::size_t>(p);
                if (pre[k][i] != 0 || post[k][i] != 0)
                    t.push_back({p, pre[k][i], post[k][i]});
            }
            arcs.columns.push_back(t);
        }
        std::vector<int> marking;
        for (int p = 0; p < places; ++p)
            marking.push_back(pick(0, 2));
        const StructuralBounds bounds = FindStructuralBounds(arcs, marking);
        ExplorationOptions options;
        options.maxStates = 2000;
        const Exploration x = ExploreStateSpace(arcs, marking, std::vector<int>(marking.size(), -1), options);
        if (x.end != ExplorationEnd::Complete)
            continue;
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(bounds.complete);
        for (std::size_t s = 0; s < x.states.StateCount(); ++s) {
            const std::vector<int> m = x.states.Marking(s);
            for (std::size_t p = 0; p < m.size(); ++p) {
                if (m[p] == kOmega) {
                    EXPECT_EQ(bounds.placeBound[p], kNoBound);
                    ++unboundedSeen;
                } else if (bounds.placeBound[p] != kNoBound) {
                    EXPECT_LE(m[p], bounds.placeBound[p]);
                    ++boundedSeen;
                }
            }
        }
    }
    EXPECT_GT(boundedSeen, 100);
    EXPECT_GT(unboundedSeen, 20);
}

} // namespace
