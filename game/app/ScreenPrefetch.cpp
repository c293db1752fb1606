#include "game/app/ScreenPrefetch.h"

#include <algorithm>

#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_residency.h"

namespace {

using Wanted = ScreenPrefetch::Wanted;

void add(Wanted& into, const Wanted& more) {
    into.pictures.insert(into.pictures.end(), more.pictures.begin(), more.pictures.end());
    into.files.insert(into.files.end(), more.files.begin(), more.files.end());
}

// What each screen shows when it is built: one picture per sheet it draws from, and its fonts.
// The level selection brings up the daily reward over itself, so the daily sheet comes with it.
Wanted mainMenu() {
    return {{"p1-01.png", "p1-02.png1"}, {}};
}

Wanted help() {
    return {{"p1-01.png", "p16-01.png"}, {}};
}

Wanted levelSelection() {
    return {{"p1-01.png", "p2-02.png1", "p3-01.png1", "p4-01.png1", "p5-01.png1", "p17-06.png"},
            {"fonts/j-32.png"}};
}

Wanted levelEntry() {
    return {{"p2-02.png1", "p6-01.png1"}, {"fonts/j-32.png", "fonts/j-64.png"}};
}

// The round of the level about to be played.
Wanted round() {
    const int level = std::clamp(PageData::getInstance()->curLevel, 1, 200);
    return {{"p8-01.png", "p8-08-01.png1", "p7-01.png1", qv_format("p9-%02d.png1", (level - 1) / 20 + 1),
             "p10-01-01.png", "p17-01.png", "p17-06.png"},
            {"fonts/j-32.png"}};
}

// What the round itself shows only after it has begun: banners, the near-end warning, the
// winners' jumpers.
Wanted roundEffects() {
    return {{"p8-19.png", "p8-20.png", "p36-01.png"}, {}};
}

Wanted pause() {
    return {{"p12-01.png1", "p6-01.png1", "p2-02.png1"}, {}};
}

Wanted result() {
    return {{"p13-01.png1", "p14-01.png1"}, {"fonts/j-64.png", "fonts/j-128.png"}};
}

void prefetch(const Wanted& wanted, bool uploadAhead) {
    std::vector<std::string> sheets;
    for (const std::string& picture : wanted.pictures) {
        const std::string sheet = qv_gateGetPlistForPng1(picture);
        if (!sheet.empty() && sheet != qv_gatePhysicalFileMarker() &&
            std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) {
            sheets.push_back(sheet);
        }
    }
    qv_gatePrefetch(sheets, wanted.files, uploadAhead);
}

void prefetchAfter(engine::Scene* scene) {
    auto* named = dynamic_cast<QvScene*>(scene);
    if (!named) {
        return;
    }
    const ScreenPrefetch::Plan plan = ScreenPrefetch::planAfter(named->getSceneName());
    prefetch(plan.ahead, true);
    prefetch(plan.later, false);
}

}  // namespace

ScreenPrefetch::Plan ScreenPrefetch::planAfter(const std::string& sceneName) {
    Plan plan;
    if (sceneName == "PageMain") {
        add(plan.ahead, levelSelection());
        add(plan.later, help());
    } else if (sceneName == "PageHelp") {
        add(plan.ahead, mainMenu());
    } else if (sceneName == "PageLevelBag") {
        add(plan.ahead, levelEntry());
        add(plan.later, mainMenu());
    } else if (sceneName == "PageEnterGame") {
        add(plan.ahead, round());
        add(plan.later, levelSelection());
    } else if (sceneName == "PageGame") {
        // The round's own late pictures go up during the round, a strip a frame (they count
        // in its texture memory once shown anyway); the pause and the result, which a phone
        // need not hold while playing, wait decoded until first shown.
        add(plan.ahead, roundEffects());
        add(plan.later, pause());
        add(plan.later, result());
    } else if (sceneName == "PageOver") {
        add(plan.ahead, levelEntry());
        if (!PageData::getInstance()->lastWin) {
            add(plan.later, round());  // the continue offer
        }
        add(plan.later, levelSelection());
    }
    return plan;
}

void ScreenPrefetch::roundEnded() {
    prefetch(result(), true);
}

void ScreenPrefetch::install() {
    qv_gateSetSceneSettledHook(prefetchAfter);
    // The first screen was run, not replaced: settle it the same way.
    qv_gatePurgeWhenSceneSettles();
}
