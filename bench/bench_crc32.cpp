// qv_crc32 against zlib's crc32 on a 1 MiB buffer. The headline figure is our throughput over
// zlib's (above 1 means faster than zlib).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "qvos/core/qv_crc32.h"

namespace {

constexpr size_t kBufferSize = 1u << 20;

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
BENCHMARK(BM_QvCrc32)->MinTime(0.5);

void BM_ZlibCrc32(benchmark::State& state) {
    const auto& data = buffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ZlibCrc32)->MinTime(0.5);

// Console output as usual, plus the time per iteration of each benchmark for the figure.
class FigureReporter : public benchmark::ConsoleReporter {
  public:
    // Without colour codes, so the figure line starts a clean line for the collector.
    FigureReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.iterations > 0) {
                secondsPerIteration[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> secondsPerIteration;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.secondsPerIteration.find("BM_QvCrc32/min_time:0.500");
    const auto zlib = reporter.secondsPerIteration.find("BM_ZlibCrc32/min_time:0.500");
    if (ours != reporter.secondsPerIteration.end() && zlib != reporter.secondsPerIteration.end() &&
        ours->second > 0) {
        std::printf("figure crc32_vs_zlib %.2f ratio\n", zlib->second / ours->second);
    }
    benchmark::Shutdown();
    return 0;
}
