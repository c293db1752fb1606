#pragma once
// The headless host's command line: one table of modes, one parser for the options they share.
// A line names at most one mode (the game when it names none) and only options that mode
// takes; "--frames" or "--size" are read the same way by every mode.
//
// Adding a mode: a value in HeadlessMode, a row in the mode table of HeadlessCommandLine.cpp
// (its word, the options it takes, its default frame count) and a case in main.cpp that runs
// it. Adding an option: a field in HeadlessOptions, a line in the parser table, and its name
// in the rows of the modes that take it.

#include <string>
#include <vector>

#include "qvos/core/qv_safe_area.h"

enum class HeadlessMode {
    Game,        // the game from its start for a number of frames (the default)
    Sample,      // --sample: the engine sample scene, tapped like a player would
    Screen,      // --screen NAME: a screenshot of one screen of the game
    Round,       // --round LEVEL: a round of the game, played or scripted
    Autoplay,    // --autoplay: a bot plays the whole game through taps
    BoardCheck,  // --board-check DIR: the round board's layout check
    LayoutCheck,  // --layout-check DIR: every screen's layout check on several frame shapes
    Replay,      // --replay FILE: a recorded round played back, and checked with --check
    Balance,     // --balance: the bot plays a range of levels for the balance report
};

// A frame size in pixels, for the layout check's --shapes.
struct FrameShape {
    int width = 0;
    int height = 0;
};

// One tap of a scripted round: lane 0..2, or the advance button, at a frame.
struct ScriptedTap {
    static constexpr int kAdvanceButton = -1;
    int frame = 0;
    int lane = 0;  // or kAdvanceButton
};

// Everything a headless command line can set; each mode reads the fields it takes.
struct HeadlessOptions {
    HeadlessMode mode = HeadlessMode::Game;
    int width = 1280;
    int height = 720;
    int frames = 0;     // the mode's default when not given
    bool null = false;  // the null renderer (a software preview for screenshots), no GPU
    std::string screenshot;
    std::string resources;  // the build's packed resources when not given
    std::string out;        // --out: a file (screen) or a folder (autoplay, board check)
    std::string screen;     // --screen NAME (checked by the screen mode against its table)
    int level = 1;          // --round LEVEL
    std::vector<ScriptedTap> taps;
    std::string record;             // --record FILE: the round file a round is written to
    std::string props = "1111111";  // --props: which props a round takes in, one 0/1 each
    int carried = -1;               // --carry: a continued round's score so far; -1 a fresh one
    // --levels N: rounds of the autoplay, and levels 1..N of the balance; --levels A-B (the
    // balance only): levels A..B.
    int levels = 3;
    int firstLevel = 1, lastLevel = 200;
    unsigned seed = 1;
    bool measure = false;  // --measure: the autoplay's frame meter and its figures
    int group = 1;  // --group: the board check's level group
    QvSafeInset inset;  // --safe-inset: a cut-out in frame pixels no touchable may reach into
    std::vector<FrameShape> shapes;    // --shapes: the layout check's (its own six by default)
    std::vector<std::string> screens;  // --screens: the layout check's (every screen by default)
    // --jobs: processes at once, of the layout check (2 when not given) and of the balance (one
    // per core when not given); 0 when not given.
    int jobs = 0;
    std::string replayFile;  // --replay FILE
    bool check = false;      // --check: the replay compares its end with the file's
    int seeds = 3;           // --seeds: seeds of the balance, 1..N
};

// Reads argv[1..]: true with `options` filled in (defaults applied), or false with `error`
// set to one line naming what is wrong. `mode` is set as soon as the line names one, also
// when it is refused, so the usage can be that of the mode meant.
bool parseHeadlessCommandLine(int argc, const char* const* argv, HeadlessOptions* options,
                              std::string* error);
// The usage text of every mode, one line each, and the options' help.
std::string headlessUsage(const char* program);
