/*
 * Plays one round without a window and reports how it went: the command line is parsed, a GameRun
 * is opened, the player's state is filled in, then a loop feeds taps and runs one frame at a time.
 * PageData and the random seed are set before PageGame::createScene, so they are in place when the
 * round is built. Taps come from the script or, when there is none, from an AutoPlayer. The status
 * is 2 for a refused command line and 1 when the run cannot open or a requested output was not
 * written.
 */
#include "RoundPreview.h"

#include "AutoPlayer.h"
#include "GameRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/replay/RoundRecorder.h"
#include "game/round/PageGame.h"
#include "game/screens/PageOver.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

// Every frame advances the game by this fixed step, however long it takes to compute, so 600
// frames are 10 s of play.
constexpr float kFrameDt = 1.f / 60.f;
// The simple player looks for a line this often, and taps twice (select, then move).
constexpr int kPlayerEveryFrames = 30;

// One scripted touch. parseTaps keeps frame at 1 or more, to match a loop that counts from 1, and
// lane within 0..2.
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
    std::string record;     // the round file to write, if any
    unsigned seed = 1;
    std::string props = "1111111";  // the props taken into the round
    int carried = -1;               // a continued round's carried score; -1 a fresh round
};

// Reads one tap per sscanf; %n stores how many characters it took and is not counted in the
// result, hence the 2. For "12:1,40:2" the first pass uses 4 characters, steps over the comma and
// goes on at index 5. Empty text gives false. Taps read before a bad one stay in the list, so it
// counts only when the result is true.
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
        // The test itself moves past the separator; a comma at the very end leaves nothing to read
        // and ends the loop.
        if (at < text.size() && text[at++] != ',') {
            return false;
        }
    }
    return !taps.empty();
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last has no value, so no branch takes it and the final else refuses
        // the line.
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
            // The %c catches anything after the height: "1280x720" converts 2 items, "1280x720p"
            // converts 3 and is refused.
            if (std::sscanf(argv[++i], "%dx%d%c", &o.width, &o.height, &tail) != 2) {
                return false;
            }
        } else if (arg == "--record" && hasValue) {
            o.record = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--props" && hasValue) {
            o.props = argv[++i];
            // Exactly one digit per prop, because roundPreviewMain indexes the mask by prop number
            // without looking at its length.
            if (o.props.size() != PageData::kPropCount ||
                o.props.find_first_not_of("01") != std::string::npos) {
                return false;
            }
        } else if (arg == "--carry" && hasValue) {
            o.carried = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    // Checked once after the loop, so the order of the options does not matter. atoi gives 0 for
    // text without a number, which the lower bounds of level and frames turn away.
    return o.level >= 1 && o.level <= 200 && o.frames > 0 && o.frames <= 1000000 && o.width > 0 &&
           o.height > 0 && o.width <= 8192 && o.height <= 8192;
}

void loadSheets(const std::string& resources) {
    std::vector<std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(resources)) {
        if (entry.path().extension() == ".plist") {
            sheets.push_back(entry.path().filename().string());
        }
    }
    // A directory lists its entries in no set order; sorting registers the sheets in the same
    // order on every run.
    std::sort(sheets.begin(), sheets.end());
    for (const std::string& sheet : sheets) {
        qv_gateParsePlist(sheet);
    }
}

// Expects the round screen as the scene's first child. Null means there is no scene, it is empty,
// or something else is shown; after the loop that is read as the round having been left.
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
                     "[--taps F:L,...] [--size WxH] [--resources RES] [--record FILE] "
                     "[--seed S] [--props 0101010] [--carry SCORE]\n",
                     argv[0]);
        return 2;
    }
    std::string error;
    std::unique_ptr<GameRun> run =
        GameRun::open("round-preview", o.width, o.height, o.resources, &error);
    if (!run) {
        std::fprintf(stderr, "round preview: no headless EGL context: %s\n", error.c_str());
        return 1;
    }
    Director& director = run->director();
    GLView* view = run->view();
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    qv_gateSetDesignSize1280x720_960();
    loadSheets(o.resources);
    // Seeded before the scene exists, so that draws made while the round is built follow from
    // --seed too; the recorder is given the same number.
    qv_randSeed(o.seed);
    std::unique_ptr<RoundRecorder> recorder;
    if (!o.record.empty()) {
        recorder = std::make_unique<RoundRecorder>(o.record, o.seed);
        // The watcher gets a bare pointer while ownership stays here, so the recorder has to live
        // for as long as frames run.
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
        // The mask "0101010" takes props 1, 3 and 5, counting from 0.
        data->propTaken[i] = o.props[i] == '1' ? 1 : 0;
    }
    // -1 leaves both fields alone; a carried score of 0 still makes a continued round.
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
    AutoPlayer player(kPlayerEveryFrames);
    for (int frame = 1; frame <= o.frames; ++frame) {
        // Looked up again on each pass, since a frame may replace the running scene and the page
        // with it.
        PageGame* page = roundOf(director.getRunningScene());
        if (!o.taps.empty()) {
            if (page && !page->round().hasEnded()) {
                for (const Tap& tap : o.taps) {
                    // Taps go in before the frame runs. The whole list is searched, so entries
                    // need not be in order of time, and two taps on one frame are sent in the
                    // order written.
                    if (tap.frame == frame) {
                        tapAt(view, lanePoint(page, tap.lane));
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
    if (!o.screenshot.empty()) {
        Image image;
        // The file is written only if the pixels could be read back. Either failure sets the
        // status but still lets the recording be reported.
        if (director.getRenderer().readPixels(image) && image.saveToFile(o.screenshot)) {
            std::printf("screenshot written to %s; last frame %zu quads in %zu draw calls\n",
                        o.screenshot.c_str(), director.getRenderer().getQuadsLastFrame(),
                        director.getRenderer().getDrawCallsLastFrame());
        } else {
            std::fprintf(stderr, "round preview: cannot write %s\n", o.screenshot.c_str());
            status = 1;
        }
    }
    if (recorder) {
        // Nothing is written until the round ends, so --record on a run whose frames stop short of
        // that finishes with status 1.
        if (recorder->written() > 0) {
            std::printf("round recorded in %s\n", recorder->lastFile().c_str());
        } else {
            std::fprintf(stderr, "round preview: %s\n",
                         recorder->error().empty() ? "the round did not end; nothing recorded"
                                                   : recorder->error().c_str());
            status = 1;
        }
    }
    run->close();
    return status;
}
