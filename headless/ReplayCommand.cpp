/*
 * Reads a recorded round, starts the game on a frame of the recorded size and steps it until the
 * round ends, something fails or a frame limit is passed. Each pass of the loop first hands over
 * the touches due, then runs one director frame, while the replay's trace gathers the board hashes
 * and the end. A single failure text collects the first message box or touch error and stops the
 * loop. The report, the check and the screenshot follow, and also run after a failed round.
 */
#include "ReplayCommand.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "HeadlessCommandLine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "game/replay/RoundReplay.h"
#include "game/round/PageGame.h"
#include "game/state/PageData.h"
#include "hosts/common/QvDesktopHost.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_scene.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
// How long past its recorded end a round may run before the replay gives up on it, and how
// long a round without an end line may run at all.
constexpr int kFramesPastEnd = 60 * 10;
// At 60 frames a second this is ten minutes, and kFramesPastEnd is ten seconds.
constexpr int kFramesWithoutEnd = 60 * 60 * 10;

bool readRecord(const std::string& file, RoundRecord& record) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!RoundRecord::read(text.str(), record, &error)) {
        std::fprintf(stderr, "replay: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Lists the advances as "12:0000abcd,40:..." or as "none". An item needs at most 22 characters
// with its comma, sign and final zero, so the buffer holds it.
std::string hashList(const std::vector<RoundRecord::Advance>& advances) {
    std::string text;
    char item[32];
    for (const RoundRecord::Advance& a : advances) {
        std::snprintf(item, sizeof item, "%s%d:%08" PRIx32, text.empty() ? "" : ",", a.frame,
                      a.hash);
        text += item;
    }
    return text.empty() ? "none" : text;
}

}  // namespace

int runReplay(const HeadlessOptions& options) {
    const std::string& file = options.replayFile;
    RoundRecord record;
    if (!readRecord(file, record)) {
        return 2;
    }
    // Refused before the game starts. The code further down relies on it when it reads *record.end
    // under options.check.
    if (options.check && !record.end) {
        std::fprintf(stderr, "replay: %s has no end line to check against\n", file.c_str());
        return 2;
    }
    // The round is played on a frame of the size it was recorded on.
    HeadlessOptions o = options;
    o.width = record.width;
    o.height = record.height;
    std::unique_ptr<GameRun> run = GameRun::openFor("replay", o, !o.screenshot.empty());
    if (!run) {
        return 1;
    }
    Director& director = run->director();
    GLView* view = run->view();

    // No one answers the host's dialogs: a message box fails the replay, the rest are declined.
    std::string failure;
    QvDesktopHost& host = run->host();
    host.setOverlayHook(
        [&failure](const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer) {
            // The first message box is kept, as later ones may only follow from it. Every dialog
            // still gets an answer.
            if (dialog.kind == QvDesktopHost::DialogKind::MessageBox && failure.empty()) {
                failure = "message box \"" + dialog.title + "\": " + dialog.text;
            }
            answer(false);
        });
    host.setAdsAvailable(false, false);

    int status = 0;
    auto app = std::make_unique<AppDelegate>();
    RoundReplay replay(record);
    if (!app->finishLaunching()) {
        std::fprintf(stderr, "replay: the game did not start\n");
        status = 1;
    } else {
        // The player's state must be in place before createScene builds the round from it.
        replay.prepare(*PageData::getInstance());
        qv_sceneReplace(PageGame::createScene(), true);
        std::printf("replay: %s, level %d, seed %" PRIu32 ", %zu touches, frame %dx%d, %s\n",
                    file.c_str(), record.setup.level, record.seed, record.touches.size(),
                    record.width, record.height, run->description().c_str());
        // A round recorded as ending at frame 1000 may run to frame 1600.
        const int limit = record.end ? record.end->frame + kFramesPastEnd : kFramesWithoutEnd;
        // The loops are counted besides the trace's own frames, so a round whose frame number
        // stands still also stops, here after limit + 60 passes.
        for (int loops = 0; loops < limit + 60 && !replay.trace().ended() && failure.empty();
             ++loops) {
            // Before mainLoop, so that the touches are there when their frame runs.
            if (!replay.sendTouches(view)) {
                failure = replay.error();
                break;
            }
            if (replay.trace().nextFrame() > limit) {
                break;
            }
            director.mainLoop(kFrameDt);
        }
        const RoundRecord::End& end = replay.trace().end();
        if (!failure.empty()) {
            std::printf("replay FAILED: %s\n", failure.c_str());
            status = 1;
        } else if (!replay.trace().ended()) {
            // nextFrame() is the frame still to come, so the last one played is one less.
            std::printf("replay: the round did not end by frame %d\n",
                        replay.trace().nextFrame() - 1);
            status = 1;
        } else {
            std::printf("replay end: %s\n", RoundRecord::describe(end).c_str());
        }
        // Printed for failed rounds too, to show how far the board got.
        std::printf("board after each advance (frame:hash): %s\n", hashList(end.advances).c_str());
        if (options.check && status == 0) {
            const std::string difference = RoundRecord::firstDifference(*record.end, end);
            if (!difference.empty()) {
                std::printf("replay check FAILED: %s\n", difference.c_str());
                status = 1;
            } else {
                std::printf("replay check passed: %zu advances and the end agree\n",
                            end.advances.size());
            }
        } else if (options.check) {
            // The round has already failed, so status stays 1; this adds where it parted from the
            // record.
            std::printf("replay check FAILED: %s\n",
                        RoundRecord::firstDifference(*record.end, end).c_str());
        }
        if (!o.screenshot.empty()) {
            // The frame after the end.
            director.mainLoop(kFrameDt);
            // A picture that cannot be saved fails the run even when the round itself agreed.
            if (!run->saveLastFrame(o.screenshot)) {
                status = 1;
            }
        }
    }
    // The app is torn down while the run is still open; closing comes last.
    app.reset();
    run->close();
    return status;
}
