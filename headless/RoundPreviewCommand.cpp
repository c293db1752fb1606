/*
 * Plays one round from options that are already parsed, on whichever back end GameRun::openFor
 * sets up for them. Sheets, seed, recorder and PageData are prepared first, then the scene is
 * created and started, and each pass of the loop sends its taps before running the frame. Scripted
 * taps replace the RoundPlayer altogether. Failures before the first frame return 1 at once, while
 * a failed screenshot or recording only sets the status, so the run is still closed in order.
 */
#include "RoundPreviewCommand.h"

#include "GameRun.h"
#include "HeadlessCommandLine.h"
#include "RoundPlayer.h"
#include "Taps.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/board/TouchRules.h"
#include "game/replay/RoundRecorder.h"
#include "game/round/PageGame.h"
#include "game/screens/PageOver.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

// The fixed step of game time per frame: 60 frames make one second of the round's clock.
constexpr float kFrameDt = 1.f / 60.f;
// The round player looks for a move this often, and taps twice (select, then move).
constexpr int kPlayerEveryFrames = 30;

// Registers every sheet of the resource folder; false when the folder has none to list.
bool loadSheets(const std::string& resources) {
    std::vector<std::string> sheets;
    std::error_code error;
    // With the error_code forms a folder that cannot be opened ends the loop at once instead of
    // throwing, and the empty list then gives false.
    for (std::filesystem::directory_iterator it(resources, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".plist") {
            sheets.push_back(it->path().filename().string());
        }
    }
    // Directory order is not defined, so the names are sorted to register the sheets alike on
    // every run.
    std::sort(sheets.begin(), sheets.end());
    for (const std::string& sheet : sheets) {
        qv_gateParsePlist(sheet);
    }
    return !sheets.empty();
}

// The cast gives null when the first child is not the round screen, which is how the loop and the
// final report notice that the round has been left.
PageGame* roundOf(Scene* scene) {
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<PageGame*>(scene->getChildren().front());
}

}  // namespace

int runRoundPreview(const HeadlessOptions& o) {
    // The last argument is true only when a screenshot is wanted, so the run knows from the start
    // whether its last frame will be saved.
    std::unique_ptr<GameRun> run = GameRun::openFor("round-preview", o, !o.screenshot.empty());
    if (!run) {
        return 1;
    }
    Director& director = run->director();
    GLView* view = run->view();
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    qv_gateSetDesignSize1280x720_960();
    if (!loadSheets(o.resources)) {
        std::fprintf(stderr, "round preview: no sprite sheets in %s\n", o.resources.c_str());
        return 1;
    }
    qv_randSeed(o.seed);
    std::unique_ptr<RoundRecorder> recorder;
    if (!o.record.empty()) {
        recorder = std::make_unique<RoundRecorder>(o.record, o.seed);
        // Set before the scene is created, so the watcher is in place from the start of the round;
        // it holds a bare pointer to an object owned here.
        RoundWatcher::set(recorder.get());
    }

    PageData* data = PageData::getInstance();
    data->curLevel = o.level;
    // Past level 1 the player has met the advance button already; otherwise the round would
    // wait for it before taking taps on the board.
    if (o.level > 1) {
        data->advanceTipPending = 0;
    }
    for (int i = 0; i < PageData::kPropCount; ++i) {
        // Needs at least kPropCount characters in o.props; anything other than '1' leaves the prop
        // out.
        data->propTaken[i] = o.props[static_cast<size_t>(i)] == '1' ? 1 : 0;
    }
    // Any score from 0 up starts a continued round; -1 leaves PageData as it is.
    if (o.carried >= 0) {
        data->lastScore = o.carried;
        data->continueTime = PageOver::kContinueTime;
    }
    QvScene* scene = PageGame::createScene();
    director.runWithScene(scene);
    qv_setNewestSceneForMenu(scene);
    std::printf("round preview: level %d, %d frames at 1/60 s, frame %dx%d, %s\n", o.level,
                o.frames, o.width, o.height, run->description().c_str());

    int taps = 0;
    // One player serves the whole loop because it remembers the second half of a move between
    // frames: a select tap on frame 30 is followed by the move tap on frame 31.
    RoundPlayer player(kPlayerEveryFrames);
    for (int frame = 1; frame <= o.frames; ++frame) {
        PageGame* page = roundOf(director.getRunningScene());
        if (!o.taps.empty()) {
            if (page && !page->round().hasEnded()) {
                for (const ScriptedTap& tap : o.taps) {
                    if (tap.frame == frame) {
                        // kAdvanceButton stands in the lane field for a press of the advance
                        // button, so it must be told apart before lanePoint, which knows only
                        // lanes 0..2.
                        tapAt(view, tap.lane == ScriptedTap::kAdvanceButton
                                        ? worldCentre(page->getButton(TouchRules::kAdvanceButton))
                                        : lanePoint(page, tap.lane));
                        ++taps;
                    }
                }
            }
        } else {
            taps += player.play(view, page, frame);
        }
        director.mainLoop(kFrameDt);
    }

    PageGame* page = roundOf(director.getRunningScene());
    if (page) {
        std::printf(
            "after %d frames: score %d of %d, %zu candies, %.1f s on the clock, %d taps%s\n",
            o.frames, page->board().score, page->board().goalScore, page->board().candies().size(),
            page->round().timeLeft, taps, page->round().hasEnded() ? ", round ended" : "");
    } else {
        std::printf("after %d frames the round has been left for the result screen\n", o.frames);
    }
    int status = 0;
    std::printf("last frame: %zu quads in %zu draw calls\n",
                director.getRenderer().getQuadsLastFrame(),
                director.getRenderer().getDrawCallsLastFrame());
    if (!o.screenshot.empty() && !run->saveLastFrame(o.screenshot)) {
        status = 1;
    }
    if (recorder) {
        // A count of 0 means either that the round was still going when the frames ran out or that
        // writing failed; error() is empty in the first case.
        if (recorder->written() > 0) {
            std::printf("round recorded in %s\n", recorder->lastFile().c_str());
        } else {
            std::fprintf(stderr, "round preview: %s\n",
                         recorder->error().empty() ? "the round did not end; nothing recorded"
                                                   : recorder->error().c_str());
            status = 1;
        }
        // Destroyed here, while the run is still open, rather than at the end of the function.
        recorder.reset();
    }
    run->close();
    return status;
}
