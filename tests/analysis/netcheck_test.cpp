#include "analysis/netcheck.h"

#include "analysis/netbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The textbook rule written out plainly, apart from the one under test: every input place holds
// the weight, and no place ends above a finite capacity.
struct PlainNet
{
    CMatrix pre;
    CMatrix post;
    std::vector<int> initial;
    std::vector<int> capacity;

    explicit PlainNet(const CPNPetriNet& net)
    {
        BuildPreAndPostMatrices(net, pre, post);
        CMatrix m;
        CMatrix k;
        BuildMarkingVector(net, m);
        BuildCapacityVector(net, k);
        initial.assign(m.Data().begin(), m.Data().end());
        capacity.assign(k.Data().begin(), k.Data().end());
    }

    std::optional<std::vector<int>> Fire(std::vector<int> marking, int transition) const
    {
        for (int p = 0; p < pre.GetRows(); ++p) {
            const std::size_t i = static_cast<std::size_t>(p);
            if (marking[i] < pre.Get(p, transition))
                return std::nullopt;
            marking[i] += post.Get(p, transition) - pre.Get(p, transition);
            if (capacity[i] != -1 && marking[i] > capacity[i])
                return std::nullopt;
        }
        return marking;
    }

    std::optional<std::vector<int>> Run(std::vector<int> marking, const std::vector<int>& columns) const
    {
        for (int column : columns) {
            const auto next = Fire(marking, column);
            if (!next)
                return std::nullopt;
            marking = *next;
        }
        return marking;
    }

    // Every marking reachable from the given one (small bounded nets only).
    std::set<std::vector<int>> Reachable(const std::vector<int>& from) const
    {
        std::set<std::vector<int>> seen{from};
        std::vector<std::vector<int>> queue{from};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (int t = 0; t < pre.GetCols(); ++t) {
                if (const auto next = Fire(queue[i], t); next && seen.insert(*next).second)
                    queue.push_back(*next);
            }
        }
        return seen;
    }
};

std::vector<int> Columns(const NetCheck& check, const std::vector<int>& ids)
{
    std::vector<int> columns;
    for (int id : ids) {
        const auto at = std::find(check.transitionIds.begin(), check.transitionIds.end(), id);
        columns.push_back(static_cast<int>(at - check.transitionIds.begin()));
    }
    return columns;
}

int Column(const NetCheck& check, int id)
{
    return Columns(check, {id}).front();
}

// A cycle P0 <-> P1 (T0, T1), a way out of it (T2: P0 -> P2) into a self-loop (T3 on P2), and a
// transition that never gets a token (T4 from the empty P3): levels 3, 3, 1, 4, 0.
NetShape OneOfEachLevel()
{
    return {{{1}, {0}, {0}, {0}},
            5,
            {{true, 0, 0},
             {false, 1, 0},
             {true, 1, 1},
             {false, 0, 1},
             {true, 0, 2},
             {false, 2, 2},
             {true, 2, 3},
             {false, 2, 3},
             {true, 3, 4}}};
}

enum class Shows
{
    Deadlock,
    Unsafe,
    Unbounded,
    NotLive,
    NotReversible
};

struct WitnessCase
{
    const char* name;
    NetShape net;
    int degree;
    Shows shows;
    std::size_t length; // of the shortest witness
};

