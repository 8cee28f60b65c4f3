#include "calc/core/angle.h"
#include "calc/core/converters.h"
#include "calc/core/triangle.h"
#include "number/number.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tk::calc;
using namespace tk::number;

const std::array<std::string_view, 6> kTexts{"2.0",  " 12.5 ",           "-3.25E-07",
                                             "&H1A", "3.14159265358979", "abc"};

void BM_TextToNumber(benchmark::State& state) {
    const std::string_view text = kTexts[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(textToNumber(text));
    }
    state.SetLabel(std::string(text));
}
BENCHMARK(BM_TextToNumber)->DenseRange(0, static_cast<int>(kTexts.size()) - 1);

void BM_NumberToText(benchmark::State& state) {
    const std::array<double, 4> values{0.5, 33.69, 1.0 / 3.0, 1.5e-7};
    const double x = values[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(numberToText(x));
    }
}
BENCHMARK(BM_NumberToText)->DenseRange(0, 3);

void BM_RoundDecimal(benchmark::State& state) {
    double x = 33.6900675;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(roundDecimal(x, 2));
    }
}
BENCHMARK(BM_RoundDecimal);

void BM_SolveTriangle(benchmark::State& state) {
    const auto mode = static_cast<TriangleMode>(state.range(0));
    // Boxes a, b, c, A, B; the other fields are never read.
    const std::array<std::string, kTriangleFieldCount> texts{"2.0", "3.0", "5", "40.004", "36.87"};
    const auto read = readFrom<TriangleField>(texts);
    for (auto _ : state) {
        benchmark::DoNotOptimize(solveTriangle(mode, read));
    }
}
BENCHMARK(BM_SolveTriangle)
    ->Arg(static_cast<int>(TriangleMode::ab))
    ->Arg(static_cast<int>(TriangleMode::ac))
    ->Arg(static_cast<int>(TriangleMode::Sa_A))
    ->Arg(static_cast<int>(TriangleMode::Sc_B));

void BM_AngleFromSides(benchmark::State& state) {
    const auto ratio = static_cast<Ratio>(state.range(0));
    const std::array<std::string, kAngleFieldCount> texts{"1", "2", "3"}; // side, base, hyp
    const auto read = readFrom<AngleField>(texts);
    for (auto _ : state) {
        benchmark::DoNotOptimize(angleFromSides(ratio, read));
    }
}
BENCHMARK(BM_AngleFromSides)->DenseRange(0, 2);

void BM_Convert(benchmark::State& state) {
    const std::array<std::string, kConverterFieldCount> texts{"0.5", "", "10000", ""};
    const auto read = readFrom<ConverterField>(texts);
    const auto conversion = static_cast<Conversion>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(conversion, read));
    }
}
BENCHMARK(BM_Convert)->DenseRange(0, 1);

// The number core against the bare standard conversions it is built on: the same texts read,
// the same values written. Each pair's ratio of medians is printed after the run.

// Texts both readers take whole: no blanks, no "&H", no "D" exponent.
const std::array<std::string_view, 8> kPlainTexts{"2.0",   "12.5", "-3.25E-07", "3.14159265358979",
                                                  ".0135", "0.5",  "1234.5678", "33.69"};
const std::array<double, 8> kValues{0.5,    33.69, 1.0 / 3.0,  1.5e-7,
                                    3.6056, 25.4,  123456.789, 0.0135};

void BM_ReadCore(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view text : kPlainTexts)
            benchmark::DoNotOptimize(textToNumber(text));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kPlainTexts.size()));
}

void BM_ReadFromChars(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view text : kPlainTexts) {
            double x = 0;
            std::from_chars(text.data(), text.data() + text.size(), x);
            benchmark::DoNotOptimize(x);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kPlainTexts.size()));
}

void BM_WriteCore(benchmark::State& state) {
    for (auto _ : state) {
        for (const double x : kValues)
            benchmark::DoNotOptimize(numberToText(x));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kValues.size()));
}

// 15 significant digits, as the core writes them.
void BM_WriteToChars(benchmark::State& state) {
    std::array<char, 40> buf{};
    for (auto _ : state) {
        for (double x : kValues) {
            benchmark::DoNotOptimize(x);
            const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x,
                                           std::chars_format::general, 15);
            benchmark::DoNotOptimize(end.ptr);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kValues.size()));
}

// Repeated so the ratio rests on medians, not on one noisy run.
constexpr int kPairRepetitions = 9;
BENCHMARK(BM_ReadCore)->Repetitions(kPairRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadFromChars)->Repetitions(kPairRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteCore)->Repetitions(kPairRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteToChars)->Repetitions(kPairRepetitions)->ReportAggregatesOnly(true);

struct Pair {
    const char* label;
    const char* core;
    const char* bare;
};
constexpr std::array<Pair, 2> kPairs{
    {{"text-to-number / std::from_chars", "BM_ReadCore", "BM_ReadFromChars"},
     {"number-to-text / std::to_chars", "BM_WriteCore", "BM_WriteToChars"}}};

// The console report, then one line per pair: the ratio of the median CPU times.
class PairReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so the ratio lines stay plain text in a file.
    PairReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median" || run.run_type == Run::RT_Iteration)
                medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Pair& pair : kPairs) {
            const auto core = medians_.find(pair.core);
            const auto bare = medians_.find(pair.bare);
            if (core == medians_.end() || bare == medians_.end() || bare->second <= 0)
                continue;
            std::printf("RATIO %-34s %5.2f (target <= 3)\n", pair.label,
                        core->second / bare->second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
