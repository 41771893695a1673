#include "equivalence.h"

#include "model/petrinet.h"
#include "model/prompt.h"
#include "model/textcodec.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <optional>
#include <string>

const char16_t* const kLongSearchWarning =
    u"Vyhodnotenie otázky môže trvať niekoľko minút až hodín. Doporučujeme neopravovať túto otázku "
    u"automaticky.\n      - Ak zvolíte neopraviť, otázka bude vyhodnotená dodatočne učiteľom.\n      - Ak "
    u"zvolíte opraviť v pravidelných intervaloch budete požiadaný o pokračovanie.\n\n Chcete opraviť otázku?";

std::u16string LongSearchProgress(std::uint64_t done, std::uint64_t total)
{
    return FromUtf8("Aktuálny stav opravovania otázky: " + std::to_string(done) + "/" +
                    std::to_string(total) + "\n\n Pokračovať?");
}

namespace {

using Bitset = std::vector<std::uint64_t>;

bool Any(const Bitset& bits)
{
    return std::any_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w != 0; });
}

std::size_t Count(const Bitset& bits)
{
    std::size_t count = 0;
    for (std::uint64_t w : bits)
        count += static_cast<std::size_t>(std::popcount(w));
    return count;
}

Bitset And(const Bitset& x, const Bitset& y)
{
    Bitset result(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        result[i] = x[i] & y[i];
    return result;
}

// Rows of a dense matrix, with fixed columns appended after the permutable ones.
struct Table
{
    int rows = 0;
    int cols = 0;
    std::vector<int> values;
    int At(int row, int col) const { return values[static_cast<std::size_t>(row) * cols + col]; }
};

Table MakeTable(const CMatrix& matrix, const std::vector<const std::vector<int>*>& fixedColumns)
{
    Table table;
    table.rows = matrix.GetRows();
    table.cols = matrix.GetCols() + static_cast<int>(fixedColumns.size());
    table.values.reserve(static_cast<std::size_t>(table.rows) * table.cols);
    for (int i = 0; i < table.rows; ++i) {
        for (int j = 0; j < matrix.GetCols(); ++j)
            table.values.push_back(matrix.Get(i, j));
        for (const std::vector<int>* column : fixedColumns)
            table.values.push_back((*column)[static_cast<std::size_t>(i)]);
    }
    return table;
}

std::vector<long long> ColumnSums(const CMatrix& m)
{
    std::vector<long long> sums(static_cast<std::size_t>(m.GetCols()), 0);
    for (int i = 0; i < m.GetRows(); ++i)
        for (int j = 0; j < m.GetCols(); ++j)
            sums[static_cast<std::size_t>(j)] += m.Get(i, j);
    return sums;
}

std::vector<long long> RowSums(const CMatrix& m)
{
    std::vector<long long> sums(static_cast<std::size_t>(m.GetRows()), 0);
    for (int i = 0; i < m.GetRows(); ++i)
        for (int j = 0; j < m.GetCols(); ++j)
            sums[static_cast<std::size_t>(i)] += m.Get(i, j);
    return sums;
}

bool SameMultiset(std::vector<long long> x, std::vector<long long> y)
{
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

// For each element of a, the first element of b with the same value not yet taken; the places'
// pairing by row sums that is used when no real correspondence exists.
std::vector<int> PairBySums(const std::vector<long long>& a, const std::vector<long long>& b)
{
    std::vector<int> pairing(a.size(), -1);
    std::vector<bool> taken(b.size(), false);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t u = 0; u < b.size(); ++u) {
            if (!taken[u] && b[u] == a[i]) {
                taken[u] = true;
                pairing[i] = static_cast<int>(u);
                break;
            }
        }
    }
    return pairing;
}

// The number of combinations the plain search would go through: the product of the factorials
// of the sizes of the groups of equal column sums (saturating).
std::uint64_t PlainCombinationCount(const std::vector<long long>& columnSums)
{
    std::map<long long, std::uint64_t> groupSizes;
    for (long long sum : columnSums)
        ++groupSizes[sum];
    std::uint64_t total = 1;
    for (const auto& [sum, size] : groupSizes) {
        for (std::uint64_t k = 2; k <= size; ++k) {
            if (total > std::numeric_limits<std::uint64_t>::max() / k)
                return std::numeric_limits<std::uint64_t>::max();
            total *= k;
        }
    }
    return total;
}