TEST(CheckNetTest, EachWitnessReplaysFromTheInitialMarkingToWhatItShows)
{
    const WitnessCase cases[] = {
        {"a chain ends dead",
         {{{1}, {0}, {0}}, 2, {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 2, 1}}},
         1,
         Shows::Deadlock,
         2},
        {"a transition puts two tokens",
         {{{1}, {0}}, 1, {{true, 0, 0}, {false, 1, 0, 2}}},
         1,
         Shows::Unsafe,
         1},
        {"a self-loop feeds an unlimited place",
         {{{1, -1}, {0, -1}}, 1, {{true, 0, 0}, {false, 0, 0}, {false, 1, 0}}},
         1,
         Shows::Unbounded,
         0},
        {"a cycle left for good", OneOfEachLevel(), 4, Shows::NotLive, 1},
        {"a transition never enabled", OneOfEachLevel(), 1, Shows::NotLive, 0},
        {"a step with no way back",
         {{{1}, {0}}, 2, {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 1, 1}}},
         1,
         Shows::NotReversible,
         1},
    };
    for (const WitnessCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto net = BuildNet(c.net);
        const PlainNet plain(*net);
        const NetCheck check = CheckNet(*net, c.degree);
        ASSERT_EQ(check.end, ExplorationEnd::Complete);
        std::optional<Witness> witness;
        switch (c.shows) {
        case Shows::Deadlock:
            EXPECT_EQ(check.verdicts.deadlockFree, false);
            witness = check.deadlock;
            break;
        case Shows::Unsafe:
            EXPECT_EQ(check.verdicts.safe, false);
            witness = check.unsafe;
            break;
        case Shows::Unbounded:
            EXPECT_EQ(check.verdicts.bounded, false);
            EXPECT_FALSE(check.unsafe);
            witness = check.unbounded;
            break;
        case Shows::NotLive:
            EXPECT_EQ(check.verdicts.live, false);
            witness = check.notLive;
            break;
        case Shows::NotReversible:
            EXPECT_EQ(check.verdicts.reversible, false);
            witness = check.notReversible;
            break;
        }
        ASSERT_TRUE(witness);
        EXPECT_TRUE(witness->exact);
        EXPECT_EQ(witness->sequence.size(), c.length);
        const auto reached = plain.Run(plain.initial, Columns(check, witness->sequence));
        ASSERT_TRUE(reached);
        EXPECT_EQ(*reached, witness->marking);
        switch (c.shows) {
        case Shows::Deadlock:
            for (int t = 0; t < plain.pre.GetCols(); ++t)
                EXPECT_FALSE(plain.Fire(*reached, t)) << "transition " << t;
            break;
        case Shows::Unsafe:
            EXPECT_TRUE(std::any_of(reached->begin(), reached->end(), [](int n) { return n > 1; }));
            break;
        case Shows::Unbounded: {
            const auto pumped = plain.Run(*reached, Columns(check, witness->pump));
            ASSERT_TRUE(pumped);
            ASSERT_FALSE(witness->places.empty());
            for (std::size_t p = 0; p < pumped->size(); ++p) {
                const bool grows = std::find(witness->places.begin(), witness->places.end(),
                                             check.placeIds[p]) != witness->places.end();
                EXPECT_GE((*pumped)[p], (*reached)[p]);
                EXPECT_EQ((*pumped)[p] > (*reached)[p], grows) << "place " << p;
            }
            break;
        }
        case Shows::NotLive: {
            const int column = Column(check, witness->transition);
            EXPECT_LT(check.levels[static_cast<std::size_t>(column)], std::max(c.degree, 1));
            for (const std::vector<int>& later : plain.Reachable(*reached))
                EXPECT_FALSE(plain.Fire(later, column));
            EXPECT_EQ(witness->neverEnabled, check.levels[static_cast<std::size_t>(column)] == 0);
            break;
        }
        case Shows::NotReversible:
            EXPECT_FALSE(plain.Reachable(*reached).contains(plain.initial));
            break;
        }
    }
}

TEST(CheckNetTest, LevelsOfEveryTransition)
{
    const auto net = BuildNet(OneOfEachLevel());
    const NetCheck check = CheckNet(*net, 1);
    EXPECT_TRUE(check.levelsExact);
    const std::vector<int> expected{3, 3, 1, 4, 0};
    ASSERT_EQ(check.levels.size(), expected.size());
    // The builder's transition k is column k.
    EXPECT_EQ(check.levels, expected);
}

