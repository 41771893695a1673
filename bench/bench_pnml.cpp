// PNML in and out at the sizes the model allows: a ring of places and transitions joined by arcs
// with one bend point each, and the largest document the reader accepts, full of elements it skips.

#include "heapcounter.h"

#include "interchange/pnmlimport.h"
#include "interchange/pnmlreader.h"
#include "interchange/pnmlwriter.h"
#include "model/petrinet.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace {

// nodes places and transitions in turn on a grid, each joined to the next through a bend point:
// 2 * nodes objects.
std::unique_ptr<CPNPetriNet> Ring(int nodes)
{
    auto net = std::make_unique<CPNPetriNet>();
    std::vector<CPNObject*> ring;
    for (int i = 0; i < nodes; ++i) {
        const int x = 60 + (i % 100) * 28;
        const int y = 60 + (i / 100) * 28;
        if (i % 2 == 0)
            net->AddPlace(i + 1, x, y);
        else
            net->AddTransition(i + 1, x, y);
        net->First();
        ring.push_back(net->GetCurrent());
    }
    for (int i = 0; i < nodes; ++i) {
        CPNObject* from = ring[static_cast<std::size_t>(i)];
        CPNObject* to = ring[static_cast<std::size_t>((i + 1) % nodes)];
        net->AddBendPoint(nodes + i + 1, from->GetX() + 5, from->GetY() + 5, true);
        net->First();
        CPNObject* bend = net->GetCurrent();
        from->AddArc(bend);
        bend->AddArc(to);
    }
    return net;
}

void BM_WritePnml(benchmark::State& state)
{
    const auto net = Ring(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = WritePnml(*net).xml.size();
    state.counters["objects"] = static_cast<double>(net->Objects().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ImportPnml(benchmark::State& state)
{
    const std::string xml = WritePnml(*Ring(static_cast<int>(state.range(0)))).xml;
    heapcounter::ResetPeak();
    for (auto _ : state) {
        const PnmlImport imported = ImportPnml(xml, AreaOfPage(3000));
        benchmark::DoNotOptimize(imported.net.get());
    }
    state.counters["peak heap MB"] = static_cast<double>(heapcounter::PeakSinceReset()) / (1024 * 1024);
    state.counters["document MB"] = static_cast<double>(xml.size()) / (1024 * 1024);
}

// The worst a document of the largest accepted size can ask: as many elements as fit, all skipped.
void BM_ImportLargestDocument(benchmark::State& state)
{
    std::string xml = "<pnml><net id=\"n\"><page id=\"g\"><toolspecific tool=\"x\">";
    const std::string tail = "</toolspecific></page></net></pnml>";
    while (xml.size() + 4 + tail.size() <= MaxPnmlBytes)
        xml += "<a/>";
    xml += tail;
    heapcounter::ResetPeak();
    for (auto _ : state) {
        const PnmlImport imported = ImportPnml(xml, AreaOfPage(3000));
        benchmark::DoNotOptimize(imported.net.get());
    }
    state.counters["peak heap MB"] = static_cast<double>(heapcounter::PeakSinceReset()) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_WritePnml)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPnml)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLargestDocument)->Unit(benchmark::kMillisecond);
// The XML parser allocates with malloc; counted like the rest it shows the whole peak.
int main(int argc, char** argv)
{
    pugi::set_memory_management_functions([](std::size_t size) { return ::operator new(size); },
                                          [](void* p) { ::operator delete(p); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
