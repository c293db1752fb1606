/*
 * Runs the whole game under a bot and turns the outcome into an exit status. The output folder is
 * made first, then the run with its director and view, then the bot, and last the application
 * itself. From there each turn of the loop lets the bot act and then advances the director by one
 * frame of fixed length, until the bot has finished or failed. The application is destroyed before
 * the run is closed.
 */
#include "AutoplayCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameMeter.h"
#include "GameBot.h"
#include "GameRun.h"
#include "HeadlessCommandLine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "qvos/core/qv_rand.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
// Game time a level may take, continue and retry included, before the run counts as stuck.
constexpr int kFramesPerLevel = 60 * 60 * 6;

}  // namespace

int runAutoplay(const HeadlessOptions& o) {
    if (!o.out.empty()) {
        std::error_code made;
        std::filesystem::create_directories(o.out, made);
        if (made || !std::filesystem::is_directory(o.out)) {
            std::fprintf(stderr, "autoplay: cannot make the folder %s\n", o.out.c_str());
            return 1;
        }
    }
    std::unique_ptr<GameRun> run = GameRun::openFor("autoplay", o, !o.out.empty());
    if (!run) {
        return 1;
    }
    Director& director = run->director();
    GLView* view = run->view();

    GameBot bot(view, director.getRenderer(), {o.out, o.levels, o.seed});
    bot.attendTo(run->host());

    int status = 0;
    auto app = std::make_unique<AppDelegate>();
    if (!app->finishLaunching()) {
        std::fprintf(stderr, "autoplay: the game did not start\n");
        status = 1;
    } else {
        // Seeding comes after the launch, so numbers drawn while the game starts up do not shift
        // the sequence the rounds get.
        qv_randSeed(static_cast<unsigned>(o.seed));
        std::printf("autoplay: %d round(s), frame %dx%d, seed %u, screenshots %s%s, %s\n", o.levels,
                    o.width, o.height, o.seed, o.out.empty() ? "off" : "in ", o.out.c_str(),
                    run->description().c_str());
        std::unique_ptr<FrameMeter> meter;
        if (o.measure) {
            meter = std::make_unique<FrameMeter>(director);
        }
        // The budget covers the whole run, not each round: 3 rounds give 3 * 21600 = 64800 frames,
        // and time saved in one may be spent in another.
        const int frameLimit = kFramesPerLevel * o.levels;
        while (!bot.finished() && !bot.failed()) {
            if (bot.frame() >= frameLimit) {
                bot.fail("frame limit of " + std::to_string(frameLimit) + " frames hit");
                break;
            }
            bot.step();
            // The step itself can end the run, and then no further frame is played or measured.
            if (bot.finished() || bot.failed()) {
                break;
            }
            if (meter) {
                // Just the main loop is inside the measured call, so the bot's own work stays out
                // of the figures.
                meter->measure([&director] { director.mainLoop(kFrameDt); });
            } else {
                director.mainLoop(kFrameDt);
            }
        }
        std::printf(
            "autoplay %s: %d round(s) played to a result (%d won, %d lost) in %d frames "
            "(%.1f s of game time), %d screenshots in %s\n",
            bot.failed() ? "failed" : "done", bot.results(), bot.wins(), bot.losses(), bot.frame(),
            bot.frame() / 60.0, bot.screenshots(), o.out.empty() ? "-" : o.out.c_str());
        status = bot.failed() ? 1 : 0;
        if (meter && status == 0) {
            meter->report();
        }
    }
    app.reset();
    run->close();
    return status;
}
