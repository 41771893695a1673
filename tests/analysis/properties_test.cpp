#include "analysis/properties.h"

#include "analysis/literal.h"
#include "analysis/netbuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <random>

namespace {

constexpr std::uint32_t kAllProperties = PropertyBits::Live | PropertyBits::Bounded |
                                         PropertyBits::DeadlockFree | PropertyBits::Safe |
                                         PropertyBits::Reversible;

Exploration ExploreNet(const CPNPetriNet& net, ExplorationOptions options = {})
{
    CMatrix marking;
    CMatrix capacity;
    BuildMarkingVector(net, marking);
    BuildCapacityVector(net, capacity);
    return ExploreStateSpace(BuildSparseArcs(net), {marking.Data().begin(), marking.Data().end()},
                             {capacity.Data().begin(), capacity.Data().end()}, options);
}

std::vector<std::vector<int>> States(const Exploration& x)
{
    std::vector<std::vector<int>> states;
    for (std::size_t s = 0; s < x.states.StateCount(); ++s)
        states.push_back(x.states.Marking(s));
    return states;
}

struct PropertyCase
{
    const char* name;
    NetShape net;
    std::vector<std::vector<int>> states;
    NetProperties properties; // bounded, safe, live, deadlock-free, reversible
};

TEST(CheckNetPropertiesTest, SmallNets)
{
    const PropertyCase cases[] = {
        {"P1 -> T1 -> P2",
         {{{1}, {0}}, 1, {{true, 0, 0}, {false, 1, 0}}},
         {{1, 0}, {0, 1}},
         {true, true, false, false, false}},
        {"a cycle of two places",
         {{{1}, {0}}, 2, {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 0, 1}}},
         {{1, 0}, {0, 1}},
         {true, true, true, true, true}},
        {"a source transition into a place of capacity 3",
         {{{1, 3}}, 1, {{false, 0, 0}}},
         {{1}, {2}, {3}},
         {true, false, false, false, false}},
        // Its coverability graph cannot tell whether the initial marking comes back.
        {"a source transition into a place without limit",
         {{{1, -1}}, 1, {{false, 0, 0}}},
         {{1}, {kOmega}},
         {false, false, true, true, std::nullopt}},
        {"a source transition into a place of the default capacity, drawn as no limit",
         {{{1, PN_INFINITE_CAPACITY}}, 1, {{false, 0, 0}}},
         {{1}, {kOmega}},
         {false, false, true, true, std::nullopt}},
        {"a place with a limit growing beside one without keeps both bounded",
         {{{1, -1}, {0, 3}}, 2, {{false, 0, 0}, {false, 1, 0}, {true, 0, 1, 5}}},
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}},
         {true, false, false, false, false}},
        {"two tokens in one place make the net unsafe",
         {{{2}, {0}}, 2, {{true, 0, 0, 2}, {false, 1, 0, 2}, {true, 1, 1, 2}, {false, 0, 1, 2}}},
         {{2, 0}, {0, 2}},
         {true, false, true, true, true}},
        {"a self-loop needs its tokens: without them the transition never fires",
         {{{0}, {1}}, 1, {{true, 0, 0}, {false, 0, 0}, {true, 1, 0}}},
         {{0, 1}},
         {true, true, false, false, true}},
        {"a self-loop with its token fires forever",
         {{{1}}, 1, {{true, 0, 0}, {false, 0, 0}}},
         {{1}},
         {true, true, true, true, true}},
        {"a self-loop of weight 2 with one token never fires",
         {{{1}}, 1, {{true, 0, 0, 2}, {false, 0, 0, 2}}},
         {{1}},
         {true, true, false, false, true}},
        {"a full output place stops the transition",
         {{{1, 1}, {1, 1}}, 1, {{true, 0, 0}, {false, 1, 0}}},
         {{1, 1}},
         {true, true, false, false, true}},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto net = BuildNet(c.net);
        const Exploration x = ExploreNet(*net);
        ASSERT_EQ(x.end, ExplorationEnd::Complete);
        EXPECT_EQ(States(x), c.states);
        const NetProperties& p = x.properties;
        EXPECT_EQ(p.bounded, c.properties.bounded);
        EXPECT_EQ(p.safe, c.properties.safe);
        EXPECT_EQ(p.live, c.properties.live);
        EXPECT_EQ(p.deadlockFree, c.properties.deadlockFree);
        EXPECT_EQ(p.reversible, c.properties.reversible);

        const PropertyCheck check = CheckNetProperties(*net, kAllProperties, 0, 10);
        if (c.properties.reversible.has_value()) {
            EXPECT_EQ(check.outcome, PropertyCheck::Outcome::Scored);
            EXPECT_EQ(check.resultFlags, PropertyFlags(c.properties));
        } else {
            EXPECT_EQ(check.outcome, PropertyCheck::Outcome::ReversibilityUndecided);
            EXPECT_EQ(check.points, -1);
            // Asked for the rest, the same net is graded.
            const PropertyCheck rest =
                CheckNetProperties(*net, kAllProperties & ~PropertyBits::Reversible, PropertyBits::Live, 10);
            EXPECT_EQ(rest.outcome, PropertyCheck::Outcome::Scored);
            EXPECT_EQ(rest.resultFlags, PropertyFlags(c.properties));
        }
    }
}

