// The size finder's own cost, over the shipped lists and drill table: what a find costs before
// any list is set or anything painted (not a test).

#include "finder_fixture.h"
#include "refdata/core/sizefinder.h"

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

} // namespace