// Counts the search's steps and asks, once the search is really long, whether to go on.
class StepBudget
{
public:
    StepBudget(Prompt& prompt, const EquivalenceOptions& options, std::uint64_t plainTotal)
        : m_prompt(prompt), m_options(options), m_plainTotal(plainTotal)
    {
    }

    // False once the person has said No or the outer budget has run out.
    bool Step()
    {
        ++m_steps;
        // The outer budget may read a clock, which costs far more than a step.
        if (m_options.stop && m_steps % kStepsPerStopCheck == 1 && m_options.stop()) {
            m_stopped = true;
            return false;
        }
        if (m_steps <= m_options.warnAfterSteps)
            return true;
        if (!m_warned) {
            m_warned = true;
            m_stopped = !m_prompt.AskYesNo(kLongSearchWarning);
            return !m_stopped;
        }
        const std::uint64_t every = std::max<std::uint64_t>(m_options.askEverySteps, 1);
        if ((m_steps - m_options.warnAfterSteps - 1) % every == 0)
            m_stopped = !m_prompt.AskYesNo(LongSearchProgress(m_steps / every, m_plainTotal / every));
        return !m_stopped;
    }

    bool Stopped() const { return m_stopped; }
    std::uint64_t Steps() const { return m_steps; }

private:
    static constexpr std::uint64_t kStepsPerStopCheck = 4096;

    Prompt& m_prompt;
    const EquivalenceOptions& m_options;
    std::uint64_t m_plainTotal;
    std::uint64_t m_steps = 0;
    bool m_warned = false;
    bool m_stopped = false;
};

// A class of rows of a that agree on every column assigned so far, with the rows of b that agree
// with them under the pairing.
struct RowClass
{
    std::vector<int> rows;
    Bitset candidates;
};

enum class Outcome
{
    Found,
    NotFound,
    Stopped
};

// Pairs the first `permutable` columns of a with equal-sum columns of b, one column at a time;
// the remaining columns are fixed (paired with themselves). In occurrence mode every row of a
// must occur among the rows of b; in one-to-one mode the rows must correspond one to one.
class PairingSearch
{
public:
    PairingSearch(const Table& a, const Table& b, int permutable, bool oneToOne, StepBudget& budget)
        : m_a(a), m_b(b), m_permutable(permutable), m_oneToOne(oneToOne), m_budget(budget),
          m_words((static_cast<std::size_t>(b.rows) + 63) / 64)
    {
        m_columnSumA.assign(static_cast<std::size_t>(permutable), 0);
        m_columnSumB.assign(static_cast<std::size_t>(permutable), 0);
        for (int j = 0; j < permutable; ++j) {
            for (int i = 0; i < a.rows; ++i)
                m_columnSumA[static_cast<std::size_t>(j)] += a.At(i, j);
            for (int u = 0; u < b.rows; ++u)
                m_columnSumB[static_cast<std::size_t>(j)] += b.At(u, j);
        }
        // Identical columns of b are interchangeable: only the first free one is ever tried.
        std::map<std::vector<int>, int> seen;
        m_sameAs.resize(static_cast<std::size_t>(permutable));
        m_rowsWith.resize(static_cast<std::size_t>(permutable));
        for (int c = 0; c < permutable; ++c) {
            std::vector<int> column;
            for (int u = 0; u < b.rows; ++u) {
                column.push_back(b.At(u, c));
                Bitset& bits = m_rowsWith[static_cast<std::size_t>(c)][b.At(u, c)];
                bits.resize(m_words, 0);
                bits[static_cast<std::size_t>(u) / 64] |= std::uint64_t{1} << (u % 64);
            }
            m_sameAs[static_cast<std::size_t>(c)] = seen.emplace(column, c).first->second;
        }
    }

    Outcome Run()
    {
        std::optional<std::vector<RowClass>> classes = RootClasses();
        if (!classes)
            return Outcome::NotFound;
        m_columnMap.assign(static_cast<std::size_t>(m_permutable), -1);
        m_used.assign(static_cast<std::size_t>(m_permutable), false);
        return Search(*classes, 0);
    }