TEST(CheckNetPropertiesTest, UnlimitedPlaceGetsOmegaWithALoopEdge)
{
    const auto net = BuildNet({{{1, -1}}, 1, {{false, 0, 0}}});
    ExplorationOptions options;
    options.recordEdges = true;
    const Exploration x = ExploreNet(*net, options);
    const std::vector<StateEdge> edges = {{0, 0, 1}, {1, 0, 1}};
    EXPECT_EQ(x.edges, edges);
}

TEST(CheckNetPropertiesTest, NothingToExplore)
{
    EXPECT_EQ(CheckNetProperties(CPNPetriNet(), kAllProperties, 0, 10).outcome,
              PropertyCheck::Outcome::NothingToDo);
    const auto tokenless = BuildNet({{{0}, {0}}, 1, {{true, 0, 0}, {false, 1, 0}}});
    const PropertyCheck check = CheckNetProperties(*tokenless, kAllProperties, 0, 10);
    EXPECT_EQ(check.outcome, PropertyCheck::Outcome::NothingToDo);
    EXPECT_EQ(check.points, 0);
}

TEST(CheckNetPropertiesTest, StateLimitLeavesTheQuestionToTheTeacher)
{
    // A source transition into a place of the largest real capacity: 32766 states.
    const auto net = BuildNet({{{1, 32766}}, 1, {{false, 0, 0}}});
    ExplorationOptions options;
    options.maxStates = 100;
    const PropertyCheck limited = CheckNetProperties(*net, kAllProperties, 0, 10, options);
    EXPECT_EQ(limited.outcome, PropertyCheck::Outcome::StateLimit);
    EXPECT_EQ(limited.points, -1);
    EXPECT_EQ(limited.states, 100u);

    const PropertyCheck full = CheckNetProperties(*net, PropertyBits::Bounded, PropertyBits::Bounded, 10);
    EXPECT_EQ(full.outcome, PropertyCheck::Outcome::Scored);
    EXPECT_EQ(full.states, 32766u);
    EXPECT_EQ(full.points, 10);
}

TEST(CheckNetPropertiesTest, CountsBeyondIntegersStopTheExploration)
{
    const auto net = BuildNet({{{std::numeric_limits<int>::max(), -1}}, 1, {{false, 0, 0}}});
    const PropertyCheck check = CheckNetProperties(*net, kAllProperties, 0, 10);
    EXPECT_EQ(check.outcome, PropertyCheck::Outcome::TokenOverflow);
    EXPECT_EQ(check.points, -1);
}

// A -1-> t -2-> B with both places unlimited: every new marking has a larger B than all states
// before it but a smaller A, so it covers none of them.
NetShape Chain(int tokens)
{
    return {{{tokens, -1}, {0, -1}}, 1, {{true, 0, 0, 1}, {false, 1, 0, 2}}};
}

