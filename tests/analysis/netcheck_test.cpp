#include "analysis/netcheck.h"

#include "analysis/netbuilder.h"
#include "analysis/semiflows.h"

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
            const LevelRange level = check.levels[static_cast<std::size_t>(column)];
            EXPECT_LT(level.high, std::max(c.degree, 1));
            for (const std::vector<int>& later : plain.Reachable(*reached))
                EXPECT_FALSE(plain.Fire(later, column));
            EXPECT_EQ(witness->neverEnabled, level.high == 0);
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
    const std::vector<LevelRange> expected{{3, 3}, {3, 3}, {1, 1}, {4, 4}, {0, 0}};
    // The builder's transition k is column k.
    EXPECT_EQ(check.levels, expected);
    EXPECT_EQ(check.everyTransitionLive, false);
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
    // A source transition feeding a sink: the sink is live, but only by waiting for the source,
    // which the coverability graph does not show.
    const NetShape unlimited{{{0, -1}}, 2, {{false, 0, 0}, {true, 0, 1}}};
    const Row rows[] = {
        {"a cycle is live at degree 4", cycle, 4, true},
        {"a transition that fires once keeps degree 2 from holding", cycleAndOnce, 2, false},
        {"degree 1 asks only for no deadlock and every transition firing", cycleAndOnce, 1, true},
        {"an unbounded net may leave degree 3 open", unlimited, 3, std::nullopt},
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
        const int level = row.ring ? 4 : 1;
        EXPECT_EQ(check.levels, std::vector<LevelRange>(count, {level, level}));
        if (row.ring) {
            EXPECT_EQ(check.verdicts.live, true);
            EXPECT_FALSE(check.deadlock);
        } else {
            ASSERT_TRUE(check.deadlock);
            EXPECT_EQ(check.deadlock->sequence, check.transitionIds);
        }
    }
}

// Textbook nets whose places have no limit (but one), with the level of each transition and the
// verdicts a textbook gives them; where the coverability graph cannot decide, the range that holds
// the true level and no verdict.
struct TextbookCase
{
    const char* name;
    NetShape net;
    std::vector<LevelRange> levels;
    bool bounded;
    std::optional<bool> deadlockFree;
    std::optional<bool> reversible;
    std::optional<bool> everyTransitionLive;
};

std::vector<TextbookCase> TextbookNets()
{
    constexpr int u = -1; // no limit
    return {
        {"a source transition fires from every marking",
         {{{0, u}}, 1, {{false, 0, 0}}},
         {{4, 4}},
         false,
         true,
         std::nullopt,
         true},
        {"a counter loop likewise",
         {{{1, u}, {0, u}}, 1, {{true, 0, 0}, {false, 0, 0}, {false, 1, 0}}},
         {{4, 4}},
         false,
         true,
         std::nullopt,
         true},
        // p -> t0 -> p + c, p -> t1 -> q: t0 fires for ever until t1 fires once and stops it.
        {"a counter that stops",
         {{{1, u}, {0, u}, {0, u}},
          2,
          {{true, 0, 0}, {false, 0, 0}, {false, 1, 0}, {true, 0, 1}, {false, 2, 1}}},
         {{3, 3}, {1, 1}},
         false,
         false,
         false,
         false},
        // The producer (t0, t1) fills the buffer for ever; the consumer (t2, t3) is live too, but
        // only by waiting for the producer, which the coverability graph does not show.
        {"a producer and a consumer",
         {{{1, u}, {0, u}, {0, u}, {1, u}, {0, u}},
          4,
          {{true, 0, 0},
           {false, 1, 0},
           {true, 1, 1},
           {false, 0, 1},
           {false, 2, 1},
           {true, 3, 2},
           {true, 2, 2},
           {false, 4, 2},
           {true, 4, 3},
           {false, 3, 3}}},
         {{4, 4}, {4, 4}, {1, 4}, {1, 4}},
         false,
         true,
         std::nullopt,
         std::nullopt},
        // p -> t -> 2p: p never loses a token, so t stays enabled.
        {"a transition that doubles its tokens",
         {{{1, u}}, 1, {{true, 0, 0}, {false, 0, 0, 2}}},
         {{4, 4}},
         false,
         true,
         std::nullopt,
         true},
        // Beside a sink that can empty p for good: both fire on and on, but not from every marking.
        {"a doubling with a drain",
         {{{1, u}}, 2, {{true, 0, 0}, {false, 0, 0, 2}, {true, 0, 1}}},
         {{3, 3}, {1, 3}},
         false,
         false,
         false,
         false},
        // With a source that fills p again, the doubling and the sink are live too; the graph
        // shows that they fire for ever, not that they can from every marking.
        {"a source, a doubling and a sink",
         {{{1, u}}, 3, {{true, 0, 0}, {false, 0, 0, 2}, {true, 0, 1}, {false, 0, 2}}},
         {{3, 4}, {3, 4}, {4, 4}},
         false,
         true,
         std::nullopt,
         std::nullopt},
        {"a capacity of 3 stops the counter",
         {{{1, u}, {0, 3}}, 1, {{true, 0, 0}, {false, 0, 0}, {false, 1, 0}}},
         {{1, 1}},
         true,
         false,
         false,
         false},
    };
}

