// State-space exploration: the fast explorer on nets of a million states, the fast and the plain
// explorer side by side on the same net of about twenty thousand states, and the fast explorer
// beside a hash-set explorer on the families and on nets shaped like public benchmark models.

#include "analysis/literal.h"
#include "analysis/netbuilder.h"
#include "analysis/properties.h"
#include "heapcounter.h"
#include "plainexplorer.h"
#include "publicmodels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct NetMatrices
{
    CMatrix incidence;
    std::vector<int> marking;
    std::vector<int> capacity;
};

// Independent counters: place i holds 0..capacity tokens, transition i adds one to it (taking
// one and giving two back). (capacity + 1)^places states, each successor covers its source.
NetMatrices Counters(int places, int capacity)
{
    NetMatrices net{CMatrix(places, places), std::vector<int>(static_cast<std::size_t>(places), 0),
                    std::vector<int>(static_cast<std::size_t>(places), capacity)};
    for (int i = 0; i < places; ++i)
        net.incidence.Set(i, i, 1);
    return net;
}

// Switches: place i holds 0 or 1 token, one transition puts it and another takes it. 2^places
// states, each with places successors, all reversible: more edges than are kept.
NetMatrices Switches(int places)
{
    NetMatrices net{CMatrix(places, 2 * places), std::vector<int>(static_cast<std::size_t>(places), 0),
                    std::vector<int>(static_cast<std::size_t>(places), 1)};
    for (int i = 0; i < places; ++i) {
        net.incidence.Set(i, 2 * i, 1);
        net.incidence.Set(i, 2 * i + 1, -1);
    }
    return net;
}

// A ring of places, each transition moving one token on; tokens all start in place 0. Live and
// reversible; C(tokens + places - 1, tokens) states.
NetMatrices Ring(int places, int tokens, int capacity = 32767)
{
    NetMatrices net{CMatrix(places, places), std::vector<int>(static_cast<std::size_t>(places), 0),
                    std::vector<int>(static_cast<std::size_t>(places), capacity)};
    for (int i = 0; i < places; ++i) {
        net.incidence.Set(i, i, -1);
        net.incidence.Set((i + 1) % places, i, 1);
    }
    net.marking[0] = tokens;
    return net;
}

// A -1-> t -2-> B with both places unlimited: tokens + 1 states, each new one covering none of
// the states before it (the covered-ancestor search must not walk back through them).
NetMatrices Chain(int tokens)
{
    NetMatrices net{CMatrix(2, 1), {tokens, 0}, {-1, -1}};
    net.incidence.Set(0, 0, -1);
    net.incidence.Set(1, 0, 2);
    return net;
}

// A side branch whose marking (one token in k) every later marking covers, with a way out, but
// which leads into none of them: s -> {k} or s -> c + k; then c + a -> d + b, d -> c moves the
// a tokens one by one, and k -> e may fire anywhere. About 4 x tokens states, all unlimited; the
// covered side state must not make the covered-ancestor search walk every ancestor.
NetMatrices CoveredSideBranch(int tokens)
{
    enum Place { s, k, a, b, c, d, e };
    NetMatrices net{CMatrix(7, 5), {1, 1, tokens, 0, 0, 0, 0}, std::vector<int>(7, -1)};
    net.incidence.Set(s, 0, -1); // to the side state {k}, dropping the a tokens
    net.incidence.Set(a, 0, -tokens);
    net.incidence.Set(s, 1, -1); // into the chain
    net.incidence.Set(c, 1, 1);
    net.incidence.Set(c, 2, -1); // one a token on
    net.incidence.Set(a, 2, -1);
    net.incidence.Set(d, 2, 1);
    net.incidence.Set(b, 2, 1);
    net.incidence.Set(d, 3, -1);
    net.incidence.Set(c, 3, 1);
    net.incidence.Set(k, 4, -1); // the side state's way out
    net.incidence.Set(e, 4, 1);
    return net;
}

