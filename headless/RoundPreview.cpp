#include "RoundPreview.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "game/board/BoardCell.h"
#include "game/round/PageGame.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
// The simple player looks for a line this often, and taps twice (select, then move).
constexpr int kPlayerEveryFrames = 30;

struct Tap {
    int frame;
    int lane;
};

struct Options {
    int level = 1;
    int frames = 600;
    int width = 1280;
    int height = 720;
    std::string screenshot;
    std::string resources = ZORBLIX_RES_DIR;
    std::vector<Tap> taps;  // empty: the simple player plays
};

bool parseTaps(const std::string& text, std::vector<Tap>& taps) {
    size_t at = 0;
    while (at < text.size()) {
        Tap tap{};
        int used = 0;
        if (std::sscanf(text.c_str() + at, "%d:%d%n", &tap.frame, &tap.lane, &used) != 2 ||
            tap.frame < 1 || tap.lane < 0 || tap.lane > 2) {
            return false;
        }
        taps.push_back(tap);
        at += static_cast<size_t>(used);
        if (at < text.size() && text[at++] != ',') {
            return false;
        }
    }
    return !taps.empty();
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--round" && hasValue) {
            o.level = std::atoi(argv[++i]);
        } else if (arg == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            o.resources = argv[++i];
        } else if (arg == "--taps" && hasValue) {
            if (!parseTaps(argv[++i], o.taps)) {
                return false;
            }
        } else if (arg == "--size" && hasValue) {
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &o.width, &o.height, &tail) != 2) {
                return false;
            }
        } else {
            return false;
        }
    }
    return o.level >= 1 && o.level <= 200 && o.frames > 0 && o.frames <= 1000000 && o.width > 0 &&
           o.height > 0 && o.width <= 8192 && o.height <= 8192;
}

// Finger down and up on a design point, sent as a window system would: frame pixels, y down.
void tapAt(GLView* view, const Vec2& design) {
    const Vec2 pixels = view->convertDesignToPixels(design);
    const intptr_t id = 0;
    const float x = pixels.x;
    const float y = view->getFrameSize().height - pixels.y;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

// A point inside lane `lane`: its row-4 cell, which every lane's hit targets cover.
Vec2 lanePoint(PageGame* page, int lane) {
    return page->cellPos(board_cell::tagOf(4, lane));
}

// The first move that completes a line of three, else the first that makes a pair at a
// lane's front, else one that evens out the lanes: {from, to}, or {-1, -1}.
std::pair<int, int> lineMove(CandyBoard& board) {
    std::pair<int, int> pair{-1, -1};
    for (int from = 0; from < 3; ++from) {
        const Candy* moving = board.frontCandy(from);
        // The guided opening of level 1 takes candies from the middle lane only.
        if (!moving || (board.tutorial && from != 1)) {
            continue;
        }
        for (int to = 0; to < 3; ++to) {
            const Candy* front = to == from ? nullptr : board.frontCandy(to);
            if (!front || board.candyAt(25 + to)) {
                continue;
            }
            const Candy* behind = board.candyAt(front->tag - 3);
            if (front->kind == moving->kind && behind && behind->kind == moving->kind) {
                return {from, to};
            }
            const Candy* second = board.candyAt(moving->tag - 3);
            const bool breaksPair = second && second->kind == moving->kind;
            if (front->kind == moving->kind && !breaksPair && pair.first < 0) {
                pair = {from, to};
            }
        }
    }
    if (pair.first >= 0) {
        return pair;
    }
    // Nothing to match: even the lanes out, from the longest to the shortest.
    auto height = [&board](int lane) {
        const Candy* front = board.frontCandy(lane);
        return front ? board_cell::rowOf(front->tag) + 1 : 0;
    };
    int longest = 0, shortest = 0;
    for (int lane = 1; lane < 3; ++lane) {
        longest = height(lane) > height(longest) ? lane : longest;
        shortest = height(lane) < height(shortest) ? lane : shortest;
    }
    if (height(longest) == 0) {
        return {-1, -1};
    }
    if (height(longest) - height(shortest) >= 2) {
        return {longest, shortest};
    }
    // Even lanes: stir them, so that new fronts come up.
    const int next = (longest + 1) % 3;
    return board.candyAt(25 + next) ? std::pair<int, int>{-1, -1}
                                    : std::pair<int, int>{longest, next};
}

void loadSheets(const std::string& resources) {
    std::vector<std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(resources)) {
        if (entry.path().extension() == ".plist") {
            sheets.push_back(entry.path().filename().string());
        }
    }
    std::sort(sheets.begin(), sheets.end());
    for (const std::string& sheet : sheets) {
        qv_gateParsePlist(sheet);
    }
}

