#include "semiflows.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <set>

// All three searches run the Farkas algorithm on sparse rows of whole numbers: each row is a
// nonnegative combination of the starting rows (which of them, how many times) and what it still
// leaves in the columns not yet eliminated. A column is eliminated by keeping the rows that leave
// nothing there and adding, for each row that leaves a positive amount and each that leaves a
// negative one, the combination that cancels it, when no other row's starting rows are among the
// pair's (the rows then stay the minimal-support solutions). Whatever a search claims is checked
// against the arcs afresh, so that neither a fault here nor an overflow can make a bound unsound.

namespace {

__extension__ using Int128 = __int128;

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

struct Term
{
    int index;
    std::int64_t value;
};
// Indices ascending, values nonzero.
using SparseRow = std::vector<Term>;

struct Row
{
    SparseRow weights; // of the starting rows
    SparseRow rest;    // in the columns not yet eliminated
};

struct Limits
{
    std::size_t maxRows = 0;
    std::size_t maxTerms = 0; // weights and rests of all rows together
    std::uint64_t maxWork = 0;
};

struct Tableau
{
    std::vector<Row> rows;
    // Every column eliminated and no combination lost to overflow.
    bool complete = false;
    // The work done, counted in terms touched.
    std::uint64_t work = 0;
};

// The net change per transition, for places within [0, places): a self-loop cancels, and a place
// listed twice in a column counts by its last arc, as the firing rule counts it. Arcs to places
// beyond the marking take no part: the exploration leaves them out.
std::vector<SparseRow> NetChanges(const SparseArcs& arcs, int places)
{
    std::vector<SparseRow> columns(arcs.columns.size());
    std::vector<std::int64_t> delta(static_cast<std::size_t>(places), 0);
    std::vector<bool> seen(static_cast<std::size_t>(places), false);
    std::vector<int> touched;
    for (std::size_t l = 0; l < arcs.columns.size(); ++l) {
        touched.clear();
        for (const SparseArcs::Entry& arc : arcs.columns[l]) {
            if (arc.place < 0 || arc.place >= places)
                continue;
            const std::size_t p = static_cast<std::size_t>(arc.place);
            if (!seen[p]) {
                seen[p] = true;
                touched.push_back(arc.place);
            }
            delta[p] = std::int64_t{arc.post} - arc.pre;
        }
        std::sort(touched.begin(), touched.end());
        for (int place : touched) {
            const std::size_t p = static_cast<std::size_t>(place);
            if (delta[p] != 0)
                columns[l].push_back({place, delta[p]});
            seen[p] = false;
            delta[p] = 0;
        }
    }
    return columns;
}

// The same changes by place: per place, the transitions that change it and by how much.
std::vector<SparseRow> ByPlace(const std::vector<SparseRow>& columns, int places)
{
    std::vector<SparseRow> rows(static_cast<std::size_t>(places));
    for (std::size_t l = 0; l < columns.size(); ++l) {
        for (const Term& change : columns[l])
            rows[static_cast<std::size_t>(change.index)].push_back({static_cast<int>(l), change.value});
    }
    return rows;
}

std::size_t TermsOf(const std::vector<Row>& rows)
{
    std::size_t terms = 0;
    for (const Row& row : rows)
        terms += row.weights.size() + row.rest.size();
    return terms;
}

// a x first + b x second, term by term; false when a value outgrows 64 bits.
bool AddScaled(const SparseRow& first, std::int64_t a, const SparseRow& second, std::int64_t b,
               SparseRow& sum)
{
    sum.clear();
    sum.reserve(first.size() + second.size());
    auto x = first.begin();
    auto y = second.begin();
    while (x != first.end() || y != second.end()) {
        int index = 0;
        Int128 value = 0;
        if (y == second.end() || (x != first.end() && x->index < y->index)) {
            index = x->index;
            value = Int128{a} * x->value;
            ++x;
        } else if (x == first.end() || y->index < x->index) {
            index = y->index;
            value = Int128{b} * y->value;
            ++y;
        } else {
            index = x->index;
            value = Int128{a} * x->value + Int128{b} * y->value;
            ++x;
            ++y;
        }
        if (value == 0)
            continue;
        if (value > kLargest || value < -kLargest)
            return false;
        sum.push_back({index, static_cast<std::int64_t>(value)});
    }
    return true;
}

// Divides the row by the greatest common divisor of its weights, which also divides what it
// leaves (a combination of the starting rows with those weights).
void Reduce(Row& row)
{
    std::int64_t divisor = 0;
    for (const Term& term : row.weights)
        divisor = std::gcd(divisor, term.value);
    if (divisor <= 1)
        return;
    for (Term& term : row.weights)
        term.value /= divisor;
    for (Term& term : row.rest)
        term.value /= divisor;
}

std::int64_t ValueIn(const SparseRow& row, int index)
{
    const auto it = std::lower_bound(row.begin(), row.end(), index,
                                     [](const Term& term, int wanted) { return term.index < wanted; });
    return it != row.end() && it->index == index ? it->value : 0;
}

// Eliminates every column of the rows, the cheapest one (fewest combinations) first. When a limit
// is reached, the rows as they were before the column being eliminated are given back, incomplete:
// they still leave nothing in the columns already eliminated.
Tableau Eliminate(std::vector<Row> rows, int variables, int columns, const Limits& limits)
{
    Tableau result;
    bool lost = false;
    // The columns not yet eliminated, and per column how many rows leave a positive and a
    // negative amount there.
    std::vector<int> open(static_cast<std::size_t>(columns));
    std::iota(open.begin(), open.end(), 0);
    std::vector<std::uint64_t> positive(static_cast<std::size_t>(columns));
    std::vector<std::uint64_t> negative(static_cast<std::size_t>(columns));
    std::vector<bool> dropping(static_cast<std::size_t>(columns), false);
    // Marks the support of a combination: stamp[v] == current for its starting rows.
    std::vector<std::uint32_t> stamp(static_cast<std::size_t>(variables), 0);
    std::uint32_t current = 0;
    std::set<std::vector<int>> supports;
    std::vector<Row> fresh;
    std::vector<std::size_t> zero;
    std::vector<std::size_t> pos;
    std::vector<std::size_t> neg;
    Row combination;
    for (;;) {
        for (int c : open) {
            positive[static_cast<std::size_t>(c)] = 0;
            negative[static_cast<std::size_t>(c)] = 0;
        }
        for (const Row& row : rows) {
            for (const Term& term : row.rest)
                ++(term.value > 0 ? positive : negative)[static_cast<std::size_t>(term.index)];
            result.work += row.rest.size() + 1;
        }
        // A column that no pair can cancel in drops every row that leaves something there; all
        // such columns go at once, so that idle transitions cost one pass.
        bool anyDropping = false;
        int column = -1;
        std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
        for (int c : open) {
            const std::size_t k = static_cast<std::size_t>(c);
            if (positive[k] == 0 || negative[k] == 0) {
                dropping[k] = true;
                anyDropping = anyDropping || positive[k] + negative[k] > 0;
            } else if (positive[k] * negative[k] < cheapest) {
                cheapest = positive[k] * negative[k];
                column = c;
            }
        }
        result.work += 2 * open.size();
        if (result.work > limits.maxWork) {
            result.rows = std::move(rows);
            return result;
        }
        if (anyDropping) {
            result.work += rows.size();
            std::erase_if(rows, [&dropping](const Row& row) {
                return std::any_of(row.rest.begin(), row.rest.end(), [&dropping](const Term& term) {
                    return dropping[static_cast<std::size_t>(term.index)];
                });
            });
        }
        std::erase_if(open, [&dropping](int c) { return dropping[static_cast<std::size_t>(c)]; });
        if (anyDropping)
            continue;
        if (column < 0)
            break;
        std::erase(open, column);

        zero.clear();
        pos.clear();
        neg.clear();
        std::size_t terms = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::int64_t value = ValueIn(rows[r].rest, column);
            if (value > 0) {
                pos.push_back(r);
            } else if (value < 0) {
                neg.push_back(r);
            } else {
                zero.push_back(r);
                terms += rows[r].weights.size() + rows[r].rest.size();
            }
        }
        result.work += 2 * rows.size();
        fresh.clear();
        supports.clear();
        bool stopped = false;
        for (std::size_t i : pos) {
            for (std::size_t j : neg) {
                const Row& up = rows[i];
                const Row& down = rows[j];
                if (++current == 0) {
                    std::fill(stamp.begin(), stamp.end(), 0);
                    current = 1;
                }
                std::size_t supportSize = 0;
                for (const SparseRow* part : {&up.weights, &down.weights}) {
                    for (const Term& term : *part) {
                        std::uint32_t& mark = stamp[static_cast<std::size_t>(term.index)];
                        supportSize += mark != current;
                        mark = current;
                    }
                }
                // Another row whose starting rows are all among the pair's: the pair is not
                // adjacent, and its combination would not have minimal support.
                bool minimal = true;
                for (std::size_t r = 0; r < rows.size() && minimal; ++r) {
                    if (r == i || r == j || rows[r].weights.size() > supportSize)
                        continue;
                    bool inside = true;
                    for (const Term& term : rows[r].weights) {
                        ++result.work;
                        if (stamp[static_cast<std::size_t>(term.index)] != current) {
                            inside = false;
                            break;
                        }
                    }
                    minimal = !inside;
                }
                result.work += rows.size();
                if (result.work > limits.maxWork) {
                    stopped = true;
                    break;
                }
                if (!minimal)
                    continue;
                const std::int64_t upValue = ValueIn(up.rest, column);
                const std::int64_t downValue = -ValueIn(down.rest, column);
                const std::int64_t divisor = std::gcd(upValue, downValue);
                if (!AddScaled(up.weights, downValue / divisor, down.weights, upValue / divisor,
                               combination.weights) ||
                    !AddScaled(up.rest, downValue / divisor, down.rest, upValue / divisor,
                               combination.rest)) {
                    lost = true;
                    continue;
                }
                Reduce(combination);
                // Two pairs may give the same support; its solutions are multiples of each other.
                std::vector<int> support;
                support.reserve(combination.weights.size());
                for (const Term& term : combination.weights)
                    support.push_back(term.index);
                result.work += support.size();
                if (!supports.insert(std::move(support)).second)
                    continue;
                terms += combination.weights.size() + combination.rest.size();
                fresh.push_back(combination);
                if (zero.size() + fresh.size() > limits.maxRows || terms > limits.maxTerms) {
                    stopped = true;
                    break;
                }
            }
            if (stopped)
                break;
        }
        if (stopped) {
            result.rows = std::move(rows);
            return result;
        }
        std::vector<Row> next;
        next.reserve(zero.size() + fresh.size());
        for (std::size_t r : zero)
            next.push_back(std::move(rows[r]));
        for (Row& row : fresh)
            next.push_back(std::move(row));
        rows = std::move(next);
    }
    result.rows = std::move(rows);
    result.complete = !lost;
    return result;
}