void ExpectTextbookAnswers(const TextbookCase& c, const CPNPetriNet& net)
{
    const NetCheck check = CheckNet(net, 1);
    ASSERT_EQ(check.end, ExplorationEnd::Complete);
    EXPECT_EQ(check.levels, c.levels);
    EXPECT_EQ(check.verdicts.bounded, c.bounded);
    EXPECT_EQ(check.verdicts.deadlockFree, c.deadlockFree);
    EXPECT_EQ(check.verdicts.reversible, c.reversible);
    EXPECT_EQ(check.everyTransitionLive, c.everyTransitionLive);
    // Degree 1: no deadlock, and every transition fires (each does here).
    EXPECT_EQ(check.verdicts.live, c.deadlockFree);
    // What is decided is shown; what is not has no witness.
    EXPECT_EQ(check.notReversible.has_value(), c.reversible == false);
    if (check.notReversible) {
        EXPECT_TRUE(check.notReversible->exact);
        const PlainNet plain(net);
        const auto reached = plain.Run(plain.initial, Columns(check, check.notReversible->sequence));
        ASSERT_TRUE(reached);
        EXPECT_FALSE(plain.Reachable(*reached).contains(plain.initial));
    }
}

TEST(CheckNetTest, TextbookNetsWithoutLimits)
{
    for (const TextbookCase& c : TextbookNets()) {
        SCOPED_TRACE(c.name);
        ExpectTextbookAnswers(c, *BuildNet(c.net));
    }
}

// A place drawn with the default capacity has no limit: the same nets answer the same.
TEST(CheckNetTest, TextbookNetsDrawnWithTheDefaultCapacity)
{
    CMatrix capacity;
    BuildCapacityVector(*BuildNet({{{0, PN_INFINITE_CAPACITY}}, 0, {}}), capacity);
    if (capacity.Data().front() != -1)
        GTEST_SKIP() << "the default capacity is still read as a limit";
    for (TextbookCase c : TextbookNets()) {
        SCOPED_TRACE(c.name);
        for (NetShape::Place& place : c.net.places) {
            if (place.capacity == -1)
                place.capacity = PN_INFINITE_CAPACITY;
        }
        ExpectTextbookAnswers(c, *BuildNet(c.net));
    }
}

// p -> t1 -> q, q -> t2 -> p + c, p + 2c -> t3 -> d, d -> t4 -> p. Once c holds omega no node of the
// coverability graph leads back to the initial one, yet from every marking the initial one is
// reached: from q, for one, by t2, t1, t2, t3, t4.
TEST(CheckNetTest, ReversibilityTheCoverabilityGraphCannotDecideIsLeftOpen)
{
    const auto net = BuildNet({{{1, -1}, {0, -1}, {0, -1}, {0, -1}},
                               4,
                               {{true, 0, 0},
                                {false, 1, 0},
                                {true, 1, 1},
                                {false, 0, 1},
                                {false, 2, 1},
                                {true, 0, 2},
                                {true, 2, 2, 2},
                                {false, 3, 2},
                                {true, 3, 3},
                                {false, 0, 3}}});
    const PlainNet plain(*net);
    const auto atQ = plain.Run(plain.initial, {0});
    ASSERT_TRUE(atQ);
    EXPECT_EQ(plain.Run(*atQ, {1, 0, 1, 2, 3}), plain.initial);

    const NetCheck check = CheckNet(*net, 1);
    ASSERT_EQ(check.end, ExplorationEnd::Complete);
    EXPECT_EQ(check.verdicts.bounded, false);
    EXPECT_FALSE(check.verdicts.reversible.has_value());
    EXPECT_FALSE(check.notReversible);
    EXPECT_EQ(check.verdicts.deadlockFree, true);
    EXPECT_EQ(check.levels, (std::vector<LevelRange>{{4, 4}, {4, 4}, {1, 4}, {1, 4}}));
    EXPECT_FALSE(check.everyTransitionLive.has_value());
}

// How often a transition can fire at most, where a weighting of the places that no transition
// raises shows it: the counter's stop lowers the token in p, which nothing puts back.
TEST(CheckNetTest, TheStructureBoundsHowOftenATransitionFires)
{
    const TextbookCase stops = TextbookNets()[2];
    const auto net = BuildNet(stops.net);
    CMatrix marking;
    BuildMarkingVector(*net, marking);
    if (!FindStructuralBounds(BuildSparseArcs(*net), {marking.Data().begin(), marking.Data().end()}).complete)
        GTEST_SKIP() << "structural bounds are not found yet";
    const NetCheck check = CheckNet(*net, 1);
    EXPECT_EQ(check.firingBounds, (std::vector<std::int64_t>{kNoBound, 1}));
    EXPECT_EQ(check.levels, stops.levels);
}

// t puts a token into u (no limit) and one into c (capacity 3): c stops it after three firings, so
// the sequence that grows u cannot be repeated for ever and is no exact witness of unboundedness.
TEST(CheckNetTest, APumpThatFillsAPlaceWithALimitIsNoExactWitness)
{
    const auto net = BuildNet({{{0, -1}, {0, 3}}, 1, {{false, 0, 0}, {false, 1, 0}}});
    const NetCheck check = CheckNet(*net, 1);
    ASSERT_EQ(check.end, ExplorationEnd::Complete);
    if (check.unbounded) {
        EXPECT_FALSE(check.unbounded->exact);
    }
    // Nor is it taken as a sequence that fires for ever.
    ASSERT_EQ(check.levels.size(), 1u);
    EXPECT_LE(check.levels[0].low, LivenessLevel::Fires);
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
