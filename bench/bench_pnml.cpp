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

// A net as benchmark collections write it: every node at one point, so the import lays it out.
// nodes places and transitions in a ring, each also joined to the one seven ahead.
std::string NetAtOnePoint(int nodes)
{
    std::string page;
    for (int i = 0; i < nodes; ++i) {
        const std::string kind = i % 2 == 0 ? "place" : "transition";
        page += "<" + kind + " id=\"n" + std::to_string(i) +
                "\"><graphics><position x=\"0\" y=\"0\"/></graphics></" + kind + ">";
    }
    for (int i = 0; i < nodes; ++i) {
        for (const int step : {1, 7}) {
            page += "<arc id=\"a" + std::to_string(i) + "-" + std::to_string(step) + "\" source=\"n" +
                    std::to_string(i) + "\" target=\"n" + std::to_string((i + step) % nodes) + "\"/>";
        }
    }
    return "<pnml><net id=\"n\" type=\"http://www.pnml.org/version-2009/grammar/ptnet\"><page id=\"g\">" +
           page + "</page></net></pnml>";
}

// The costliest net the layout takes on: a chain of nodes and long arcs leaping over it, up to the
// layers the layout allows to be crossed.
std::string ChainWithLeaps(int nodes)
{
    std::string page;
    std::string arcs;
    for (int i = 0; i < nodes; ++i) {
        const std::string kind = i % 2 == 0 ? "place" : "transition";
        page += "<" + kind + " id=\"n" + std::to_string(i) + "\"/>";
        if (i + 1 < nodes)
            arcs += "<arc id=\"c" + std::to_string(i) + "\" source=\"n" + std::to_string(i) +
                    "\" target=\"n" + std::to_string(i + 1) + "\"/>";
    }
    for (int k = 0, crossed = 0; crossed + nodes < 200000; ++k, crossed += nodes - 2) {
        arcs += "<arc id=\"l" + std::to_string(k) + "\" source=\"n" + std::to_string(2 * (k % 2)) +
                "\" target=\"n" + std::to_string(nodes - 1 - 2 * (k % 2)) + "\"/>";
    }
    return "<pnml><net id=\"n\" type=\"http://www.pnml.org/version-2009/grammar/ptnet\"><page id=\"g\">" +
           page + arcs + "</page></net></pnml>";
}

// Imports the document again and again; the counter says whether the import laid it out.
void ImportRepeatedly(benchmark::State& state, const std::string& xml)
{
    bool laidOut = false;
    for (auto _ : state) {
        const PnmlImport imported = ImportPnml(xml, AreaOfPage(3000));
        laidOut = imported.laidOut;
        benchmark::DoNotOptimize(imported.net.get());
    }
    state.counters["laid out"] = laidOut ? 1 : 0;
}

void BM_ImportChainWithLeaps(benchmark::State& state)
{
    ImportRepeatedly(state, ChainWithLeaps(static_cast<int>(state.range(0))));
}

void BM_ImportNetAtOnePoint(benchmark::State& state)
{
    ImportRepeatedly(state, NetAtOnePoint(static_cast<int>(state.range(0))));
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
BENCHMARK(BM_ImportNetAtOnePoint)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportChainWithLeaps)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(1);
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
