// What creation sites cost a development build: a framework layer (whose creation walks the
// stack, keeps the return addresses and attaches a rect hint) against a plain engine layer,
// made in batches of 100 that the pool then frees. No debug information is read at creation:
// the creator is looked up only when a hint first needs it.

#include <benchmark/benchmark.h>

#include "FigureReporter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvLayer.h"

namespace {

constexpr int kBatch = 100;

void BM_PlainLayers(benchmark::State& state) {
    engine::testing::EngineHarness harness;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(engine::Layer::create());
        }
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_PlainLayers)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HintedLayers(benchmark::State& state) {
    engine::testing::EngineHarness harness;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(QvLayer::create());
        }
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_HintedLayers)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.seconds("BM_PlainLayers");
    const double hinted = reporter.seconds("BM_HintedLayers");
    if (plain > 0 && hinted > 0) {
        printFigure("hinted_layer_create_over_plain", hinted / plain, "ratio");
    }
    benchmark::Shutdown();
    return 0;
}
