/*
 * Plays the game without a window for a set number of rounds and turns the outcome into an exit
 * status. The output folder, the headless context, the bot and the host are all in place before
 * the game launches, since launching may already open dialogs that the host passes to the bot.
 * After that each pass of the loop lets the bot act and then runs one frame, until the bot
 * finishes, fails or reaches the frame limit. Teardown follows the order app, run, host pointer.
 */
#include "Autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AutoplayBot.h"
#include "FrameMeter.h"
#include "GameRun.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "qvos/core/QvDesktopHost.h"
#include "qvos/core/qv_rand.h"

namespace {

using namespace engine;

// Each frame advances the game by this fixed step, however long it takes to compute.
constexpr float kFrameDt = 1.f / 60.f;
// Game time a level may take, continue and retry included, before the run counts as stuck.
constexpr int kFramesPerLevel = 60 * 60 * 6;

struct AutoplayOptions {
    int levels = 3;
    std::string out = "autoplay";
    std::string resources = ZORBLIX_RES_DIR;
    int width = 1280;
    int height = 720;
    unsigned long seed = 1;
    bool measure = false;  // frame times, memory and overdraw, printed as figures at the end
};

// The whole text must be a number: "12x" fails because parsing stops at the x, and an empty text
// because nothing was parsed.
bool parseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

bool parseAutoplayOptions(int argc, char** argv, AutoplayOptions& o) {
    // The first two arguments are the program and the --autoplay switch.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches none of the branches needing one and ends in the
        // final else, as an unknown option does.
        const bool hasValue = i + 1 < argc;
        long value = 0;
        if (arg == "--levels" && hasValue) {
            if (!parseNumber(argv[++i], 1, 200, value)) {
                return false;
            }
            o.levels = static_cast<int>(value);
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(argv[++i], 0, 0x7fffffffL, value)) {
                return false;
            }
            o.seed = static_cast<unsigned long>(value);
        } else if (arg == "--measure") {
            o.measure = true;
        } else if (arg == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            o.resources = argv[++i];
        } else if (arg == "--size" && hasValue) {
            char tail = 0;
            // The extra %c catches trailing text: "1280x720" fills two fields and passes, while
            // "1280x720p" fills three and is refused.
            if (std::sscanf(argv[++i], "%dx%d%c", &o.width, &o.height, &tail) != 2 ||
                o.width <= 0 || o.height <= 0 || o.width > 8192 || o.height > 8192) {
                return false;
            }
        } else {
            return false;
        }
    }
    return !o.out.empty() && !o.resources.empty();
}

}  // namespace

int autoplayMain(int argc, char** argv) {
    AutoplayOptions o;
    if (!parseAutoplayOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s --autoplay [--levels N] [--out DIR] [--size WxH] "
                     "[--resources RES] [--seed S] [--measure]\n",
                     argv[0]);
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(o.out, made);
    // A folder that already exists is no error, so repeated runs can share one.
    if (made || !std::filesystem::is_directory(o.out)) {
        std::fprintf(stderr, "autoplay: cannot make the folder %s\n", o.out.c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<GameRun> run =
        GameRun::open("autoplay", o.width, o.height, o.resources, &error);
    if (!run) {
        std::fprintf(stderr, "autoplay: no headless EGL context: %s\n", error.c_str());
        return 1;
    }
    Director& director = run->director();
    GLView* view = run->view();

    AutoplayBot bot(view, director.getRenderer(), {o.out, o.levels, static_cast<uint32_t>(o.seed)});
    // The desktop host's dialogs have no one to answer them: a message box (a missing
    // picture, a refused purchase) fails the run; any other dialog is declined.
    QvDesktopHost host;
    // Set before the launch, so that files the game writes while starting already go to the run's
    // folder.
    host.setWritableDirectory(run->folder());
    host.setOverlayHook(
        [&bot](const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer) {
            if (dialog.kind == QvDesktopHost::DialogKind::MessageBox) {
                bot.fail("message box \"" + dialog.title + "\": " + dialog.text);
            }
            // A message box is answered too, so its caller is not left waiting; the failure noted
            // above ends the run at the loop's next check.
            answer(false);
        });
    host.setAdsAvailable(false, false);
    qv_hostSet(&host);

    int status = 0;
    auto app = std::make_unique<AppDelegate>();
    if (!app->finishLaunching()) {
        std::fprintf(stderr, "autoplay: the game did not start\n");
        status = 1;
    } else {
        // Seeding after the launch gives the rounds the same starting point for a seed, whatever
        // numbers the launch itself drew.
        qv_randSeed(static_cast<unsigned>(o.seed));
        std::printf("autoplay: %d round(s), frame %dx%d, seed %lu, screenshots in %s, %s\n",
                    o.levels, o.width, o.height, o.seed, o.out.c_str(), run->description().c_str());
        std::unique_ptr<FrameMeter> meter;
        if (o.measure) {
            meter = std::make_unique<FrameMeter>(director);
        }
        // The limit is one budget for the whole run, not for each level: 3 levels give 3 * 21600 =
        // 64800 frames, or 18 minutes of game time.
        const int frameLimit = kFramesPerLevel * o.levels;
        // A message box during the launch has already failed the bot, in which case no frame runs
        // and the status becomes 1.
        while (!bot.finished() && !bot.failed()) {
            if (bot.frame() >= frameLimit) {
                bot.fail("frame limit of " + std::to_string(frameLimit) + " frames hit");
                break;
            }
            bot.step();
            // The bot can finish or fail within its step, and then no further frame is run.
            if (bot.finished() || bot.failed()) {
                break;
            }
            if (meter) {
                // Only the frame itself is measured; the bot's own work in step() stays outside
                // the figures.
                meter->measure([&director] { director.mainLoop(kFrameDt); });
            } else {
                director.mainLoop(kFrameDt);
            }
        }
        std::printf(
            "autoplay %s: %d round(s) played to a result (%d won, %d lost) in %d frames "
            "(%.1f s of game time), %d screenshots in %s\n",
            bot.failed() ? "failed" : "done", bot.results(), bot.wins(), bot.losses(), bot.frame(),
            bot.frame() / 60.0, bot.screenshots(), o.out.c_str());
        status = bot.failed() ? 1 : 0;
        // A failed run prints no figures, as it may have stopped partway.
        if (meter && status == 0) {
            meter->report();
        }
    }
    // The app is destroyed while the run is still open and the host still set.
    app.reset();
    // The scenes torn down here may still call the host.
    run->close();
    // The host is a local object, so the pointer to it must be cleared before this function
    // returns.
    qv_hostSet(nullptr);
    return status;
}
