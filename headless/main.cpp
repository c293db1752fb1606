// Headless host: the game and its tools without a window, at a fixed dt of 1/60 s, on a
// headless EGL pbuffer or (with --null) on the null renderer. One command line names the mode
// (HeadlessCommandLine.h): by default the game from its start; --sample the engine sample;
// --screen a screenshot of one screen; --round a round of a level; --autoplay a bot playing
// the whole game; --board-check the round board's layout check; --layout-check that of every
// screen on phone and tablet shapes (LayoutCheck.h); --replay a recorded round played back;
// --balance the balance report over a range of levels. Bad command lines end with status 2, a
// line naming what is wrong and the usage.
#include <cstdio>
#include <string>

#include "AutoplayCommand.h"
#include "BalanceCommand.h"
#include "BoardCheck.h"
#include "GameCommand.h"
#include "HeadlessCommandLine.h"
#include "LayoutCheck.h"
#include "ReplayCommand.h"
#include "RoundPreviewCommand.h"
#include "SampleCommand.h"
#include "ScreenCaptureCommand.h"
#include "engine/platform/CrashReport.h"

int main(int argc, char** argv) {
    engine::installCrashReport("zorblix_headless");
    // Callers log both streams to one file: line by line, what was printed before a crash
    // stays in the log and in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    HeadlessOptions options;
    std::string error;
    if (!parseHeadlessCommandLine(argc, argv, &options, &error)) {
        std::fprintf(stderr, "zorblix_headless: %s\n%s", error.c_str(),
                     headlessUsage(argv[0]).c_str());
        if (options.mode == HeadlessMode::Screen) {
            printCaptureScreens();
        }
        return 2;
    }
    switch (options.mode) {
        case HeadlessMode::Game:
            return runGame(options);
        case HeadlessMode::Sample:
            return runSample(options);
        case HeadlessMode::Screen:
            return runScreenCapture(options);
        case HeadlessMode::Round:
            return runRoundPreview(options);
        case HeadlessMode::Autoplay:
            return runAutoplay(options);
        case HeadlessMode::BoardCheck:
            return runBoardCheck(options.resources, options.out, options.group);
        case HeadlessMode::LayoutCheck:
            return runLayoutCheck(options);
        case HeadlessMode::Replay:
            return runReplay(options);
        case HeadlessMode::Balance:
            return runBalance(options);
    }
    return 2;
}