TEST(CheckNetTest, LevelsDecideDegreesAboveOne)
{
    struct Row
    {
        const char* name;
        NetShape net;
        int degree;
        std::optional<bool> live;
    };
    const NetShape cycle{{{1}, {0}}, 2, {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 0, 1}}};
    // A cycle beside a transition that fires once: degree 3 fails on it, degree 1 does not see it.
    const NetShape cycleAndOnce{
        {{1}, {0}, {1}, {0}},
        3,
        {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 0, 1}, {true, 2, 2}, {false, 3, 2}}};
    const NetShape unlimited{{{1, -1}}, 1, {{true, 0, 0}, {false, 0, 0, 2}}};
    const Row rows[] = {
        {"a cycle is live at degree 4", cycle, 4, true},
        {"a transition that fires once keeps degree 2 from holding", cycleAndOnce, 2, false},
        {"degree 1 asks only for no deadlock and every transition firing", cycleAndOnce, 1, true},
        {"an unbounded net leaves degree 3 open", unlimited, 3, std::nullopt},
        {"and answers degree 1", unlimited, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto net = BuildNet(row.net);
        EXPECT_EQ(CheckNet(*net, row.degree).verdicts.live, row.live);
    }
}

// Nets of more transitions than a byte can number: the witness's columns and the levels' pass
// must not lose the high bits. A token passed along places in a chain ends in a deadlock after
// every transition fired once; in a ring it passes on for ever.
TEST(CheckNetTest, ManyTransitionsKeepTheirColumns)
{
    struct Row
    {
        const char* name;
        int transitions;
        bool ring;
    };
    const Row rows[] = {
        {"a short chain", 3, false},
        {"a chain of more transitions than a byte numbers", 300, false},
        {"a ring of more transitions than a byte numbers", 300, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NetShape shape;
        shape.transitions = row.transitions;
        const int places = row.ring ? row.transitions : row.transitions + 1;
        for (int i = 0; i < places; ++i)
            shape.places.push_back({i == 0 ? 1 : 0, 1});
        for (int k = 0; k < row.transitions; ++k) {
            shape.arcs.push_back({true, k, k});
            shape.arcs.push_back({false, (k + 1) % places, k});
        }
        const NetCheck check = CheckNet(*BuildNet(shape), 4);
        ASSERT_EQ(check.end, ExplorationEnd::Complete);
        EXPECT_EQ(check.states, static_cast<std::size_t>(places));
        const std::size_t count = static_cast<std::size_t>(row.transitions);
        EXPECT_EQ(check.levels, std::vector<int>(count, row.ring ? 4 : 1));
        if (row.ring) {
            EXPECT_EQ(check.verdicts.live, true);
            EXPECT_FALSE(check.deadlock);
        } else {
            ASSERT_TRUE(check.deadlock);
            EXPECT_EQ(check.deadlock->sequence, check.transitionIds);
        }
    }
}

TEST(CheckNetTest, ALimitGivesWhatIsDecidedSoFar)
{
    // A source transition into a place of a real capacity beside one that empties a place.
    const auto net = BuildNet({{{1, 32766}, {1}}, 2, {{false, 0, 0}, {true, 1, 1}}});
    ExplorationOptions options;
    options.maxStates = 5;
    const NetCheck check = CheckNet(*net, 1, options);
    EXPECT_EQ(check.end, ExplorationEnd::StateLimit);
    EXPECT_EQ(check.states, 5u);
    EXPECT_EQ(check.verdicts.safe, false);
    EXPECT_FALSE(check.verdicts.bounded);
    EXPECT_FALSE(check.verdicts.live);
    EXPECT_FALSE(check.verdicts.reversible);
    EXPECT_TRUE(check.levels.empty());
    ASSERT_TRUE(check.unsafe);
    EXPECT_EQ(check.unsafe->sequence.size(), 1u);
    EXPECT_FALSE(check.deadlock);
}

} // namespace