    const std::vector<int>& ColumnMap() const { return m_columnMap; }
    const std::vector<RowClass>& FinalClasses() const { return m_final; }

private:
    // A row of a can only occur as a row of b with the same entries in some order and the same
    // fixed entries; rows are grouped by that first.
    std::optional<std::vector<RowClass>> RootClasses() const
    {
        auto keyOf = [this](const Table& t, int row) {
            std::vector<int> key(t.values.begin() + static_cast<std::ptrdiff_t>(row) * t.cols,
                                 t.values.begin() + static_cast<std::ptrdiff_t>(row + 1) * t.cols);
            std::sort(key.begin(), key.begin() + m_permutable);
            return key;
        };
        std::map<std::vector<int>, Bitset> rowsOfB;
        for (int u = 0; u < m_b.rows; ++u) {
            Bitset& bits = rowsOfB[keyOf(m_b, u)];
            bits.resize(m_words, 0);
            bits[static_cast<std::size_t>(u) / 64] |= std::uint64_t{1} << (u % 64);
        }
        std::map<std::vector<int>, std::size_t> classOf;
        std::vector<RowClass> classes;
        for (int i = 0; i < m_a.rows; ++i) {
            const std::vector<int> key = keyOf(m_a, i);
            const auto [it, added] = classOf.emplace(key, classes.size());
            if (added) {
                const auto found = rowsOfB.find(key);
                classes.push_back({{}, found != rowsOfB.end() ? found->second : Bitset(m_words, 0)});
            }
            classes[it->second].rows.push_back(i);
        }
        for (const RowClass& rowClass : classes) {
            if (!Acceptable(rowClass.candidates, rowClass.rows.size()))
                return std::nullopt;
        }
        return classes;
    }

    bool Acceptable(const Bitset& candidates, std::size_t rows) const
    {
        return m_oneToOne ? Count(candidates) == rows : Any(candidates);
    }

    const Bitset* RowsWith(int column, int value) const
    {
        const auto& byValue = m_rowsWith[static_cast<std::size_t>(column)];
        const auto found = byValue.find(value);
        return found != byValue.end() ? &found->second : nullptr;
    }

    // The classes after pairing column j of a with column c of b; none when some row of a can no
    // longer occur in b (or, one to one, the counts no longer agree).
    std::optional<std::vector<RowClass>> Split(const std::vector<RowClass>& classes, int j, int c,
                                               bool build) const
    {
        std::vector<RowClass> result;
        std::map<int, std::vector<int>> byValue;
        for (const RowClass& rowClass : classes) {
            byValue.clear();
            for (int row : rowClass.rows)
                byValue[m_a.At(row, j)].push_back(row);
            for (auto& [value, rows] : byValue) {
                const Bitset* with = RowsWith(c, value);
                if (!with)
                    return std::nullopt;
                Bitset candidates = And(rowClass.candidates, *with);
                if (!Acceptable(candidates, rows.size()))
                    return std::nullopt;
                if (build)
                    result.push_back({std::move(rows), std::move(candidates)});
            }
        }
        return result;
    }

    std::vector<int> Partners(const std::vector<RowClass>& classes, int j) const
    {
        std::vector<int> partners;
        for (int c = 0; c < m_permutable; ++c) {
            if (m_used[static_cast<std::size_t>(c)] ||
                m_columnSumB[static_cast<std::size_t>(c)] != m_columnSumA[static_cast<std::size_t>(j)])
                continue;
            const int first = m_sameAs[static_cast<std::size_t>(c)];
            if (first != c && !m_used[static_cast<std::size_t>(first)])
                continue;
            if (first != c && std::any_of(partners.begin(), partners.end(), [&](int p) {
                    return m_sameAs[static_cast<std::size_t>(p)] == first;
                }))
                continue;
            if (Split(classes, j, c, false))
                partners.push_back(c);
        }
        return partners;
    }

