/*
 * Turns the command line into a DesktopOptions through one option table, which both parsing and
 * the usage text build, so the two name the same options.
 */
#include "DesktopCommandLine.h"

#include "hosts/common/OptionParser.h"

namespace {

// The parser is handed pointers to the fields of `o` and fills them later, in parse(), so `o` must
// outlive the returned parser.
OptionParser makeParser(DesktopOptions& o) {
    OptionParser parser;
    parser.number("--frames", &o.frames, 1, kMaxFrames, "N", "frames to run at 1/60 s, then quit")
        .text("--screenshot", &o.screenshot, "FILE.png", "save the last frame of a --frames run")
        .number("--lose-context-at", &o.loseContextAt, 1, kMaxFrames, "N",
                "lose the GL context at frame N and make it again")
        .flag("--sample", &o.sample, "the engine sample scene instead of the game")
        .flag("--help-screen", &o.help, "open on the help screen instead of the main menu")
        .number("--freeze-at", &o.freezeAt, 1, kMaxFrames, "N",
                "pause the director from frame N, so the screen stands still")
        .text("--resources", &o.resources, "DIR", "the packed resources to read")
        .safeInset("--safe-inset", &o.inset)
        .text("--record", &o.record, "FILE",
              "record each round played into FILE (at a fixed 1/60 s a frame) for --replay");
    return parser;
}

}  // namespace

bool parseDesktopCommandLine(int argc, const char* const* argv, DesktopOptions* options,
                             std::string* error) {
    // Parsed into a local first, so a failed parse leaves *options as it was.
    DesktopOptions o;
    // Set before parsing, so it stands unless --resources replaces it.
    o.resources = ZORBLIX_RES_DIR;
    OptionParser parser = makeParser(o);
    if (!parser.parse(argc, argv, 1, error)) {
        return false;
    }
    *options = o;
    return true;
}

std::string desktopUsage(const char* program) {
    // Nothing is parsed here; `o` only gives the table fields to point at.
    DesktopOptions o;
    OptionParser parser = makeParser(o);
    return std::string("usage: ") + program + " [options]\n" + parser.helpLines();
}