PageGame* roundOf(Scene* scene) {
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<PageGame*>(scene->getChildren().front());
}

}  // namespace

int roundPreviewMain(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s --round LEVEL [--frames N] [--screenshot FILE.png] "
                     "[--taps F:L,...] [--size WxH] [--resources RES]\n",
                     argv[0]);
        return 2;
    }
    std::string error;
    std::unique_ptr<HeadlessEGLContext> egl = HeadlessEGLContext::create(o.width, o.height, &error);
    if (!egl) {
        std::fprintf(stderr, "round preview: no headless EGL context: %s\n", error.c_str());
        return 1;
    }
    // A store of its own, so that a preview never touches a player's progress.
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / "zorblix-round-preview.sqlite";
    std::error_code ignored;
    std::filesystem::remove(store, ignored);
    UserDefault::setStoreFilePath(store.string());

    Director& director = Director::getInstance();
    GLView* view = GLView::createWithRect(
        "round-preview", Rect{0, 0, static_cast<float>(o.width), static_cast<float>(o.height)});
    director.setOpenGLView(view);
    director.getRenderer().setBackend(std::make_unique<GLES2RenderBackend>());
    FileUtils::getInstance()->setSearchPaths({o.resources + "/"});
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    qv_gateSetDesignSize1280x720_960();
    loadSheets(o.resources);
    qv_randSeed(1);

    PageData* data = PageData::getInstance();
    data->curLevel = o.level;
    // Past level 1 the player has met the advance button already; otherwise the round would
    // wait for it before taking taps on the board.
    if (o.level > 1) {
        data->advanceTipPending = 0;
    }
    for (int i = 0; i < PageData::kPropCount; ++i) {
        data->propTaken[i] = 1;
    }
    QvScene* scene = PageGame::createScene();
    director.runWithScene(scene);
    qv_setNewestSceneForMenu(scene);
    std::printf("round preview: level %d, %d frames at 1/60 s, frame %dx%d, %s\n", o.level,
                o.frames, o.width, o.height, egl->getDescription().c_str());

    int taps = 0, pendingMoveTo = -1;
    for (int frame = 1; frame <= o.frames; ++frame) {
        PageGame* page = roundOf(director.getRunningScene());
        if (page && !page->round().hasEnded()) {
            if (!o.taps.empty()) {
                for (const Tap& tap : o.taps) {
                    if (tap.frame == frame) {
                        tapAt(view, lanePoint(page, tap.lane));
                        ++taps;
                    }
                }
            } else if (page->touchRules().advanceTipPending() && !page->board().tutorial) {
                // The pointer waits on the advance button after the guided opening.
                if (frame % kPlayerEveryFrames == 0) {
                    QvMenu* advance = page->getButton(TouchRules::kAdvanceButton);
                    tapAt(view, advance->getParent()->convertToWorldSpace(advance->getPosition()));
                    ++taps;
                }
            } else if (pendingMoveTo >= 0) {
                tapAt(view, lanePoint(page, pendingMoveTo));
                ++taps;
                pendingMoveTo = -1;
            } else if (frame % kPlayerEveryFrames == 0 && !page->touchRules().selectedCandy()) {
                const auto move = lineMove(page->board());
                if (move.first >= 0) {
                    tapAt(view, lanePoint(page, move.first));
                    ++taps;
                    pendingMoveTo = move.second;
                }
            }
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
    if (!o.screenshot.empty()) {
        Image image;
        if (director.getRenderer().readPixels(image) && image.saveToFile(o.screenshot)) {
            std::printf("screenshot written to %s; last frame %zu quads in %zu draw calls\n",
                        o.screenshot.c_str(), director.getRenderer().getQuadsLastFrame(),
                        director.getRenderer().getDrawCallsLastFrame());
        } else {
            std::fprintf(stderr, "round preview: cannot write %s\n", o.screenshot.c_str());
            status = 1;
        }
    }
    PageData::destroyInstance();
    Director::reset();
    UserDefault::destroyInstance();
    std::filesystem::remove(store, ignored);
    egl.reset();
    return status;
}
