// Gesture recognition on the labelled corpus: first a report of the hit rate per class and the
// confusion table for the classic rule and for the assisted rule the editor uses, then the time
// each rule takes per gesture.
//
// build/bin/bench_gestures [--seed=N] [--per-class=N] [benchmark options]

#include "gesturecorpus.h"
#include "workbench/editor/gesture.h"
#include "workbench/editor/gesturerule.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kReadings[] = {GESTURE_NONE, GESTURE_CIRCLE, GESTURE_VERTICAL, GESTURE_HORIZONTAL,
                             GESTURE_CROSS};

const char* ReadingName(int gesture)
{
    switch (gesture) {
    case GESTURE_CIRCLE:
        return "place";
    case GESTURE_VERTICAL:
        return "trans.";
    case GESTURE_HORIZONTAL:
        return "level t.";
    case GESTURE_CROSS:
        return "delete";
    default:
        return "nothing";
    }
}

int Read(const GestureSample& sample, GestureRule rule)
{
    return RecognizeGesture(sample.points, static_cast<int>(sample.points.size()) - 1, rule);
}

void PrintConfusion(const std::vector<GestureSample>& corpus, GestureRule rule)
{
    std::printf("\n%s rule\n%-14s %6s %7s", rule == GestureRule::Classic ? "Classic" : "Assisted", "drawn",
                "count", "hit %");
    for (int r : kReadings)
        std::printf(" %9s", ReadingName(r));
    std::printf("\n");
    for (GestureClass kind : kGestureClasses) {
        std::map<int, int> read;
        int count = 0;
        // A quick line's right reading follows its tilt, so each sample brings its own.
        int hits = 0;
        for (const GestureSample& s : corpus) {
            if (s.kind != kind)
                continue;
            const int reading = Read(s, rule);
            ++read[reading];
            hits += reading == s.expected;
            ++count;
        }
        const int expected = ExpectedGesture(kind);
        std::printf("%-14s %6d", std::string(GestureClassName(kind)).c_str(), count);
        if (expected == kNoGestureExpected)
            std::printf(" %7s", "-");
        else
            std::printf(" %7.1f", count ? 100.0 * hits / count : 0.0);
        for (int r : kReadings)
            std::printf(" %9d", read[r]);
        std::printf("\n");
    }

    // Which scribbles become objects, so a regression points at its shape.
    std::map<std::string_view, std::pair<int, int>> scribbles;
    for (const GestureSample& s : corpus) {
        if (s.kind != GestureClass::Scribble)
            continue;
        auto& [objects, all] = scribbles[s.variant];
        objects += Read(s, rule) != GESTURE_NONE;
        ++all;
    }
    std::printf("scribbles made objects:");
    for (const auto& [variant, counts] : scribbles)
        std::printf(" %s %d/%d;", std::string(variant).c_str(), counts.first, counts.second);
    std::printf("\n");
}

void PrintChanges(const std::vector<GestureSample>& corpus)
{
    int rescued = 0, broken = 0, changed = 0;
    for (const GestureSample& s : corpus) {
        if (s.expected == kNoGestureExpected)
            continue;
        const int classic = Read(s, GestureRule::Classic);
        const int assisted = Read(s, GestureRule::Assisted);
        changed += classic != assisted;
        rescued += classic != s.expected && assisted == s.expected;
        broken += classic == s.expected && assisted != s.expected;
    }
    std::printf("\nAssisted against classic: %d readings changed, %d rescued, %d right ones lost\n\n",
                changed, rescued, broken);
}

struct Options
{
    std::uint32_t seed = 1;
    int perClass = 1000;
};

// Takes the corpus options out of argv before Google Benchmark sees it.
Options TakeOptions(int& argc, char** argv)
{
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seed=", 7) == 0)
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[i] + 7, nullptr, 10));
        else if (std::strncmp(argv[i], "--per-class=", 12) == 0)
            options.perClass = std::max(1, std::atoi(argv[i] + 12));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

void Recognize(benchmark::State& state, const std::vector<GestureSample>& corpus, GestureRule rule)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Read(corpus[i], rule));
        i = i + 1 == corpus.size() ? 0 : i + 1;
    }
    state.SetLabel("one gesture of the corpus");
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = TakeOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<GestureSample> corpus = MakeGestureCorpus(options.seed, options.perClass);
    std::printf("Gesture corpus: seed %u, %d per class\n", options.seed, options.perClass);
    PrintConfusion(corpus, GestureRule::Classic);
    PrintConfusion(corpus, GestureRule::Assisted);
    PrintChanges(corpus);
    std::fflush(stdout);
    benchmark::RegisterBenchmark("BM_Recognize/Classic", Recognize, std::cref(corpus), GestureRule::Classic);
    benchmark::RegisterBenchmark("BM_Recognize/Assisted", Recognize, std::cref(corpus),
                                 GestureRule::Assisted);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