// Dining philosophers: per philosopher a thinking, an eating place and the fork to the right;
// taking both forks at once and putting them back. Places unlimited, so the edges are kept.
NetMatrices Philosophers(int count)
{
    NetMatrices net{CMatrix(3 * count, 2 * count), std::vector<int>(static_cast<std::size_t>(3 * count), 0),
                    std::vector<int>(static_cast<std::size_t>(3 * count), -1)};
    for (int i = 0; i < count; ++i) {
        const int thinking = 3 * i;
        const int eating = 3 * i + 1;
        const int fork = 3 * i + 2;
        const int nextFork = 3 * ((i + 1) % count) + 2;
        net.marking[static_cast<std::size_t>(thinking)] = 1;
        net.marking[static_cast<std::size_t>(fork)] = 1;
        for (const auto& [place, change] : {std::pair{thinking, -1}, {fork, -1}, {nextFork, -1}, {eating, 1}}) {
            net.incidence.Set(place, 2 * i, change);
            net.incidence.Set(place, 2 * i + 1, -change);
        }
    }
    return net;
}

// A net built transition by transition: each transition a list of (place, net change).
struct NetBuilder
{
    std::vector<int> marking;
    std::vector<std::vector<std::pair<int, int>>> transitions;

    int Place(int tokens)
    {
        marking.push_back(tokens);
        return static_cast<int>(marking.size()) - 1;
    }
    void Transition(std::vector<int> takes, std::vector<int> gives)
    {
        std::vector<std::pair<int, int>> changes;
        for (int place : takes)
            changes.emplace_back(place, -1);
        for (int place : gives)
            changes.emplace_back(place, 1);
        transitions.push_back(std::move(changes));
    }
    NetMatrices Build(int capacity) const
    {
        const int places = static_cast<int>(marking.size());
        NetMatrices net{CMatrix(places, static_cast<int>(transitions.size())), marking,
                        std::vector<int>(marking.size(), capacity)};
        for (std::size_t l = 0; l < transitions.size(); ++l) {
            for (const auto& [place, change] : transitions[l])
                net.incidence.Set(place, static_cast<int>(l),
                                  net.incidence.Get(place, static_cast<int>(l)) + change);
        }
        return net;
    }
};

// Stations on a ring pass one token on; a station that wants to work waits for the token, works
// while holding it and hands it back. About stations x 2^stations states.
NetMatrices TokenRing(int stations)
{
    NetBuilder b;
    std::vector<int> idle, waiting, working, token;
    for (int i = 0; i < stations; ++i) {
        idle.push_back(b.Place(1));
        waiting.push_back(b.Place(0));
        working.push_back(b.Place(0));
        token.push_back(b.Place(i == 0 ? 1 : 0));
    }
    for (int i = 0; i < stations; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        b.Transition({idle[k]}, {waiting[k]});
        b.Transition({waiting[k], token[k]}, {working[k]});
        b.Transition({working[k]}, {idle[k], token[k]});
        b.Transition({token[k]}, {token[(k + 1) % static_cast<std::size_t>(stations)]});
    }
    return b.Build(1);
}