    Outcome Search(const std::vector<RowClass>& classes, int assigned)
    {
        if (assigned == m_permutable) {
            m_final = classes;
            return Outcome::Found;
        }
        // The column with the fewest possible partners goes first: a dead end shows at once.
        int bestColumn = -1;
        std::vector<int> bestPartners;
        for (int j = 0; j < m_permutable; ++j) {
            if (m_columnMap[static_cast<std::size_t>(j)] >= 0)
                continue;
            std::vector<int> partners = Partners(classes, j);
            if (bestColumn < 0 || partners.size() < bestPartners.size()) {
                bestColumn = j;
                bestPartners = std::move(partners);
                if (bestPartners.size() <= 1)
                    break;
            }
        }
        for (int c : bestPartners) {
            if (!m_budget.Step())
                return Outcome::Stopped;
            std::optional<std::vector<RowClass>> next = Split(classes, bestColumn, c, true);
            m_columnMap[static_cast<std::size_t>(bestColumn)] = c;
            m_used[static_cast<std::size_t>(c)] = true;
            const Outcome outcome = Search(*next, assigned + 1);
            if (outcome != Outcome::NotFound)
                return outcome;
            m_columnMap[static_cast<std::size_t>(bestColumn)] = -1;
            m_used[static_cast<std::size_t>(c)] = false;
        }
        return Outcome::NotFound;
    }

    const Table& m_a;
    const Table& m_b;
    int m_permutable;
    bool m_oneToOne;
    StepBudget& m_budget;
    std::size_t m_words;
    std::vector<long long> m_columnSumA;
    std::vector<long long> m_columnSumB;
    std::vector<int> m_sameAs;
    std::vector<std::map<int, Bitset>> m_rowsWith;
    std::vector<int> m_columnMap;
    std::vector<bool> m_used;
    std::vector<RowClass> m_final;
};

// Pairs each class's rows of a with its rows of b in order.
std::vector<int> Correspondence(const std::vector<RowClass>& classes, int rows)
{
    std::vector<int> mapping(static_cast<std::size_t>(rows), -1);
    for (const RowClass& rowClass : classes) {
        std::size_t next = 0;
        for (std::size_t word = 0; word < rowClass.candidates.size(); ++word) {
            for (std::uint64_t bits = rowClass.candidates[word]; bits != 0; bits &= bits - 1) {
                const int u = static_cast<int>(word * 64) + std::countr_zero(bits);
                if (next < rowClass.rows.size())
                    mapping[static_cast<std::size_t>(rowClass.rows[next++])] = u;
            }
        }
    }
    return mapping;
}

} // namespace

NetMatch MatchNetMatrices(const CMatrix& a, const CMatrix& b, const std::vector<PlaceVectors>& preferred,
                          Prompt& prompt, const EquivalenceOptions& options)
{
    NetMatch match;
    if (a.GetRows() != b.GetRows() || a.GetCols() != b.GetCols())
        return match;
    const std::vector<long long> columnSumsA = ColumnSums(a);
    const std::vector<long long> rowSumsA = RowSums(a);
    const std::vector<long long> rowSumsB = RowSums(b);
    if (!SameMultiset(columnSumsA, ColumnSums(b)) || !SameMultiset(rowSumsA, rowSumsB))
        return match;

    StepBudget budget(prompt, options, PlainCombinationCount(columnSumsA));
    const Table tableA = MakeTable(a, {});
    const Table tableB = MakeTable(b, {});
    PairingSearch occurrence(tableA, tableB, a.GetCols(), false, budget);
    const Outcome decided = occurrence.Run();
    match.steps = budget.Steps();
    if (decided == Outcome::Stopped) {
        match.result = -1;
        return match;
    }
    if (decided == Outcome::NotFound)
        return match;

    // The structure matches; now a place correspondence under which the rows really match, and
    // among those one under which the preferred vectors agree, as many of them as possible.
    std::vector<std::vector<std::size_t>> attempts;
    for (std::size_t keep = preferred.size() + 1; keep-- > 0;) {
        // Every subset of the preferred vectors, larger subsets and earlier vectors first.
        std::vector<std::vector<std::size_t>> ofSize;
        for (std::uint32_t subset = 0; subset < (1u << preferred.size()); ++subset) {
            if (static_cast<std::size_t>(std::popcount(subset)) != keep)
                continue;
            std::vector<std::size_t> members;
            for (std::size_t k = 0; k < preferred.size(); ++k)
                if (subset & (1u << k))
                    members.push_back(k);
            ofSize.push_back(std::move(members));
        }
        std::sort(ofSize.begin(), ofSize.end());
        attempts.insert(attempts.end(), ofSize.begin(), ofSize.end());
    }
    match.result = 1;
    for (const std::vector<std::size_t>& members : attempts) {
        std::vector<const std::vector<int>*> fixedA;
        std::vector<const std::vector<int>*> fixedB;
        for (std::size_t k : members) {
            fixedA.push_back(&preferred[k].a);
            fixedB.push_back(&preferred[k].b);
        }
        const Table extendedA = MakeTable(a, fixedA);
        const Table extendedB = MakeTable(b, fixedB);
        PairingSearch oneToOne(extendedA, extendedB, a.GetCols(), true, budget);
        const Outcome outcome = oneToOne.Run();
        match.steps = budget.Steps();
        if (outcome == Outcome::Stopped) {
            match.result = -1;
            return match;
        }
        if (outcome == Outcome::Found) {
            match.mapping = Correspondence(oneToOne.FinalClasses(), a.GetRows());
            match.oneToOne = true;
            return match;
        }
    }
    match.mapping = PairBySums(rowSumsA, rowSumsB);
    return match;
}

