// Reading a stored net: a net of about a megabyte (8000 places and 8000 transitions joined in
// a ring by 16000 arcs), read back from its bytes.

#include "model/archive.h"
#include "model/petrinet.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<std::uint8_t> RingBytes(int pairs)
{
    CPNPetriNet net;
    for (int i = 0; i < pairs; ++i) {
        net.AddPlace(2 * i + 1, 100 + i % 1000, 100 + i / 1000);
        net.AddTransition(2 * i + 2, 100 + i % 1000, 200 + i / 1000);
    }
    for (int i = 0; i < pairs; ++i) {
        net.FindByID(2 * i + 2);
        CPNObject* transition = net.GetCurrent();
        net.FindByID(2 * i + 1);
        net.GetCurrent()->AddArc(transition);
        net.FindByID((2 * i + 3) % (2 * pairs));
        transition->AddArc(net.GetCurrent());
    }
    CArchive out(NetClasses());
    out.WriteObject(&net);
    return out.Bytes();
}

void BM_ReadAMegabyteNet(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = RingBytes(8000);
    std::size_t objects = 0;
    for (auto _ : state) {
        CArchive in(bytes, NetClasses());
        const auto net = in.ReadOwned<CPNPetriNet>();
        objects = net->Objects().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ReadAMegabyteNet)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