// The chain beside a transition that empties A at once into a state with a way out (a source
// transition into a place of capacity 1): that state is covered by every later marking without
// being its ancestor.
NetShape ChainWithDrain(int tokens)
{
    return {{{tokens, -1}, {0, -1}, {0, 1}},
            3,
            {{true, 0, 0, 1}, {false, 1, 0, 2}, {true, 0, 1, tokens}, {false, 2, 2, 1}}};
}

TEST(CheckNetPropertiesTest, LongChainsWithUnlimitedPlacesAreExploredWhole)
{
    // Searching every earlier state for a covered ancestor made this take minutes.
    const auto net = BuildNet(Chain(150'000));
    ExplorationOptions options;
    options.maxStates = 200'000;
    const PropertyCheck check = CheckNetProperties(*net, kAllProperties, 0, 10, options);
    EXPECT_EQ(check.outcome, PropertyCheck::Outcome::Scored);
    EXPECT_EQ(check.states, 150'001u);
    // Bounded (A runs dry), not safe, ends in a deadlock.
    EXPECT_EQ(check.resultFlags, PropertyBits::Bounded);
}

// Places without a limit that a weighting no transition raises bounds are never compared for a
// covered ancestor; the states stay those of the same net with real limits, and only a place that
// can grow gets omega.
TEST(ExploreStateSpaceTest, PlacesBoundedByWeightingsNeedNoCoveringCheck)
{
    auto mutualExclusion = [](int capacity) {
        // idle0, critical0, idle1, critical1, lock.
        return NetShape{{{1, capacity}, {0, capacity}, {1, capacity}, {0, capacity}, {1, capacity}},
                        4,
                        {{true, 0, 0},
                         {true, 4, 0},
                         {false, 1, 0},
                         {true, 1, 1},
                         {false, 0, 1},
                         {false, 4, 1},
                         {true, 2, 2},
                         {true, 4, 2},
                         {false, 3, 2},
                         {true, 3, 3},
                         {false, 2, 3},
                         {false, 4, 3}}};
    };
    // A source fills a place of capacity 3 beside a token going round two unlimited places: no
    // weighting of every place exists, but the unlimited ones are bounded.
    const NetShape besideASource{{{0, 3}, {1, -1}, {0, -1}},
                                 3,
                                 {{false, 0, 0}, {true, 1, 1}, {false, 2, 1}, {true, 2, 2}, {false, 1, 2}}};
    // Producer (ready, waiting), buffer, consumer (ready, busy), all unlimited: only the buffer
    // grows.
    const NetShape producerConsumer{{{1, -1}, {0, -1}, {0, -1}, {1, -1}, {0, -1}},
                                    4,
                                    {{true, 0, 0},
                                     {false, 1, 0},
                                     {true, 1, 1},
                                     {false, 0, 1},
                                     {false, 2, 1},
                                     {true, 2, 2},
                                     {true, 3, 2},
                                     {false, 4, 2},
                                     {true, 4, 3},
                                     {false, 3, 3}}};

    const Exploration unlimited = ExploreNet(*BuildNet(mutualExclusion(-1)));
    EXPECT_EQ(unlimited.coveringChecks, 0u);
    EXPECT_EQ(States(unlimited), States(ExploreNet(*BuildNet(mutualExclusion(1)))));

    const Exploration source = ExploreNet(*BuildNet(besideASource));
    EXPECT_EQ(source.coveringChecks, 0u);
    EXPECT_EQ(source.states.StateCount(), 8u);

    const Exploration buffer = ExploreNet(*BuildNet(producerConsumer));
    EXPECT_GT(buffer.coveringChecks, 0u);
    ASSERT_TRUE(buffer.findings.pump);
    EXPECT_EQ(buffer.findings.pump->places, std::vector<int>{2});
    for (const std::vector<int>& marking : States(buffer)) {
        for (std::size_t p : {0u, 1u, 3u, 4u})
            EXPECT_NE(marking[p], kOmega);
    }
}

TEST(CheckNetPropertiesTest, LimitsLeaveTheQuestionToTheTeacher)
{
    struct Row
    {
        const char* name;
        NetShape net;
        ExplorationOptions options;
        PropertyCheck::Outcome outcome;
    };
    ExplorationOptions quick;
    quick.timeBudget = std::chrono::milliseconds(1);
    ExplorationOptions quickProcessor = quick;
    quickProcessor.clock = TimeBudgetClock::ThreadCpu;
    ExplorationOptions stopped;
    stopped.timeBudget = std::chrono::milliseconds(0);
    stopped.stop = [] { return true; };
    ExplorationOptions small;
    small.memoryBudget = 4096;
    const Row rows[] = {
        {"the time budget runs out", ChainWithDrain(200'000), quick, PropertyCheck::Outcome::TimeLimit},
        {"the processor-time budget runs out", ChainWithDrain(200'000), quickProcessor,
         PropertyCheck::Outcome::TimeLimit},
        {"the outer budget has run out", Chain(2'000), stopped, PropertyCheck::Outcome::TimeLimit},
        {"the markings outgrow their memory", Chain(2'000), small, PropertyCheck::Outcome::TooLarge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto net = BuildNet(row.net);
        const PropertyCheck check = CheckNetProperties(*net, kAllProperties, 0, 10, row.options);
        EXPECT_EQ(check.outcome, row.outcome);
        EXPECT_EQ(check.points, -1);
        EXPECT_EQ(check.resultFlags, 0u);
    }
}

// How many states are kept follows from the memory budget: a net too large for it is refused as
// soon as the next state would not fit, with what the states found so far decide; one that fits is
// explored whole.
TEST(ExploreStateSpaceTest, MemoryBudgetBoundsTheStates)
{
    // Two source transitions into places of the largest real capacity: about a billion states.
    const auto huge = BuildNet({{{1, 32766}, {1, 32766}}, 2, {{false, 0, 0}, {false, 1, 1}}});
    ExplorationOptions tight;
    tight.memoryBudget = 1024 * 1024;
    tight.witnesses = true;
    const Exploration refused = ExploreNet(*huge, tight);
    EXPECT_EQ(refused.end, ExplorationEnd::SizeLimit);
    EXPECT_GT(refused.states.StateCount(), 1'000u);
    EXPECT_LT(refused.states.StateCount(), tight.memoryBudget / 8);
    // Two tokens in a place are found long before the budget runs out.
    EXPECT_EQ(refused.decided.safe, std::optional<bool>(false));
    EXPECT_FALSE(refused.decided.bounded.has_value());
    ASSERT_TRUE(refused.findings.unsafe.has_value());
    EXPECT_EQ(refused.states.PathTo(*refused.findings.unsafe).size(), 1u);

    // The chain's 1001 states, with the links its unlimited places make it keep, fit a few
    // megabytes.
    const auto chain = BuildNet(Chain(1'000));
    ExplorationOptions roomy;
    roomy.memoryBudget = 4 * 1024 * 1024;
    roomy.levels = true;
    const Exploration whole = ExploreNet(*chain, roomy);
    EXPECT_EQ(whole.end, ExplorationEnd::Complete);
    EXPECT_EQ(whole.states.StateCount(), 1'001u);
    EXPECT_EQ(whole.decided.bounded, std::optional<bool>(true));
}

TEST(ExploreStateSpaceTest, OuterStopEndsTheExplorationWhenItSaysSo)
{
    // Two source transitions into places of the largest real capacity: about a billion states.
    const auto net = BuildNet({{{1, 32766}, {1, 32766}}, 2, {{false, 0, 0}, {false, 1, 1}}});
    for (const TimeBudgetClock clock : {TimeBudgetClock::Wall, TimeBudgetClock::ThreadCpu}) {
        SCOPED_TRACE(static_cast<int>(clock));
        ExplorationOptions options;
        options.clock = clock;
        options.maxStates = 1'000'000;
        int asked = 0;
        options.stop = [&asked] { return ++asked == 3; };
        const Exploration x = ExploreNet(*net, options);
        EXPECT_EQ(x.end, ExplorationEnd::TimeLimit);
        // Asked until it said so, and not again.
        EXPECT_EQ(asked, 3);
        EXPECT_GT(x.states.StateCount(), 1u);
        EXPECT_LT(x.states.StateCount(), 1'000u);
    }
}

// Places and transitions without arcs cost next to nothing: fourteen switches beside a thousand
// of each explore as the switches alone do.
TEST(CheckNetPropertiesTest, IdleNodesDoNotMultiplyTheWork)
{
    const auto net = BuildNet(FourteenSwitchesBesideAThousandIdleNodes());
    const PropertyCheck check = CheckNetProperties(*net, kAllProperties, 0, 10);
    EXPECT_EQ(check.outcome, PropertyCheck::Outcome::Scored);
    EXPECT_EQ(check.states, 16384u);
    EXPECT_EQ(check.resultFlags, PropertyBits::Bounded | PropertyBits::Safe | PropertyBits::Live |
                                     PropertyBits::DeadlockFree | PropertyBits::Reversible);
}

TEST(ScorePropertiesTest, Table)
{
    struct Row
    {
        const char* name;
        NetProperties properties;
        std::uint32_t mask;
        std::uint32_t values;
        int maxPoints;
        int points;
    };
    const NetProperties cycle{true, true, true, true, true, {4, 4}};
    // Live as degree 1 asks, but a transition fires only once.
    const NetProperties firesOnce{true, true, true, true, true, {1, 1}};
    // Unbounded, every transition fires: how often the coverability graph does not tell.
    const NetProperties unbounded{false, false, true, true, false, {1, 4}};
    const Row rows[] = {
        {"nothing asked", cycle, 0, 0, 10, 0},
        {"two asked, one agrees", cycle, PropertyBits::Bounded | PropertyBits::Safe, PropertyBits::Bounded,
         10, 5},
        {"live degree 1 agrees with a live net", cycle, PropertyBits::Live, 1, 10, 10},
        {"live degree 0 does not", cycle, PropertyBits::Live, 0, 10, 0},
        {"degree 2 agrees with every transition at level 4", cycle, PropertyBits::Live, 2, 10, 10},
        {"degree 3 likewise", cycle, PropertyBits::Live, 3, 10, 10},
        {"degree 4 likewise", cycle, PropertyBits::Live, 4, 10, 10},
        {"degree 1 agrees with a transition that fires once", firesOnce, PropertyBits::Live, 1, 10, 10},
        {"degree 2 does not", firesOnce, PropertyBits::Live, 2, 10, 0},
        {"an open degree counts as disagreeing", unbounded, PropertyBits::Live, 3, 10, 0},
        {"degree 4 disagrees with a net that is not live",
         {true, true, false, true, true},
         PropertyBits::Live,
         4,
         10,
         0},
        {"deadlock-free required", cycle, PropertyBits::DeadlockFree, PropertyBits::DeadlockFree, 7, 7},
        {"three asked, two agree, truncated", cycle,
         PropertyBits::Bounded | PropertyBits::Safe | PropertyBits::Reversible,
         PropertyBits::Bounded | PropertyBits::Reversible, 10, 6},
        {"zero maximum", cycle, kAllProperties, 0x2e1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScoreProperties(row.properties, row.mask, row.values, row.maxPoints), row.points);
    }
}

// Random small nets, explored by the fast and by the plain method, must give the same states in
// the same order, the same edges and the same properties.
// s -> {k} or s -> c + k, then c + a -> d + b and d -> c move the a tokens one by one, and k -> e
// fires anywhere: the side state {k} is covered by every chain marking and has a way out, yet
// leads to none of them.
NetShape CoveredSideBranch(int tokens)
{
    enum Place
    {
        s,
        k,
        a,
        b,
        c,
        d,
        e
    };
    NetShape shape{{{1}, {1}, {tokens}, {}, {}, {}, {}}, 5, {}};
    shape.arcs = {{true, s, 0}, {true, a, 0, tokens}, {true, s, 1},  {false, c, 1},
                  {true, c, 2}, {true, a, 2},         {false, d, 2}, {false, b, 2},
                  {true, d, 3}, {false, c, 3},        {true, k, 4},  {false, e, 4}};
    return shape;
}

// A net as both explorers take it: its input and output matrices, marking and capacities.
struct PlainInputs
{
    CMatrix pre;
    CMatrix post;
    std::vector<int> marking;
    std::vector<int> capacity;
    literal::Matrix in;
    literal::Matrix out;
};

PlainInputs InputsOf(const CPNPetriNet& net, int transitions)
{
    PlainInputs inputs;
    BuildPreAndPostMatrices(net, inputs.pre, inputs.post);
    CMatrix markingVector;
    CMatrix capacityVector;
    BuildMarkingVector(net, markingVector);
    BuildCapacityVector(net, capacityVector);
    inputs.marking.assign(markingVector.Data().begin(), markingVector.Data().end());
    inputs.capacity.assign(capacityVector.Data().begin(), capacityVector.Data().end());
    inputs.in.assign(inputs.marking.size(), std::vector<int>(static_cast<std::size_t>(transitions)));
    inputs.out = inputs.in;
    for (std::size_t i = 0; i < inputs.marking.size(); ++i) {
        for (int k = 0; k < transitions; ++k) {
            inputs.in[i][static_cast<std::size_t>(k)] = inputs.pre.Get(static_cast<int>(i), k);
            inputs.out[i][static_cast<std::size_t>(k)] = inputs.post.Get(static_cast<int>(i), k);
        }
    }
    return inputs;
}

// Also nets where a covered state that is no ancestor sits beside the chain of ancestors.
TEST(ExploreStateSpaceTest, CoveredStatesBesideTheAncestorsAgreeWithThePlainMethod)
{
    const auto net = BuildNet(CoveredSideBranch(12));
    const PlainInputs inputs = InputsOf(*net, 5);
    const literal::Exploration expected =
        literal::Explore(inputs.in, inputs.out, inputs.marking, inputs.capacity, 1000);
    ASSERT_TRUE(expected.complete);
    ExplorationOptions options;
    options.recordEdges = true;
    const Exploration actual =
        ExploreStateSpace(ToSparseArcs(inputs.pre, inputs.post), inputs.marking, inputs.capacity, options);
    EXPECT_EQ(States(actual), expected.states);
    EXPECT_EQ(actual.edges, expected.edges);
    EXPECT_EQ(PropertyFlags(actual.properties), PropertyFlags(expected.properties));
}

TEST(ExploreStateSpaceTest, AgreesWithThePlainMethodOnRandomNets)
{
    std::mt19937 random(20260315);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    constexpr std::size_t kLimit = 400;
    int unboundedSeen = 0;
    int limitSeen = 0;
    for (int round = 0; round < 400; ++round) {
        NetShape shape;
        const int places = pick(1, 4);
        shape.transitions = pick(1, 4);
        for (int i = 0; i < places; ++i) {
            const int kind = pick(0, 9);
            const int capacity = kind < 3 ? -1 : (kind < 9 ? pick(1, 3) : pick(130, 140));
            // Now and then a count a damaged file could hold: omega, or below it.
            const int odd = pick(0, 39);
            shape.places.push_back({odd == 0 ? kOmega : (odd == 1 ? -2 : pick(0, 2)), capacity});
        }
        const int arcs = pick(1, 3 * shape.transitions);
        for (int a = 0; a < arcs; ++a)
            shape.arcs.push_back({pick(0, 1) == 0, pick(0, places - 1), pick(0, shape.transitions - 1),
                                  pick(1, 2), pick(0, 5) == 0 ? 1 : 0});
        const auto net = BuildNet(shape);
        const PlainInputs inputs = InputsOf(*net, shape.transitions);

        const literal::Exploration expected =
            literal::Explore(inputs.in, inputs.out, inputs.marking, inputs.capacity, kLimit);
        ExplorationOptions options;
        options.maxStates = kLimit;
        options.recordEdges = true;
        // Every other net without stored links, so that predecessors are computed.
        options.maxLinksPerState = round % 2 == 0 ? 0 : 12;
        // Witnesses and levels change nothing of the exploration.
        options.witnesses = round % 3 == 0;
        options.levels = round % 5 == 0;
        const Exploration actual = ExploreStateSpace(ToSparseArcs(inputs.pre, inputs.post), inputs.marking,
                                                     inputs.capacity, options);

        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(actual.end == ExplorationEnd::Complete, expected.complete);
        ASSERT_EQ(States(actual), expected.states);
        ASSERT_EQ(actual.edges, expected.edges);
        if (!expected.complete) {
            ++limitSeen;
            continue;
        }
        // On an unbounded net the plain method reads deadlock-freedom, live and reversibility off
        // the coverability graph as if it were the reachability graph; where the fast one decides
        // them, it agrees.
        const NetProperties& a = actual.properties;
        const NetProperties& e = expected.properties;
        EXPECT_EQ(a.bounded, e.bounded);
        EXPECT_EQ(a.safe, e.safe);
        if (e.bounded) {
            EXPECT_EQ(PropertyFlags(a), PropertyFlags(e));
        } else {
            ++unboundedSeen;
            for (const auto& [fast, plain] :
                 {std::pair{a.live, e.live}, std::pair{a.deadlockFree, e.deadlockFree},
                  std::pair{a.reversible, e.reversible}}) {
                if (fast)
                    EXPECT_EQ(fast, plain);
            }
        }
    }
    // The nets must exercise omega and the limit, or the comparison proves little.
    EXPECT_GT(unboundedSeen, 20);
    EXPECT_GT(limitSeen, 0);
}

} // namespace

namespace {

TEST(CheckNetPropertiesTest, DegreesAboveOneAreGradedByTheLevels)
{
    // P0 <-> P1 in a cycle beside a transition that moves a token from P2 to P3 once.
    const auto once =
        BuildNet({{{1}, {0}, {1}, {0}},
                  3,
                  {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 0, 1}, {true, 2, 2}, {false, 3, 2}}});
    EXPECT_EQ(CheckNetProperties(*once, PropertyBits::Live, 1, 10).points, 10);
    EXPECT_EQ(CheckNetProperties(*once, PropertyBits::Live, 3, 10).points, 0);
    // Asked for a degree above 1, the result keeps the lowest level in the degree bits, so that a
    // page can tell the row's tick; asked for degree 1 they hold the live bit as before.
    const auto cycle = BuildNet({{{1}, {0}}, 2, {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}, {false, 0, 1}}});
    const auto degreeBits = [](const CPNPetriNet& net, std::uint32_t asked) {
        return CheckNetProperties(net, PropertyBits::Live, asked, 10).resultFlags &
               PropertyBits::LiveDegreeMask;
    };
    EXPECT_EQ(degreeBits(*once, 3), 1u);
    EXPECT_EQ(degreeBits(*cycle, 2), 4u);
    EXPECT_EQ(degreeBits(*once, 1), PropertyBits::Live);
    // On an unbounded net the degrees the level ranges decide are graded; the others are left to
    // the teacher. A source fills p, p -> t -> 2p doubles it, a sink empties it: the graph shows
    // that each fires for ever (degree 3), not that the doubling and the sink can from every marking.
    const auto unlimited =
        BuildNet({{{1, -1}}, 3, {{true, 0, 0}, {false, 0, 0, 2}, {true, 0, 1}, {false, 0, 2}}});
    const PropertyCheck three = CheckNetProperties(*unlimited, PropertyBits::Live, 3, 10);
    EXPECT_EQ(three.outcome, PropertyCheck::Outcome::Scored);
    EXPECT_EQ(three.points, 10);
    EXPECT_EQ(three.resultFlags & PropertyBits::LiveDegreeMask, 3u);
    const PropertyCheck open = CheckNetProperties(*unlimited, PropertyBits::Live, 4, 10);
    EXPECT_EQ(open.outcome, PropertyCheck::Outcome::LevelUndecided);
    EXPECT_EQ(open.points, -1);
}

} // namespace
