// The size finder's own cost, over the shipped lists and drill table: what a find costs before
// any list is set or anything painted, a thread's card included (not a test). A frame is 16 ms.

#include "finder_fixture.h"
#include "refdata/core/sizefinder.h"
#include "refdata/core/threads.h"

#include <benchmark/benchmark.h>

namespace {

const tk::refdata::test::FinderData& shipped() {
    static const auto data = tk::refdata::test::shippedFinderData(KESTRIX_SOURCE_DIR);
    return data;
}

// A size on six pages with its drill; one on two pages with the nearest drill; one on none.
constexpr const char* kFinds[] = {"1/4", "M6", "0.203"};

void BM_FindSize(benchmark::State& state) {
    const auto& data = shipped();
    const char* text = kFinds[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(tk::refdata::findSize(text, data.lists, data.drills));
    state.SetLabel(text);
}
BENCHMARK(BM_FindSize)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A thread in the finder: its size found on every list and in the drill table, its card (the
// series tables, the formulas, the tap drill by the 75 % rule above 1/2) as the finder shows it
// and as the copied table.
constexpr const char* kThreads[] = {"1/4-20", "M8x1.25", "1 1/2-6", "3/8-24 UNF-2B", "M8x2"};

void BM_FindThreadWithCard(benchmark::State& state) {
    const auto& data = shipped();
    const char* text = kThreads[state.range(0)];
    for (auto _ : state) {
        const auto found = tk::refdata::findSize(text, data.lists, data.drills);
        std::string shown;
        std::string copy;
        if (found.thread.card) {
            shown = tk::refdata::cardText(*found.thread.card);
            copy = tk::refdata::cardTable(*found.thread.card);
        }
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(copy);
    }
    state.SetLabel(text);
}
BENCHMARK(BM_FindThreadWithCard)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
