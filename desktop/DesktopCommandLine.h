#pragma once
// The desktop host's command line, read with the hosts' shared options parser, so "--frames"
// and "--screenshot" mean what they mean to the headless host. A new option: a field here and
// one line in the parser table of DesktopCommandLine.cpp.

#include <string>

#include "qvos/core/qv_safe_area.h"

struct DesktopOptions {
    int frames = 0;  // 0: until the window is closed
    std::string screenshot;
    int loseContextAt = 0;  // frame at which a lost context is simulated; 0 never
    bool sample = false;    // the engine sample instead of the game
    bool help = false;      // open on the help screen instead of the main menu
    int freezeAt = 0;       // frame from which the director is paused (nothing moves); 0 never
    std::string resources;  // the build's packed resources when not given
    QvSafeInset inset;      // a cut-out to keep touchables out of, in frame pixels
    std::string record;     // the round file every round played is recorded into, if any
};

// Reads argv[1..]: true with `options` filled in, or false with `error` naming what is wrong.
bool parseDesktopCommandLine(int argc, const char* const* argv, DesktopOptions* options,
                             std::string* error);
std::string desktopUsage(const char* program);
