/*
 * Holds the table of named game states that can be captured, and the lookup into it. State that a
 * page depends on is written to the PageData singleton before that page is created, and frames are
 * then stepped where the page needs time to settle. A page laid over another screen has that
 * screen brought in and stepped first. Nothing here puts PageData back, so what one entry writes
 * is still there for a later one in the same process. Levels count from 1 in curLevel but from 0
 * in the level arrays, and curBag counts from 0.
 */
#include "CaptureScreens.h"

#include "game/round/PageGame.h"
#include "game/screens/PageEnterGame.h"
#include "game/screens/PageHelp.h"
#include "game/screens/PageLevelBag.h"
#include "game/screens/PageOver.h"
#include "game/screens/PagePause.h"
#include "game/state/PageData.h"
#include "qvos/ui/qv_scene.h"

// The table is built on the first call and lives until the process ends, so references and
// pointers into it stay valid.
const std::vector<CaptureScreen>& captureScreens() {
    static const std::vector<CaptureScreen> screens = {
        {"main", "the main menu as the game starts", [](const auto&) {}},
        {"help", "the help screen",
         [](const auto&) { qv_sceneReplace(PageHelp::createScene(), true); }},
        {"bag", "the level selection's bags for a player with three bags open, on the third",
         [](const auto& step) {
             PageData* data = PageData::getInstance();
             // With 20 levels to a bag, indices 0 to 39 fill two bags and index 40 is the first
             // level of the third, which is enough to open it.
             for (int level = 0; level < 41; ++level) {
                 data->levelUnlocked[level] = 1;
             }
             data->curBag = 2;
             data->bagView = true;
             // Marks the daily reward as already shown so that it does not cover the bags; the
             // "daily" entry clears the same flag to get it.
             data->dailyShown = true;
             qv_sceneReplace(PageLevelBag::createScene(), true);
             step(60);
         }},
        {"grid", "the level grid of the second bag with mixed stars and locks",
         [](const auto& step) {
             PageData* data = PageData::getInstance();
             const int stars[] = {3, 2, 3, 1, 0, 2, 3, 1, 2};
             // Indices 0 to 19 get three stars each, and 20 to 28 take stars[0] to stars[8], so
             // index 24 is open with no stars. The rest of the second bag is left untouched for
             // the locks.
             for (int level = 0; level < 20 + 9; ++level) {
                 data->levelUnlocked[level] = 1;
                 data->levelStars[level] = level < 20 ? 3 : stars[level - 20];
             }
             data->curBag = 1;
             data->bagView = false;
             qv_sceneReplace(PageLevelBag::createScene(), true);
             step(90);
         }},
        {"entry", "the level entry of level 30 over the level grid, four props open, three locked",
         [](const auto& step) {
             PageData* data = PageData::getInstance();
             for (int level = 0; level < 30; ++level) {
                 data->levelUnlocked[level] = 1;
                 data->levelStars[level] = 1 + level % 3;
             }
             // The four coin props unlocked and seen; the diamond props still locked.
             const int owned[] = {2, 0, 5, 1, 0, 0, 0};
             for (int i = 0; i < 7; ++i) {
                 // One past the unlock level for the first four props, equal to it for the other
                 // three: that single step is what separates the two groups.
                 data->propUnlockSeen[i] = data->propUnlockLevel[i] + (i < 4 ? 1 : 0);
                 data->propCount[i] = owned[i];
             }
             data->coins = 1250;
             data->diamonds = 3;
             data->curBag = 1;
             data->bagView = false;
             data->curLevel = 30;
             qv_sceneReplace(PageLevelBag::createScene(), true);
             // These 1.5 seconds let the grid settle and be drawn before the entry page takes its
             // place, since the page shows the grid behind it.
             step(90);
             qv_sceneReplace(PageEnterGame::createScene(), true);
             step(90);
         }},
        {"daily", "the daily reward over the level selection, on day 3 of the cycle",
         [](const auto& step) {
             // Two days claimed, the last one long ago: entering the bags offers day 3.
             PageData* data = PageData::getInstance();
             data->dailyClaimed[0] = 1;
             data->dailyClaimed[1] = 1;
             data->dailyYear = 2000;
             data->dailyMonth = 1;
             data->dailyDate = 1;
             data->dailyTipPending = 0;
             data->dailyShown = false;
             data->bagView = true;
             qv_sceneReplace(PageLevelBag::createScene(), true);
             step(90);
         }},
        {"round", "a round of level 45 as it starts, in its countdown",
         [](const auto&) {
             // No frames are stepped after the scene change, so the countdown is still up.
             PageData::getInstance()->curLevel = 45;
             qv_sceneReplace(PageGame::createScene(), true);
         }},
        {"midround", "a round of level 45 ten seconds in, the board filling up",
         [](const auto& step) {
             PageData::getInstance()->curLevel = 45;
             qv_sceneReplace(PageGame::createScene(), true);
             // The 600 frames run from the creation of the scene, so the ten seconds include the
             // countdown.
             step(60 * 10);
         }},
        {"pause", "the pause screen over a round of level 45 played for a few seconds",
         [](const auto& step) {
             PageData::getInstance()->curLevel = 45;
             qv_sceneReplace(PageGame::createScene(), true);
             // Past the countdown and a few seconds into play, then paused as the pause
             // button does; the still picture fades and the panel settles.
             step(60 * 8);
             // Pushed, not replaced, so the round stays on the scene stack underneath.
             qv_scenePush(PagePause::createScene());
             step(90);
         }},
        {"won", "the result of a three-star win of level 12 over the round",
         [](const auto& step) {
             PageData* data = PageData::getInstance();
             data->curLevel = 12;
             qv_sceneReplace(PageGame::createScene(), true);
             step(60 * 6);
             // As the round ends: its result handed over, the result screen in its place.
             data->lastWin = true;
             data->lastStars = 3;
             data->lastScore = 1840;
             // Index 11 is level 12. The best score lies above the 1840 just scored, so this win
             // does not set a new record.
             data->bestScore[11] = 2100;
             qv_sceneReplace(PageOver::createScene(), true);
             step(60 * 3);
         }},
        {"lost", "the continue offer after a lost round of level 9, 4 s into its countdown",
         [](const auto& step) {
             PageData* data = PageData::getInstance();
             data->curLevel = 9;
             data->diamonds = 5;
             qv_sceneReplace(PageGame::createScene(), true);
             step(60 * 6);
             data->lastWin = false;
             data->endReason = 1;
             // After a loss this flag picks the panel: false gives the continue offer, true in
             // "gameover" gives the final one. It must be set before PageOver is created.
             data->finalLossShown = false;
             qv_sceneReplace(PageOver::createScene(), true);
             step(60 * 4);
         }},
        {"gameover", "the game-over panel after a lost round whose continue was declined",
         [](const auto& step) {
             PageData* data = PageData::getInstance();
             data->curLevel = 9;
             qv_sceneReplace(PageGame::createScene(), true);
             step(60 * 6);
             data->lastWin = false;
             data->finalLossShown = true;
             qv_sceneReplace(PageOver::createScene(), true);
             step(90);
         }},
    };
    return screens;
}

const CaptureScreen* findCaptureScreen(const std::string& name) {
    // The match is exact and case-sensitive, and the first entry wins. The pointer refers to the
    // static table, so the caller must not free it.
    for (const CaptureScreen& screen : captureScreens()) {
        if (screen.name == name) {
            return &screen;
        }
    }
    return nullptr;
}
