#include "ReplayCommand.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "NullGameRun.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "game/replay/RoundReplay.h"
#include "game/round/PageGame.h"
#include "game/state/PageData.h"
#include "qvos/core/QvDesktopHost.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_scene.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
// How long past its recorded end a round may run before the replay gives up on it, and how
// long a round without an end line may run at all.
constexpr int kFramesPastEnd = 60 * 10;
constexpr int kFramesWithoutEnd = 60 * 60 * 10;

struct ReplayOptions {
    std::string file;
    std::string screenshot;
    std::string resources = ZORBLIX_RES_DIR;
    bool check = false;
    bool null = false;
};

bool parseReplayOptions(int argc, char** argv, ReplayOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--replay" && hasValue) {
            o.file = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            o.resources = argv[++i];
        } else if (arg == "--check") {
            o.check = true;
        } else if (arg == "--null") {
            o.null = true;
        } else {
            return false;
        }
    }
    return !o.file.empty();
}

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

int replayMain(int argc, char** argv) {
    ReplayOptions o;
    if (!parseReplayOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s --replay FILE [--check] [--screenshot FILE.png] [--null] "
                     "[--resources RES]\n",
                     argv[0]);
        return 2;
    }
    RoundRecord record;
    if (!readRecord(o.file, record)) {
        return 2;
    }
    if (o.check && !record.end) {
        std::fprintf(stderr, "replay: %s has no end line to check against\n", o.file.c_str());
        return 2;
    }
    std::unique_ptr<GameRun> egl;
    std::unique_ptr<NullGameRun> null;
    if (o.null) {
        null = std::make_unique<NullGameRun>("replay", record.width, record.height, o.resources);
    } else {
        std::string error;
        egl = GameRun::open("replay", record.width, record.height, o.resources, &error);
        if (!egl) {
            std::fprintf(stderr, "replay: no headless EGL context: %s (use --null)\n",
                         error.c_str());
            return 1;
        }
    }
    Director& director = Director::getInstance();
    GLView* view = director.getOpenGLView();

    std::string failure;
    QvDesktopHost host;
    host.setWritableDirectory(egl ? egl->folder() : null->folder());
    host.setOverlayHook(
        [&failure](const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer) {
            if (dialog.kind == QvDesktopHost::DialogKind::MessageBox && failure.empty()) {
                failure = "message box \"" + dialog.title + "\": " + dialog.text;
            }
            answer(false);
        });
    host.setAdsAvailable(false, false);
    qv_hostSet(&host);

    int status = 0;
    auto app = std::make_unique<AppDelegate>();
    RoundReplay replay(record);
    if (!app->finishLaunching()) {
        std::fprintf(stderr, "replay: the game did not start\n");
        status = 1;
    } else {
        replay.prepare(*PageData::getInstance());
        qv_sceneReplace(PageGame::createScene(), true);
        std::printf("replay: %s, level %d, seed %" PRIu32 ", %zu touches, frame %dx%d, %s\n",
                    o.file.c_str(), record.setup.level, record.seed, record.touches.size(),
                    record.width, record.height, o.null ? "null renderer" : "gles2 on EGL");
        const int limit = record.end ? record.end->frame + kFramesPastEnd : kFramesWithoutEnd;
        for (int loops = 0; loops < limit + 60 && !replay.trace().ended() && failure.empty();
             ++loops) {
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
            std::printf("replay: the round did not end by frame %d\n",
                        replay.trace().nextFrame() - 1);
            status = 1;
        } else {
            std::printf("replay end: %s\n", RoundRecord::describe(end).c_str());
        }
        std::printf("board after each advance (frame:hash): %s\n", hashList(end.advances).c_str());
        if (o.check && status == 0) {
            const std::string difference = RoundRecord::firstDifference(*record.end, end);
            if (!difference.empty()) {
                std::printf("replay check FAILED: %s\n", difference.c_str());
                status = 1;
            } else {
                std::printf("replay check passed: %zu advances and the end agree\n",
                            end.advances.size());
            }
        } else if (o.check) {
            std::printf("replay check FAILED: %s\n",
                        RoundRecord::firstDifference(*record.end, end).c_str());
        }
        if (!o.screenshot.empty()) {
            // The frame after the end, painted also on the null renderer.
            if (null) {
                null->captureFrames();
            }
            director.mainLoop(kFrameDt);
            Image image;
            if (director.getRenderer().readPixels(image) && image.saveToFile(o.screenshot)) {
                std::printf("screenshot written to %s\n", o.screenshot.c_str());
            } else {
                std::fprintf(stderr, "replay: cannot write %s\n", o.screenshot.c_str());
                status = 1;
            }
        }
    }
    app.reset();
    if (egl) {
        egl->close();
    } else {
        null->close();
    }
    qv_hostSet(nullptr);
    return status;
}