// A weighting that no transition raises, found cheaply where the elimination may be too costly:
// the weights of what a transition takes are raised until none gives more than it takes, and a
// place that a transition gives to while taking from no weighted place can have no weight at all
// (the transition would raise the sum), so it is left out. Every weight positive but those left
// out, when that settles within a few rounds; empty when not.
std::vector<std::int64_t> RaisedWeighting(const std::vector<SparseRow>& columns, int places,
                                          std::uint64_t& work)
{
    constexpr int kRounds = 64;
    constexpr std::int64_t kMostWeight = std::int64_t{1} << 20;
    std::vector<std::int64_t> weight(static_cast<std::size_t>(places), 1);
    for (int round = 0; round < kRounds; ++round) {
        bool settled = true;
        for (const SparseRow& transition : columns) {
            Int128 rise = 0;
            Int128 taken = 0;
            for (const Term& change : transition) {
                const std::int64_t w = weight[static_cast<std::size_t>(change.index)];
                rise += Int128{w} * change.value;
                if (change.value < 0 && w > 0)
                    taken -= change.value;
            }
            work += transition.size() + 1;
            if (rise <= 0)
                continue;
            settled = false;
            if (taken == 0) {
                for (const Term& change : transition) {
                    if (change.value > 0)
                        weight[static_cast<std::size_t>(change.index)] = 0;
                }
                continue;
            }
            const Int128 step = (rise + taken - 1) / taken;
            if (step > kMostWeight)
                return {};
            for (const Term& change : transition) {
                std::int64_t& w = weight[static_cast<std::size_t>(change.index)];
                if (change.value < 0 && w > 0 && (w += static_cast<std::int64_t>(step)) > kMostWeight)
                    return {};
            }
        }
        if (settled)
            return weight;
    }
    return {};
}

