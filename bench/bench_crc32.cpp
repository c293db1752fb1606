// qv_crc32 against zlib's crc32 on a 1 MiB buffer. The headline figure is our throughput over
// zlib's (above 1 means faster than zlib).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FigureReporter.h"
#include "qvos/core/qv_crc32.h"

namespace {

constexpr size_t kBufferSize = 1u << 20;

// Filled on the first call and then shared, so both benchmarks hash identical bytes; the fixed
// seed repeats them on every run. Each benchmark calls this before its loop, which keeps the
// filling out of the timing.
const std::vector<unsigned char>& buffer() {
    static const std::vector<unsigned char> data = [] {
        std::mt19937 rng(2024);
        std::vector<unsigned char> v(kBufferSize);
        for (auto& b : v) {
            b = static_cast<unsigned char>(rng());
        }
        return v;
    }();
    return data;
}

void BM_QvCrc32(benchmark::State& state) {
    const auto& data = buffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv_crc32(data.data(), data.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(data.size()));
}
// MinTime adds a suffix to the run name, so the reporter finds the median row by the "/" after
// "BM_QvCrc32".
BENCHMARK(BM_QvCrc32)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ZlibCrc32(benchmark::State& state) {
    const auto& data = buffer();
    for (auto _ : state) {
        // Zero is zlib's starting CRC; the 1 MiB length fits uInt.
        benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ZlibCrc32)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both sides hash equal sizes, so zlib's 200 us over our 100 us prints 2; a benchmark filtered
    // out prints 0.
    printFigure("crc32_vs_zlib", reporter.speedRatio("BM_QvCrc32", "BM_ZlibCrc32"), "ratio");
    benchmark::Shutdown();
    return 0;
}
