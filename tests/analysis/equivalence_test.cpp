#include "analysis/equivalence.h"

#include "analysis/literal.h"
#include "analysis/netbuilder.h"
#include "model/prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

CMatrix Make(const literal::Matrix& rows, int cols)
{
    CMatrix m(static_cast<int>(rows.size()), cols);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int j = 0; j < cols; ++j)
            m.Set(static_cast<int>(i), j, rows[i][static_cast<std::size_t>(j)]);
    return m;
}

// A cycle place 0 -> transition 0 -> place 1 -> ... -> place n-1 -> transition n-1 -> place 0,
// its places and transitions renumbered by the given orders.
NetShape Cycle(int n, const std::vector<int>& placeOrder, const std::vector<int>& transitionOrder,
               std::vector<int> tokens = {})
{
    NetShape shape;
    shape.places.resize(static_cast<std::size_t>(n));
    shape.transitions = n;
    tokens.resize(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        shape.places[static_cast<std::size_t>(placeOrder[static_cast<std::size_t>(i)])].tokens =
            tokens[static_cast<std::size_t>(i)];
        shape.arcs.push_back(
            {true, placeOrder[static_cast<std::size_t>(i)], transitionOrder[static_cast<std::size_t>(i)]});
        shape.arcs.push_back({false, placeOrder[static_cast<std::size_t>((i + 1) % n)],
                              transitionOrder[static_cast<std::size_t>(i)]});
    }
    return shape;
}

std::vector<int> Identity(int n)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::vector<int> Reversed(int n)
{
    std::vector<int> order = Identity(n);
    std::reverse(order.begin(), order.end());
    return order;
}

NetShape ChainNet(int weightIn, int weightOut, int tokens, int capacity)
{
    return {{{tokens, capacity}, {0}, {}},
            2,
            {{true, 0, 0, weightIn}, {false, 1, 0, weightOut}, {true, 1, 1}, {false, 2, 1}}};
}

// The same chain drawn in another order: places and transitions added the other way round.
NetShape ChainNetRedrawn(int weightIn, int weightOut, int tokens, int capacity)
{
    return {{{}, {0}, {tokens, capacity}},
            2,
            {{true, 2, 1, weightIn}, {false, 1, 1, weightOut}, {true, 1, 0}, {false, 0, 0}}};
}