// Takes the bounds a weighting gives, after checking it against the net changes in 128-bit
// arithmetic: one that some transition raises, or that needs a count below zero, gives nothing.
class BoundCollector
{
public:
    BoundCollector(const std::vector<SparseRow>& byPlace, const std::vector<int>& marking,
                   StructuralBounds& bounds)
        : m_byPlace(byPlace), m_marking(marking), m_bounds(bounds), m_change(bounds.firingBound.size(), 0),
          m_listed(bounds.firingBound.size(), false)
    {
    }

    // weights: places ascending, every weight positive. Returns the work done.
    std::uint64_t Take(const SparseRow& weights)
    {
        Int128 weighted = 0;
        for (const Term& term : weights) {
            const int count = m_marking[static_cast<std::size_t>(term.index)];
            if (count < 0 || term.value <= 0)
                return weights.size();
            weighted += Int128{term.value} * count;
        }
        std::uint64_t work = weights.size();
        m_touched.clear();
        for (const Term& term : weights) {
            for (const Term& change : m_byPlace[static_cast<std::size_t>(term.index)]) {
                const std::size_t l = static_cast<std::size_t>(change.index);
                if (!m_listed[l]) {
                    m_listed[l] = true;
                    m_touched.push_back(l);
                }
                m_change[l] += Int128{term.value} * change.value;
            }
            work += m_byPlace[static_cast<std::size_t>(term.index)].size();
        }
        bool raised = false;
        for (std::size_t l : m_touched)
            raised = raised || m_change[l] > 0;
        if (!raised) {
            for (const Term& term : weights)
                Lower(m_bounds.placeBound[static_cast<std::size_t>(term.index)], weighted / term.value);
            for (std::size_t l : m_touched) {
                if (m_change[l] < 0)
                    Lower(m_bounds.firingBound[l], weighted / -m_change[l]);
            }
        }
        for (std::size_t l : m_touched) {
            m_change[l] = 0;
            m_listed[l] = false;
        }
        return work + m_touched.size();
    }

private:
    static void Lower(std::int64_t& bound, Int128 value)
    {
        if (value <= kLargest && (bound == kNoBound || value < bound))
            bound = static_cast<std::int64_t>(value);
    }

