// The engine's frame loop on a busy scene: 2,000 nodes each running a repeat-forever
// sequence. Measures what the scheduler and the action manager cost per frame, and the whole
// frame (with visiting and batching on the null renderer) beside it.
#include <benchmark/benchmark.h>

#include "FigureReporter.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineHarness.h"

namespace {

constexpr int kNodes = 2000;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

// Builds the scene and enters it; returns after one frame so every action has started.
void buildBusyScene(engine::testing::EngineHarness& harness) {
    using namespace engine;
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        LayerColor* node = LayerColor::create(Color4B{200, 100, 50, 255}, 8, 8);
        node->setPosition(static_cast<float>(i % 100) * 12.f, static_cast<float>(i / 100) * 30.f);
        float d = 0.3f + 0.001f * static_cast<float>(i % 97);
        node->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(MoveBy::create(d, Vec2{10, 5}), ScaleTo::create(d, 1.2f)),
            Spawn::create(MoveBy::create(d, Vec2{-10, -5}), ScaleTo::create(d, 1.f)))));
        scene->addChild(node);
    }
    harness.runScene(scene);
}

void BM_SchedulerAndActionsPerFrame(benchmark::State& state) {
    engine::testing::EngineHarness harness;
    buildBusyScene(harness);
    engine::Scheduler* scheduler = engine::Director::getInstance().getScheduler();
    for (auto _ : state) {
        scheduler->update(1.f / 60.f);
    }
}
BENCHMARK(BM_SchedulerAndActionsPerFrame)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholeFrameNullRenderer(benchmark::State& state) {
    engine::testing::EngineHarness harness;
    harness.backend().setRecordQuads(false);
    buildBusyScene(harness);
    for (auto _ : state) {
        harness.step();
    }
    state.counters["draw_calls"] =
        static_cast<double>(engine::Director::getInstance().getRenderer().getDrawCallsLastFrame());
}
BENCHMARK(BM_WholeFrameNullRenderer)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double update = reporter.seconds("BM_SchedulerAndActionsPerFrame");
    double frame = reporter.seconds("BM_WholeFrameNullRenderer");
    if (update > 0) {
        printFigure("frame_loop_2000_nodes_budget_share", update / kFrameBudgetSeconds, "ratio");
    }
    if (frame > 0) {
        printFigure("frame_loop_2000_nodes_whole_frame_budget_share", frame / kFrameBudgetSeconds,
                    "ratio");
    }
    benchmark::Shutdown();
    return 0;
}
