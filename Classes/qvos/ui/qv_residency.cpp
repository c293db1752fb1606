/*
 * Puts off a cached-data purge until a scene change has finished, and hands texture files to the
 * engine for early decoding. A purge request becomes one scheduler timer that tests the director
 * on each run; once a plain scene is running it removes itself, purges and then calls the hook.
 * The scheduler alone holds the pending state, so there is no separate flag to keep in step.
 */
#include "qvos/ui/qv_residency.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/qv_gate.h"

namespace {

const char* const kPurgeKey = "qv_gatePurgeWhenSceneSettles";
int gPurgeTarget = 0;  // the scheduler target of the pending purge: any stable address

// Built on first use, so setting a hook does not depend on the order in which source files
// initialise their statics.
std::function<void(engine::Scene*)>& settledHook() {
    static std::function<void(engine::Scene*)> hook;
    return hook;
}

bool sceneSettled(engine::Director& director) {
    engine::Scene* running = director.getRunningScene();
    return director.nextSceneSlot() == nullptr && running != nullptr &&
           dynamic_cast<engine::TransitionScene*>(running) == nullptr;
}

}  // namespace

void qv_gatePurgeWhenSceneSettles() {
    engine::Director& director = engine::Director::getInstance();
    engine::Scheduler* scheduler = director.getScheduler();
    if (scheduler->isScheduled(kPurgeKey, &gPurgeTarget)) {
        return;
    }
    // Timers run at the start of a frame, before a pending scene is put in place: the first
    // run that finds no change pending comes a whole frame after the change was made.
    scheduler->schedule(
        [scheduler](float) {
            // Returning leaves the timer scheduled, so the test repeats on a later run.
            if (!sceneSettled(engine::Director::getInstance())) {
                return;
            }
            // Removed before the hook runs, so that a request made from inside the hook finds
            // nothing pending and schedules a new timer.
            scheduler->unschedule(kPurgeKey, &gPurgeTarget);
            qv_gatePurgeCachedData();
            if (settledHook()) {
                settledHook()(engine::Director::getInstance().getRunningScene());
            }
        },
        &gPurgeTarget, 0.f, false, kPurgeKey);
}

bool qv_gateIsPurgePending() {
    return engine::Director::getInstance().getScheduler()->isScheduled(kPurgeKey, &gPurgeTarget);
}

void qv_gateSetSceneSettledHook(std::function<void(engine::Scene*)> hook) {
    settledHook() = std::move(hook);
}

void qv_gatePrefetch(const std::vector<std::string>& sheets, const std::vector<std::string>& files,
                     bool uploadAhead) {
    std::vector<std::string> paths;
    for (const std::string& sheet : sheets) {
        if (qv_gateIsPlistCompiled(sheet)) {
            continue;
        }
        std::string texture = qv_gateGetTextureOfPlist(sheet);
        if (!texture.empty()) {
            paths.push_back(std::move(texture));
        }
    }
    for (const std::string& file : files) {
        // These names arrive in GBK, while the cache is given UTF-8 paths.
        paths.push_back(qv_gbkToUtf8(file));
    }
    if (engine::TextureCache* cache = engine::Director::getInstance().getTextureCache()) {
        cache->prefetchImages(paths, uploadAhead);
    }
}