// A production line of four cells with kanban cards: cell 1 feeds cells 2 and 3, whose parts are
// joined in cell 4; each cell may send a part back for rework. cards kanbans a cell.
NetMatrices Kanban(int cards)
{
    NetBuilder b;
    struct Cell
    {
        int card, machine, rework, done;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back({b.Place(cards), b.Place(0), b.Place(0), b.Place(0)});
    for (const Cell& c : cells) {
        b.Transition({c.machine}, {c.rework});
        b.Transition({c.rework}, {c.machine});
        b.Transition({c.machine}, {c.done});
    }
    b.Transition({cells[0].card}, {cells[0].machine});
    b.Transition({cells[0].done, cells[1].card, cells[2].card},
                 {cells[0].card, cells[1].machine, cells[2].machine});
    b.Transition({cells[1].done, cells[2].done, cells[3].card},
                 {cells[1].card, cells[2].card, cells[3].machine});
    b.Transition({cells[3].done}, {cells[3].card});
    return b.Build(-1);
}

// A flexible manufacturing cell: parts of three kinds, pallets of each kind, three machines (two
// of the first) that load, work and unload them, and an assembly of kinds one and two on the
// third machine. pallets pallets of each kind.
NetMatrices ManufacturingCell(int pallets)
{
    NetBuilder b;
    const int m1 = b.Place(2);
    const int m2 = b.Place(1);
    const int m3 = b.Place(1);
    std::vector<int> finished;
    const int machines[3] = {m1, m2, m1};
    for (int kind = 0; kind < 3; ++kind) {
        const int raw = b.Place(pallets);
        const int waiting = b.Place(0);
        const int working = b.Place(0);
        const int done = b.Place(0);
        const int machine = machines[kind];
        b.Transition({raw}, {waiting});
        b.Transition({waiting, machine}, {working});
        b.Transition({working}, {done, machine});
        if (kind == 2)
            b.Transition({done}, {raw});
        finished.push_back(done);
        finished.push_back(raw);
    }
    const int assembling = b.Place(0);
    const int assembled = b.Place(0);
    b.Transition({finished[0], finished[2], m3}, {assembling});
    b.Transition({assembling}, {assembled, m3});
    b.Transition({assembled}, {finished[1], finished[3]});
    return b.Build(-1);
}

// Mutual exclusion with one lock: each process thinks, asks, holds the lock in its critical
// section and leaves it, then tidies up before thinking again. About processes x 3^processes
// states.
NetMatrices MutualExclusion(int processes)
{
    NetBuilder b;
    const int lock = b.Place(1);
    for (int i = 0; i < processes; ++i) {
        const int thinking = b.Place(1);
        const int asking = b.Place(0);
        const int critical = b.Place(0);
        const int tidying = b.Place(0);
        b.Transition({thinking}, {asking});
        b.Transition({asking, lock}, {critical});
        b.Transition({critical}, {tidying, lock});
        b.Transition({tidying}, {thinking});
    }
    return b.Build(1);
}

template <class Incidence>
void RunFast(benchmark::State& state, const Incidence& incidence, const std::vector<int>& marking,
             const std::vector<int>& capacity, ExplorationOptions options = {})
{
    std::size_t states = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        heapcounter::ResetPeak();
        const Exploration x = ExploreStateSpace(incidence, marking, capacity, options);
        peak = heapcounter::PeakSinceReset();
        states = x.states.StateCount();
        benchmark::DoNotOptimize(x.properties);
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["peak_bytes_per_state"] = static_cast<double>(peak) / static_cast<double>(states);
    state.counters["peak_megabytes"] = static_cast<double>(peak) / 1e6;
    state.counters["states_per_second"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
}

void RunFast(benchmark::State& state, const NetMatrices& net, ExplorationOptions options = {})
{
    RunFast(state, net.incidence, net.marking, net.capacity, options);
}

// Everything the property check of a whole net asks: the witnesses' parents and the liveness
// levels' pass over the strongly connected components.
ExplorationOptions Everything()
{
    ExplorationOptions options;
    options.witnesses = true;
    options.levels = true;
    return options;
}

void BM_TokenRing(benchmark::State& state)
{
    RunFast(state, TokenRing(static_cast<int>(state.range(0))), Everything());
}
BENCHMARK(BM_TokenRing)->Arg(10)->Arg(14)->Arg(17)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Kanban(benchmark::State& state)
{
    RunFast(state, Kanban(static_cast<int>(state.range(0))), Everything());
}
BENCHMARK(BM_Kanban)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ManufacturingCell(benchmark::State& state)
{
    RunFast(state, ManufacturingCell(static_cast<int>(state.range(0))), Everything());
}
BENCHMARK(BM_ManufacturingCell)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MutualExclusion(benchmark::State& state)
{
    RunFast(state, MutualExclusion(static_cast<int>(state.range(0))), Everything());
}
BENCHMARK(BM_MutualExclusion)->Arg(8)->Arg(11)->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1);

// Four counters of 0..34: 1,500,625 states.
void BM_FastCounters4x34(benchmark::State& state)
{
    RunFast(state, Counters(4, 34));
}
BENCHMARK(BM_FastCounters4x34)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FastCounters4x34Everything(benchmark::State& state)
{
    RunFast(state, Counters(4, 34), Everything());
}
BENCHMARK(BM_FastCounters4x34Everything)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Chain300kMarkings(benchmark::State& state)
{
    RunFast(state, Chain(299'999));
}
BENCHMARK(BM_Chain300kMarkings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CoveredSideBranch(benchmark::State& state)
{
    RunFast(state, CoveredSideBranch(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CoveredSideBranch)->Arg(1'000)->Arg(4'000)->Arg(16'000)->Arg(75'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Philosophers(benchmark::State& state)
{
    RunFast(state, Philosophers(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Philosophers)->Arg(14)->Arg(20)->Arg(26)->Unit(benchmark::kMillisecond)->Iterations(1);

// At the state limit grading used to have the exploration stops with the last state it may keep.
void BM_ChainAtTheStateLimit(benchmark::State& state)
{
    ExplorationOptions options;
    options.maxStates = 2'000'000;
    RunFast(state, Chain(2'000'000), options);
}
BENCHMARK(BM_ChainAtTheStateLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

// Fourteen switches beside a thousand places and a thousand transitions without arcs, as a
// large drawing may hold them, checked from the net as grading does: the work must follow the
// switches, not places x transitions.
void BM_FourteenSwitchesBesideAThousandIdleNodes(benchmark::State& state)
{
    const auto net = BuildNet(FourteenSwitchesBesideAThousandIdleNodes());
    std::size_t states = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        heapcounter::ResetPeak();
        const PropertyCheck check = CheckNetProperties(*net, PropertyBits::Live, 1, 10);
        peak = heapcounter::PeakSinceReset();
        states = check.states;
        benchmark::DoNotOptimize(check.points);
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["peak_megabytes"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(BM_FourteenSwitchesBesideAThousandIdleNodes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FastRing18Places8Tokens(benchmark::State& state)
{
    RunFast(state, Ring(18, 8));
}
BENCHMARK(BM_FastRing18Places8Tokens)->Unit(benchmark::kMillisecond)->Iterations(3);

// With no capacity limit the explorer must keep the edges for the covered-ancestor search.
void BM_FastRing18Places8TokensUnlimited(benchmark::State& state)
{
    RunFast(state, Ring(18, 8, -1));
}
BENCHMARK(BM_FastRing18Places8TokensUnlimited)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FastCounters20Places(benchmark::State& state)
{
    RunFast(state, Counters(20, 1));
}
BENCHMARK(BM_FastCounters20Places)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FastSwitches20Places(benchmark::State& state)
{
    RunFast(state, Switches(20));
}
BENCHMARK(BM_FastSwitches20Places)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same without stored edges: the reversibility search computes predecessors.
void BM_FastSwitches20PlacesNoEdges(benchmark::State& state)
{
    ExplorationOptions options;
    options.maxLinksPerState = 0;
    RunFast(state, Switches(20), options);
}
BENCHMARK(BM_FastSwitches20PlacesNoEdges)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FastCounters4x11(benchmark::State& state)
{
    RunFast(state, Counters(4, 11));
}
BENCHMARK(BM_FastCounters4x11)->Unit(benchmark::kMillisecond);

void BM_PlainCounters4x11(benchmark::State& state)
{
    const NetMatrices net = Counters(4, 11);
    literal::Matrix pre(4, std::vector<int>(4));
    literal::Matrix post(4, std::vector<int>(4));
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            const int change = net.incidence.Get(i, k);
            (change < 0 ? pre : post)[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
                std::abs(change);
        }
    }
    std::size_t states = 0;
    for (auto _ : state) {
        const literal::Exploration x = literal::Explore(pre, post, net.marking, net.capacity, 1'000'000);
        states = x.states.size();
        benchmark::DoNotOptimize(x.properties);
    }
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_PlainCounters4x11)->Unit(benchmark::kMillisecond)->Iterations(1);

// The explorer beside the plain hash-set explorer, on the families above and on nets shaped like
// the public benchmark models (every place without a limit), exploring only.
enum class Explorer
{
    Fast,
    HashSet,
};

BenchModel FromMatrices(const NetMatrices& net)
{
    return {ArcsOfIncidence(net.incidence), net.marking, net.capacity};
}

void RunBeside(benchmark::State& state, const BenchModel& model, Explorer explorer)
{
    std::size_t states = 0;
    std::size_t peak = 0;
    std::size_t checks = 0;
    bool complete = false;
    for (auto _ : state) {
        heapcounter::ResetPeak();
        if (explorer == Explorer::Fast) {
            ExplorationOptions options;
            options.timeBudget = std::chrono::minutes(10);
            options.clock = TimeBudgetClock::ThreadCpu;
            const Exploration x = ExploreStateSpace(model.arcs, model.marking, model.capacity, options);
            states = x.states.StateCount();
            checks = x.coveringChecks;
            complete = x.end == ExplorationEnd::Complete;
        } else {
            const PlainExploration x = ExplorePlainly(model.arcs, model.marking, model.capacity, 50'000'000);
            states = x.states;
            complete = x.complete;
        }
        peak = heapcounter::PeakSinceReset();
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["complete"] = complete ? 1 : 0;
    state.counters["covering_checks"] = static_cast<double>(checks);
    state.counters["peak_megabytes"] = static_cast<double>(peak) / 1e6;
}

void BM_Beside(benchmark::State& state, BenchModel (*make)(int), Explorer explorer)
{
    RunBeside(state, make(static_cast<int>(state.range(0))), explorer);
}

template <NetMatrices (*Make)(int)> BenchModel Family(int size)
{
    return FromMatrices(Make(size));
}

BenchModel ClientsAndServersTimesThree(int clients)
{
    return ClientsAndServers(clients, 3);
}

BenchModel UnlimitedRing18(int tokens)
{
    return FromMatrices(Ring(18, tokens, -1));
}

#define BESIDE(name, make, ...)                                                                              \
    BENCHMARK_CAPTURE(BM_Beside, name##_fast, make, Explorer::Fast)                                          \
    __VA_ARGS__->Unit(benchmark::kMillisecond)->Iterations(1);                                               \
    BENCHMARK_CAPTURE(BM_Beside, name##_hashset, make, Explorer::HashSet)                                    \
    __VA_ARGS__->Unit(benchmark::kMillisecond)->Iterations(1)

BESIDE(TokenRing, &Family<TokenRing>, ->Arg(14));
BESIDE(Kanban, &Family<Kanban>, ->Arg(4));
BESIDE(ManufacturingCell, &Family<ManufacturingCell>, ->Arg(8));
BESIDE(MutualExclusion, &Family<MutualExclusion>, ->Arg(11));
BESIDE(Philosophers, &Family<Philosophers>, ->Arg(26));
BESIDE(Ring18Unlimited, &UnlimitedRing18, ->Arg(8));
BESIDE(SimpleLoadBalancing, &SimpleLoadBalancing, ->Arg(6));
BESIDE(SwimmingPool, &SwimmingPool, ->Arg(1)->Arg(2));
BESIDE(ClientsAndServers3, &ClientsAndServersTimesThree, ->Arg(20)->Arg(100));
BESIDE(ProductionCell, &ProductionCell, ->Arg(14));

// The shape of the fuzzed hand-in of the hostile-files work (a covered side branch, every place
// without a limit) checked from the net as grading does, with its default budgets.
void BM_GradeCoveredSideBranch(benchmark::State& state)
{
    const int tokens = static_cast<int>(state.range(0));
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
    NetShape shape{{{1, -1}, {1, -1}, {tokens, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}}, 5, {}};
    shape.arcs = {{true, s, 0}, {true, a, 0, tokens}, {true, s, 1},  {false, c, 1},
                  {true, c, 2}, {true, a, 2},         {false, d, 2}, {false, b, 2},
                  {true, d, 3}, {false, c, 3},        {true, k, 4},  {false, e, 4}};
    const auto net = BuildNet(shape);
    constexpr std::uint32_t kAll = PropertyBits::Live | PropertyBits::Bounded | PropertyBits::DeadlockFree |
                                   PropertyBits::Safe | PropertyBits::Reversible;
    std::size_t states = 0;
    std::size_t peak = 0;
    int outcome = 0;
    for (auto _ : state) {
        heapcounter::ResetPeak();
        const PropertyCheck check = CheckNetProperties(*net, kAll, 0, 10);
        peak = heapcounter::PeakSinceReset();
        states = check.states;
        outcome = static_cast<int>(check.outcome);
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["outcome"] = outcome;
    state.counters["peak_megabytes"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(BM_GradeCoveredSideBranch)->Arg(32'767)->Arg(75'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