    const std::vector<SparseRow>& m_byPlace;
    const std::vector<int>& m_marking;
    StructuralBounds& m_bounds;
    std::vector<Int128> m_change; // per transition, y·C while a weighting is checked
    std::vector<bool> m_listed;   // and whether it is in m_touched
    std::vector<std::size_t> m_touched;
};

// The searches' budgets: a net's own rows always fit, and the combinations may add a few MB of
// terms (16 bytes each) and some tens of milliseconds of work.
constexpr std::size_t kExtraTerms = std::size_t{1} << 18;
constexpr std::uint64_t kMaxWork = 15'000'000;

Semiflows FlowsOf(std::vector<Row> rows, int variables, int columns, std::size_t maxFlows)
{
    Semiflows result;
    const Limits limits{std::max<std::size_t>(rows.size(), 4 * maxFlows), TermsOf(rows) + kExtraTerms,
                        kMaxWork};
    Tableau tableau = Eliminate(std::move(rows), variables, columns, limits);
    result.complete = tableau.complete;
    for (const Row& row : tableau.rows) {
        if (!row.rest.empty())
            continue;
        if (result.flows.size() == maxFlows) {
            result.complete = false;
            break;
        }
        std::vector<std::int64_t> flow(static_cast<std::size_t>(variables), 0);
        for (const Term& term : row.weights)
            flow[static_cast<std::size_t>(term.index)] = term.value;
        result.flows.push_back(std::move(flow));
    }
    return result;
}

} // namespace