int MatchIncidenceMatrices(const CMatrix& a, const CMatrix& b, CMatrix& mapping, Prompt& prompt,
                           const EquivalenceOptions& options)
{
    const NetMatch match = MatchNetMatrices(a, b, {}, prompt, options);
    if (match.result == 1) {
        mapping = CMatrix(1, static_cast<int>(match.mapping.size()));
        for (std::size_t i = 0; i < match.mapping.size(); ++i)
            mapping.Set(0, static_cast<int>(i), match.mapping[i]);
    }
    return match.result;
}

namespace {

CMatrix Signs(const CMatrix& m)
{
    CMatrix result(m.GetRows(), m.GetCols());
    for (int i = 0; i < m.GetRows(); ++i)
        for (int j = 0; j < m.GetCols(); ++j)
            result.Set(i, j, (m.Get(i, j) > 0) - (m.Get(i, j) < 0));
    return result;
}

std::vector<int> PlaceVector(const CPNPetriNet& net, bool capacities)
{
    CMatrix vector;
    if (capacities)
        BuildCapacityVector(net, vector);
    else
        BuildMarkingVector(net, vector);
    return {vector.Data().begin(), vector.Data().end()};
}

bool AgreeUnder(const std::vector<int>& a, const std::vector<int>& b, const std::vector<int>& mapping)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int partner = i < mapping.size() ? mapping[i] : -1;
        if (partner < 0 || static_cast<std::size_t>(partner) >= b.size() ||
            b[static_cast<std::size_t>(partner)] != a[i])
            return false;
    }
    return true;
}

} // namespace

int CompareNets(const CPNPetriNet& student, const CPNPetriNet& solution, NetComparisonFlags flags,
                int maxPoints, Prompt& prompt, const EquivalenceOptions& options)
{
    if (student.IsEmpty() || solution.IsEmpty())
        return 0;
    if (!FitsDenseMatrices(CountPlacesAndTransitions(student)) ||
        !FitsDenseMatrices(CountPlacesAndTransitions(solution)))
        return -1;
    const CMatrix a = BuildIncidenceMatrix(solution);
    const CMatrix b = BuildIncidenceMatrix(student);
    const PlaceVectors markings{PlaceVector(solution, false), PlaceVector(student, false)};
    const PlaceVectors capacities{PlaceVector(solution, true), PlaceVector(student, true)};
    std::vector<PlaceVectors> preferred;
    if (!flags.ignoreMarkings)
        preferred.push_back(markings);
    if (!flags.ignoreCapacities)
        preferred.push_back(capacities);

    int earned = 3;
    NetMatch match = MatchNetMatrices(a, b, preferred, prompt, options);
    if (match.result == 0) {
        earned = 2;
        match = MatchNetMatrices(Signs(a), Signs(b), preferred, prompt, options);
    }
    if (match.result == -1)
        return -1;
    if (match.result == 0)
        return 0;
    if (flags.ignoreMarkings || AgreeUnder(markings.a, markings.b, match.mapping))
        ++earned;
    if (flags.ignoreCapacities || AgreeUnder(capacities.a, capacities.b, match.mapping))
        ++earned;
    return maxPoints * earned / 5;
}