TEST(CompareNetsTest, Table)
{
    struct Case
    {
        const char* name;
        NetShape solution;
        NetShape student;
        int points; // of 10
    };
    const Case cases[] = {
        {"same net drawn in another order", ChainNet(2, 3, 1, 5), ChainNetRedrawn(2, 3, 1, 5), 10},
        {"one arc weight differs", ChainNet(2, 3, 1, 5), ChainNetRedrawn(1, 3, 1, 5), 8},
        {"markings differ", ChainNet(2, 3, 1, 5), ChainNetRedrawn(2, 3, 2, 5), 8},
        {"capacities differ", ChainNet(2, 3, 1, 5), ChainNetRedrawn(2, 3, 1, 6), 8},
        {"no limit spelt two ways", ChainNet(2, 3, 1, PN_INFINITE_CAPACITY), ChainNetRedrawn(2, 3, 1, -1),
         10},
        {"no limit against the largest real one", ChainNet(2, 3, 1, -1), ChainNetRedrawn(2, 3, 1, 32766), 8},
        {"another structure", ChainNet(2, 3, 1, 5), Cycle(3, Identity(3), Identity(3)), 0},
        {"more places", ChainNet(2, 3, 1, 5), {{{}, {}, {}, {}}, 2, {}}, 0},
        {"no transitions, same places", {{{}, {}}, 0, {}}, {{{}, {}}, 0, {}}, 10},
        {"empty student net", ChainNet(1, 1, 1, 5), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt;
        const auto solution = BuildNet(c.solution);
        const auto student = BuildNet(c.student);
        EXPECT_EQ(CompareNets(*student, *solution, {}, 10, prompt), c.points);
        EXPECT_TRUE(prompt.asked.empty());
    }
}

TEST(CompareNetsTest, IgnoreFlagsGiveTheirPointsAnyway)
{
    ScriptedPrompt prompt;
    const auto solution = BuildNet(ChainNet(2, 3, 1, 5));
    const auto student = BuildNet(ChainNetRedrawn(2, 3, 4, 9));
    EXPECT_EQ(CompareNets(*student, *solution, {}, 10, prompt), 6);
    EXPECT_EQ(CompareNets(*student, *solution, {true, false}, 10, prompt), 8);
    EXPECT_EQ(CompareNets(*student, *solution, {true, true}, 10, prompt), 10);
    EXPECT_EQ(CompareNets(*student, *solution, {true, true}, 0, prompt), 0);
}

// Every place of a simple cycle has row sum 0, so pairing places by row sums pairs them wrongly;
// the markings must be compared under the places that really correspond.
TEST(CompareNetsTest, MarkingsAreComparedUnderTheRealCorrespondence)
{
    ScriptedPrompt prompt;
    const auto solution = BuildNet(Cycle(4, Identity(4), Identity(4), {1, 0, 2, 0}));
    const auto student = BuildNet(Cycle(4, Reversed(4), {2, 0, 3, 1}, {1, 0, 2, 0}));
    EXPECT_EQ(CompareNets(*student, *solution, {}, 10, prompt), 10);
    // The cycle turned by one place is the same net with the tokens moved on: still the same.
    const auto turned = BuildNet(Cycle(4, Identity(4), Identity(4), {0, 2, 0, 1}));
    EXPECT_EQ(CompareNets(*turned, *solution, {}, 10, prompt), 10);
    // Tokens that no renumbering brings into place lose the marking point only.
    const auto wrong = BuildNet(Cycle(4, Identity(4), Identity(4), {1, 1, 1, 0}));
    EXPECT_EQ(CompareNets(*wrong, *solution, {}, 10, prompt), 8);
}

TEST(MatchIncidenceMatricesTest, TenEqualSumTransitionsAreDecidedAtOnce)
{
    std::vector<int> shuffled = Identity(10);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    const CMatrix a = BuildIncidenceMatrix(*BuildNet(Cycle(10, Identity(10), Identity(10))));
    const CMatrix b = BuildIncidenceMatrix(*BuildNet(Cycle(10, shuffled, Reversed(10))));
    // Two cycles of five: the same sizes, sums and rows, but another net.
    NetShape twoCycles = Cycle(5, Identity(5), Identity(5));
    for (NetShape::Arc arc : Cycle(5, Identity(5), Identity(5)).arcs) {
        twoCycles.places.emplace_back();
        arc.place += 5;
        arc.transition += 5;
        twoCycles.arcs.push_back(arc);
    }
    twoCycles.places.resize(10);
    twoCycles.transitions = 10;
    const CMatrix c = BuildIncidenceMatrix(*BuildNet(twoCycles));

    // Decided without the long-search question, that is within 100000 steps; the time it takes
    // is measured by the benchmark.
    ScriptedPrompt prompt;
    CMatrix mapping(1, 10);
    EXPECT_EQ(MatchIncidenceMatrices(a, b, mapping, prompt), 1);
    std::vector<int> paired(mapping.Data().begin(), mapping.Data().end());
    std::sort(paired.begin(), paired.end());
    EXPECT_EQ(paired, Identity(10)); // a one-to-one pairing of the columns
    CMatrix unchanged = mapping;
    EXPECT_EQ(MatchIncidenceMatrices(a, c, mapping, prompt), 0);
    EXPECT_EQ(mapping, unchanged);
    EXPECT_TRUE(prompt.asked.empty());
}

TEST(MatchIncidenceMatricesTest, LongSearchAsksAndMayBeStopped)
{
    const CMatrix a = BuildIncidenceMatrix(*BuildNet(Cycle(6, Identity(6), Identity(6))));
    const CMatrix b = BuildIncidenceMatrix(*BuildNet(Cycle(6, Reversed(6), Identity(6))));
    EquivalenceOptions options;
    options.warnAfterSteps = 2;
    options.askEverySteps = 2;

    struct Row
    {
        const char* name;
        std::deque<bool> answers;
        int result;
        std::size_t asked;
    };
    const Row rows[] = {
        {"warning declined", {false}, -1, 1},
        {"progress declined", {true, false}, -1, 2},
        {"always on", {}, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedPrompt prompt(true, row.answers);
        CMatrix mapping(1, 6);
        const CMatrix before = mapping;
        EXPECT_EQ(MatchIncidenceMatrices(a, b, mapping, prompt, options), row.result);
        if (row.result == -1) {
            EXPECT_EQ(mapping, before);
            ASSERT_EQ(prompt.asked.size(), row.asked);
        }
        ASSERT_FALSE(prompt.asked.empty());
        EXPECT_EQ(prompt.asked[0], kLongSearchWarning);
        if (prompt.asked.size() > 1) {
            EXPECT_EQ(prompt.asked[1].substr(0, 34), u"Aktuálny stav opravovania otázky: ");
        }
    }
    EXPECT_EQ(LongSearchProgress(1, 36), u"Aktuálny stav opravovania otázky: 1/36\n\n Pokračovať?");

    ScriptedPrompt declines(false);
    const auto solution = BuildNet(Cycle(6, Identity(6), Identity(6)));
    const auto student = BuildNet(Cycle(6, Reversed(6), Identity(6)));
    EXPECT_EQ(CompareNets(*student, *solution, {}, 10, declines, options), -1);
}

// An outer budget that has run out ends the search as a No would, without asking anyone.
TEST(MatchIncidenceMatricesTest, OuterStopEndsTheSearch)
{
    const CMatrix a = BuildIncidenceMatrix(*BuildNet(Cycle(6, Identity(6), Identity(6))));
    const CMatrix b = BuildIncidenceMatrix(*BuildNet(Cycle(6, Reversed(6), Identity(6))));
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        EquivalenceOptions options;
        options.warnAfterSteps = 0;
        options.stop = [stop] { return stop; };
        ScriptedPrompt prompt(true);
        CMatrix mapping(1, 6);
        EXPECT_EQ(MatchIncidenceMatrices(a, b, mapping, prompt, options), stop ? -1 : 1);
        EXPECT_EQ(prompt.asked.empty(), stop);
        EXPECT_EQ(CompareNets(*BuildNet(Cycle(6, Reversed(6), Identity(6))),
                              *BuildNet(Cycle(6, Identity(6), Identity(6))), {}, 10, prompt, options),
                  stop ? -1 : 10);
    }
}

// The warning comes right after the configured number of steps, each progress question after
// every further askEverySteps, numbered in those steps against the plain search's 6! = 720.
TEST(MatchIncidenceMatricesTest, LongSearchAsksAtTheConfiguredSteps)
{
    const CMatrix a = BuildIncidenceMatrix(*BuildNet(Cycle(6, Identity(6), Identity(6))));
    const CMatrix b = BuildIncidenceMatrix(*BuildNet(Cycle(6, Reversed(6), Identity(6))));
    EquivalenceOptions options;
    options.warnAfterSteps = 3;
    options.askEverySteps = 2;
    struct Row
    {
        std::deque<bool> answers;
        std::uint64_t steps;
        std::vector<std::u16string> asked;
    };
    const Row rows[] = {
        {{false}, 4, {kLongSearchWarning}},
        {{true, false}, 6, {kLongSearchWarning, LongSearchProgress(3, 360)}},
        {{true, true, false},
         8,
         {kLongSearchWarning, LongSearchProgress(3, 360), LongSearchProgress(4, 360)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        ScriptedPrompt prompt(true, row.answers);
        const NetMatch match = MatchNetMatrices(a, b, {}, prompt, options);
        EXPECT_EQ(match.result, -1);
        EXPECT_EQ(match.steps, row.steps);
        EXPECT_EQ(prompt.asked, row.asked);
    }
}

TEST(MatchIncidenceMatricesTest, RowsThatOnlyOccurFallBackToTheRowSumPairing)
{
    // Every row of a occurs in b, but two rows of b occur nowhere in a: the same to the search,
    // with no one-to-one correspondence, so the places are paired by row sums.
    const CMatrix a = Make({{0, 0}, {0, 0}, {0, 0}}, 2);
    const CMatrix b = Make({{-1, 1}, {0, 0}, {1, -1}}, 2);
    ScriptedPrompt prompt;
    const NetMatch match = MatchNetMatrices(a, b, {}, prompt);
    EXPECT_EQ(match.result, 1);
    EXPECT_FALSE(match.oneToOne);
    EXPECT_EQ(match.mapping, (std::vector<int>{0, 1, 2}));
}

TEST(MatchIncidenceMatricesTest, SumsMustPairUp)
{
    ScriptedPrompt prompt;
    CMatrix mapping;
    // Rows of a all occur in b, but the row sums differ as multisets.
    EXPECT_EQ(MatchIncidenceMatrices(Make({{1, 0}, {1, 0}}, 2), Make({{1, 0}, {0, 1}}, 2), mapping, prompt),
              0);
    EXPECT_EQ(MatchIncidenceMatrices(Make({{1, 1}}, 2), Make({{2, 0}}, 2), mapping, prompt), 0);
    EXPECT_EQ(MatchIncidenceMatrices(Make({{1}}, 1), Make({{1, 0}}, 2), mapping, prompt), 0);
    EXPECT_EQ(MatchIncidenceMatrices(CMatrix(2, 0), CMatrix(2, 0), mapping, prompt), 1);
    EXPECT_EQ(mapping, Make({{0, 1}}, 2));
}

// Random small matrices, b often a renumbering of a with a change or two: the fast search must
// decide as the plain one does, and a one-to-one mapping must pair rows that really correspond.
TEST(MatchIncidenceMatricesTest, AgreesWithThePlainSearchOnRandomMatrices)
{
    std::mt19937 random(424242);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int same = 0;
    for (int round = 0; round < 400; ++round) {
        const int rows = pick(1, 4);
        const int cols = pick(0, 5);
        const int range = pick(1, 2);
        literal::Matrix a(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols)));
        for (auto& row : a)
            for (int& v : row)
                v = pick(-range, range);
        std::vector<int> rowOrder = Identity(rows);
        std::vector<int> colOrder = Identity(cols);
        std::shuffle(rowOrder.begin(), rowOrder.end(), random);
        std::shuffle(colOrder.begin(), colOrder.end(), random);
        literal::Matrix b = a;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                b[static_cast<std::size_t>(rowOrder[static_cast<std::size_t>(i)])]
                 [static_cast<std::size_t>(colOrder[static_cast<std::size_t>(j)])] =
                     a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        const int changes = pick(0, 2);
        for (int k = 0; k < changes && cols > 0; ++k)
            b[static_cast<std::size_t>(pick(0, rows - 1))][static_cast<std::size_t>(pick(0, cols - 1))] =
                pick(-range, range);

        const int expected = literal::Match(a, b, cols);
        ScriptedPrompt prompt;
        const NetMatch match = MatchNetMatrices(Make(a, cols), Make(b, cols), {}, prompt);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(match.result, expected);
        if (match.result != 1)
            continue;
        ++same;
        std::vector<int> sorted = match.mapping;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Identity(rows));
        if (match.oneToOne) {
            // Under a one-to-one correspondence each row of a is a rearrangement of its partner.
            for (int i = 0; i < rows; ++i) {
                std::vector<int> x = a[static_cast<std::size_t>(i)];
                std::vector<int> y = b[static_cast<std::size_t>(match.mapping[static_cast<std::size_t>(i)])];
                std::sort(x.begin(), x.end());
                std::sort(y.begin(), y.end());
                EXPECT_EQ(x, y);
            }
        }
    }
    EXPECT_GT(same, 100);
}

} // namespace