StructuralBounds FindStructuralBounds(const SparseArcs& arcs, const std::vector<int>& marking)
{
    StructuralBounds bounds;
    const int places = static_cast<int>(marking.size());
    const int transitions = arcs.Transitions();
    bounds.placeBound.assign(marking.size(), kNoBound);
    bounds.firingBound.assign(static_cast<std::size_t>(transitions), kNoBound);
    const std::vector<SparseRow> columns = NetChanges(arcs, places);
    const std::vector<SparseRow> byPlace = ByPlace(columns, places);
    BoundCollector collector(byPlace, marking, bounds);

    // The rows: the places, with what each transition changes there, and beside them one slack a
    // transition (taking up what a weighting lowers the transition's sum by), so that
    // y·C + s = 0 with y, s >= 0 is y·C <= 0. Only transitions that change a count constrain.
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(places + transitions));
    for (int p = 0; p < places; ++p)
        rows.push_back({{{p, 1}}, byPlace[static_cast<std::size_t>(p)]});
    for (int l = 0; l < transitions; ++l) {
        if (!columns[static_cast<std::size_t>(l)].empty())
            rows.push_back({{{places + l, 1}}, {{l, 1}}});
    }
    const Limits limits{std::max<std::size_t>(rows.size(), 4096), TermsOf(rows) + kExtraTerms, kMaxWork};
    const Tableau tableau = Eliminate(std::move(rows), places + transitions, transitions, limits);

    std::uint64_t work = tableau.work;
    bool complete = tableau.complete;
    SparseRow weights;
    for (const Row& row : tableau.rows) {
        // Stopped early, a row still leaving a positive amount somewhere is no weighting yet; one
        // leaving only negative amounts is (what a slack would take up).
        if (std::any_of(row.rest.begin(), row.rest.end(), [](const Term& term) { return term.value > 0; }))
            continue;
        weights.clear();
        for (const Term& term : row.weights) {
            if (term.index < places)
                weights.push_back(term);
        }
        if (weights.empty())
            continue;
        if (work > 2 * kMaxWork) {
            complete = false;
            break;
        }
        work += collector.Take(weights);
    }
    if (!complete) {
        const std::vector<std::int64_t> weight = RaisedWeighting(columns, places, work);
        weights.clear();
        for (std::size_t p = 0; p < weight.size(); ++p) {
            if (weight[p] > 0)
                weights.push_back({static_cast<int>(p), weight[p]});
        }
        if (!weights.empty())
            collector.Take(weights);
    }
    bounds.complete = complete;
    return bounds;
}

Semiflows FindPSemiflows(const SparseArcs& arcs, std::size_t maxFlows)
{
    const int places = std::max(arcs.places, 0);
    const std::vector<SparseRow> byPlace = ByPlace(NetChanges(arcs, places), places);
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(places));
    for (int p = 0; p < places; ++p)
        rows.push_back({{{p, 1}}, byPlace[static_cast<std::size_t>(p)]});
    return FlowsOf(std::move(rows), places, arcs.Transitions(), maxFlows);
}

Semiflows FindTSemiflows(const SparseArcs& arcs, std::size_t maxFlows)
{
    const int places = std::max(arcs.places, 0);
    const std::vector<SparseRow> columns = NetChanges(arcs, places);
    std::vector<Row> rows;
    rows.reserve(columns.size());
    for (std::size_t l = 0; l < columns.size(); ++l)
        rows.push_back({{{static_cast<int>(l), 1}}, columns[l]});
    return FlowsOf(std::move(rows), arcs.Transitions(), places, maxFlows);
}
