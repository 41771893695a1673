// Net comparison: cycles whose transitions all have the same column sum, where the plain search
// would try every permutation of the columns.

#include "analysis/equivalence.h"
#include "analysis/literal.h"
#include "model/prompt.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Places i -> transition i -> place i + 1 around one cycle of n, or around cycles of the given
// lengths; places and transitions renumbered at random when seed is not 0.
literal::Matrix Cycles(const std::vector<int>& lengths, unsigned seed)
{
    const int n = std::accumulate(lengths.begin(), lengths.end(), 0);
    std::vector<int> rows(static_cast<std::size_t>(n));
    std::vector<int> cols(static_cast<std::size_t>(n));
    std::iota(rows.begin(), rows.end(), 0);
    std::iota(cols.begin(), cols.end(), 0);
    if (seed != 0) {
        std::mt19937 random(seed);
        std::shuffle(rows.begin(), rows.end(), random);
        std::shuffle(cols.begin(), cols.end(), random);
    }
    literal::Matrix m(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), 0));
    int start = 0;
    for (int length : lengths) {
        for (int k = 0; k < length; ++k) {
            const int from = start + k;
            const int to = start + (k + 1) % length;
            m[static_cast<std::size_t>(rows[static_cast<std::size_t>(from)])]
             [static_cast<std::size_t>(cols[static_cast<std::size_t>(from)])] = -1;
            m[static_cast<std::size_t>(rows[static_cast<std::size_t>(to)])]
             [static_cast<std::size_t>(cols[static_cast<std::size_t>(from)])] = 1;
        }
        start += length;
    }
    return m;
}

CMatrix ToMatrix(const literal::Matrix& rows)
{
    CMatrix m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m.Set(static_cast<int>(i), static_cast<int>(j), rows[i][j]);
    return m;
}

void Fast(benchmark::State& state, const literal::Matrix& a, const literal::Matrix& b, int expected)
{
    const CMatrix ma = ToMatrix(a);
    const CMatrix mb = ToMatrix(b);
    std::uint64_t steps = 0;
    for (auto _ : state) {
        ScriptedPrompt prompt(true);
        const NetMatch match = MatchNetMatrices(ma, mb, {}, prompt);
        if (match.result != expected || !prompt.asked.empty())
            state.SkipWithError("unexpected result");
        steps = match.steps;
    }
    state.counters["steps"] = static_cast<double>(steps);
}

void Plain(benchmark::State& state, const literal::Matrix& a, const literal::Matrix& b, int expected)
{
    for (auto _ : state) {
        if (literal::Match(a, b, static_cast<int>(a[0].size())) != expected)
            state.SkipWithError("unexpected result");
    }
}

void BM_FastTenCycleSame(benchmark::State& state)
{
    Fast(state, Cycles({10}, 0), Cycles({10}, 7), 1);
}
BENCHMARK(BM_FastTenCycleSame)->Unit(benchmark::kMicrosecond);

void BM_FastTenCycleVersusTwoFives(benchmark::State& state)
{
    Fast(state, Cycles({10}, 0), Cycles({5, 5}, 7), 0);
}
BENCHMARK(BM_FastTenCycleVersusTwoFives)->Unit(benchmark::kMicrosecond);

void BM_FastFortyCycleSame(benchmark::State& state)
{
    Fast(state, Cycles({40}, 0), Cycles({40}, 11), 1);
}
BENCHMARK(BM_FastFortyCycleSame)->Unit(benchmark::kMicrosecond);

void BM_PlainTenCycleVersusTwoFives(benchmark::State& state)
{
    Plain(state, Cycles({10}, 0), Cycles({5, 5}, 7), 0);
}
BENCHMARK(BM_PlainTenCycleVersusTwoFives)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
