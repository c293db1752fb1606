/*
 * Turns the headless host's argument list into a HeadlessOptions, and builds the usage text from
 * the same declarations. One table says which options each mode takes and its default frame count;
 * one parser holds a handler for every option and mode word, whichever mode is meant. Parsing
 * therefore has two stages: the handlers first fill a local HeadlessOptions and count the mode
 * words, then the chosen mode's row is used to refuse options that mode does not take. Defaults
 * that depend on the mode are filled in last, and the caller's options receive the result only
 * when the whole line is accepted.
 */
#include "HeadlessCommandLine.h"

#include <algorithm>

#include "hosts/common/OptionParser.h"

namespace {

// Levels and props of the game, for --round, --levels and --props (the command line does not
// link the game).
constexpr int kLevels = 200;
// Must equal the length of the default `props` string in HeadlessOptions, seven characters; it is
// a size_t so that it compares directly with a string's size.
constexpr size_t kProps = 7;

// A mode: its word, the options it takes besides it, and how many frames it runs unless told.
struct ModeRow {
    HeadlessMode mode;
    const char* word;  // "" for the game
    // Spelled exactly as in makeParser: the names are compared with the options given on the line
    // and are also used to look up their spelling for the usage.
    std::vector<const char*> options;
    // Replaces a frame count of 0, which the line itself cannot ask for because --frames starts at
    // 1.
    int defaultFrames;  // 0 when the mode does not count frames
};

const std::vector<ModeRow>& modeTable() {
    // Built on the first call and kept for the rest of the program, so the references rowOf hands
    // out stay valid.
    static const std::vector<ModeRow> rows = {
        {HeadlessMode::Game,
         "",
         {"--frames", "--size", "--screenshot", "--null", "--resources"},
         120},
        {HeadlessMode::Sample, "--sample", {"--frames", "--size", "--screenshot", "--null"}, 120},
        {HeadlessMode::Screen,
         "--screen",
         {"--out", "--frames", "--size", "--null", "--resources", "--safe-inset"},
         150},
        {HeadlessMode::Round,
         "--round",
         {"--frames", "--screenshot", "--taps", "--size", "--null", "--resources", "--record",
          "--seed", "--props", "--carry"},
         600},
        {HeadlessMode::Autoplay,
         "--autoplay",
         {"--levels", "--out", "--size", "--seed", "--null", "--resources", "--measure"},
         0},
        {HeadlessMode::BoardCheck, "--board-check", {"--resources", "--group"}, 0},
        {HeadlessMode::LayoutCheck,
         "--layout-check",
         {"--resources", "--safe-inset", "--shapes", "--screens", "--jobs"},
         0},
        {HeadlessMode::Replay, "--replay", {"--check", "--screenshot", "--null", "--resources"}, 0},
        {HeadlessMode::Balance,
         "--balance",
         {"--levels", "--seeds", "--out", "--jobs", "--resources"},
         0},
    };
    return rows;
}

// The row of a mode. The fallback is the first row, so the game has to stay at the top of the
// table.
const ModeRow& rowOf(HeadlessMode mode) {
    for (const ModeRow& row : modeTable()) {
        if (row.mode == mode) {
            return row;
        }
    }
    return modeTable().front();
}

// Reads "FRAME:LANE,..." into `taps`, which is left as it was when any item is refused. For
// "30:1,90:A" the first pass takes "30:1" and moves `at` to 5; the second finds no comma, ends at
// the size 9, stores frame 90 with lane -1 and moves `at` to 10, which stops the loop. Frames are
// kept in the order written; nothing here sorts them.
bool readTaps(const std::string& text, std::vector<ScriptedTap>* taps, std::string* error) {
    std::vector<ScriptedTap> read;
    size_t at = 0;
    // With `<=` an empty piece at the very end is still read as an item, so an empty list or a
    // trailing comma, as in "30:1,", is refused rather than passed over.
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const size_t colon = item.find(':');
        long frame = 0, lane = 0;
        // The test for npos comes first because npos + 1 wraps to 0, and the whole item would then
        // be taken for the lane.
        const bool advance = colon != std::string::npos && item.substr(colon + 1) == "A";
        if (advance) {
            lane = ScriptedTap::kAdvanceButton;
        }
        // The order of the tests matters: the colon must be known to exist before the item is cut
        // at it, and the lane is read as a number only when it is not "A", whose value is already
        // set.
        if (colon == std::string::npos ||
            !parseWholeNumber(item.substr(0, colon), 1, kMaxFrames, &frame) ||
            (!advance && !parseWholeNumber(item.substr(colon + 1), 0, 2, &lane))) {
            *error = "a list FRAME:LANE,... of frames from 1 and lanes 0 to 2 or A (advance)";
            return false;
        }
        read.push_back({static_cast<int>(frame), static_cast<int>(lane)});
        at = comma + 1;
    }
    *taps = std::move(read);
    return true;
}

// Splits a list and drops its empty pieces: "a,,b" gives "a" and "b", while "" or "," gives an
// empty list, which the callers treat as an error.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at) {
            parts.push_back(text.substr(at, comma - at));
        }
        at = comma + 1;
    }
    return parts;
}

// Reads "WxH,..." with both sides from 64 to 4096; "960x720,1280x720" gives two shapes. `shapes`
// changes only when every item is good.
bool readShapes(const std::string& text, std::vector<FrameShape>* shapes, std::string* error) {
    std::vector<FrameShape> read;
    for (const std::string& item : splitAtCommas(text)) {
        const size_t x = item.find('x');
        long width = 0, height = 0;
        if (x == std::string::npos || !parseWholeNumber(item.substr(0, x), 64, 4096, &width) ||
            !parseWholeNumber(item.substr(x + 1), 64, 4096, &height)) {
            // Dropping the shapes already read sends a bad item down the same path as an empty
            // list, so one check below reports both.
            read.clear();
            break;
        }
        read.push_back({static_cast<int>(width), static_cast<int>(height)});
    }
    if (read.empty()) {
        *error = "a list WxH,... of frame sizes from 64 to 4096 pixels";
        return false;
    }
    *shapes = std::move(read);
    return true;
}

// "N" (levels 1..N) or "A-B" (levels A..B), each from 1 to kLevels.
bool readLevels(const std::string& text, HeadlessOptions& o, std::string* error) {
    const size_t dash = text.find('-');
    // `first` stays 1 when there is no dash, which is what makes a plain N mean levels 1 to N.
    long first = 1, last = 0;
    const bool read = dash == std::string::npos
                          ? parseWholeNumber(text, 1, kLevels, &last)
                          : parseWholeNumber(text.substr(0, dash), 1, kLevels, &first) &&
                                parseWholeNumber(text.substr(dash + 1), 1, kLevels, &last);
    // A reversed range such as "20-10" has two valid numbers, so it needs this test of its own.
    // "7-7" passes and means one level.
    if (!read || last < first) {
        *error = "N or a range A-B of levels from 1 to " + std::to_string(kLevels);
        return false;
    }
    // All three fields are set together: "10-20" gives 10, 20 and a count of 11, and "5" gives 1,
    // 5 and 5. When --levels is not given they keep separate defaults, 3 rounds as the count but
    // levels 1 to 200 as the range.
    o.firstLevel = static_cast<int>(first);
    o.lastLevel = static_cast<int>(last);
    o.levels = static_cast<int>(last - first + 1);
    return true;
}

// The parser of every option and mode word, writing into `o`.
OptionParser makeParser(HeadlessOptions& o, int* modeWords) {
    // The handlers keep references to `o` and the pointer to the counter, so both must outlive the
    // parser; the callers declare them before it.
    OptionParser parser;
    // Shared by every mode word. It counts as well as sets, because a second mode word overwrites
    // the first in `o.mode` and only the count shows that two were given.
    auto mode = [&o, modeWords](HeadlessMode m) {
        o.mode = m;
        ++*modeWords;
    };
    parser
        .custom(
            "--sample", "",
            [mode](const std::string&, std::string*) {
                mode(HeadlessMode::Sample);
                return true;
            },
            "the engine sample scene instead of the game")
        .custom(
            "--screen", "NAME",
            [&o, mode](const std::string& name, std::string*) {
                mode(HeadlessMode::Screen);
                o.screen = name;
                return true;
            },
            "a screenshot of one screen of the game (an unknown NAME lists them)")
        .custom(
            "--round", "LEVEL",
            [&o, mode](const std::string& text, std::string* error) {
                long level = 0;
                // The handlers put only the expected form of the value into `error`, here the
                // range of levels.
                if (!parseWholeNumber(text, 1, kLevels, &level)) {
                    *error = "a level from 1 to " + std::to_string(kLevels);
                    return false;
                }
                // Reached only with a valid level, so a refused one changes neither the mode nor
                // the count.
                mode(HeadlessMode::Round);
                o.level = static_cast<int>(level);
                return true;
            },
            "a round of the level, played by the round player or by --taps")
        .custom(
            "--autoplay", "",
            [mode](const std::string&, std::string*) {
                mode(HeadlessMode::Autoplay);
                return true;
            },
            "a bot plays the game from the main menu, level after level")
        .custom(
            "--board-check", "DIR",
            [&o, mode](const std::string& dir, std::string* error) {
                if (dir.empty()) {
                    *error = "a folder";
                    return false;
                }
                mode(HeadlessMode::BoardCheck);
                // The folder shares the field of --out, which this mode does not list among its
                // options, so the two cannot compete.
                o.out = dir;
                return true;
            },
            "the round board's layout check, its pictures into DIR")
        .custom(
            "--replay", "FILE",
            [&o, mode](const std::string& file, std::string*) {
                mode(HeadlessMode::Replay);
                o.replayFile = file;
                return true;
            },
            "play a recorded round back through the GL view and print how it ended")
        .custom(
            "--balance", "",
            [mode](const std::string&, std::string*) {
                mode(HeadlessMode::Balance);
                return true;
            },
            "the balance report: the bot plays the levels, one worker per seed, null renderer")
        .number("--frames", &o.frames, 1, kMaxFrames, "N", "frames to run at 1/60 s")
        .size("--size", &o.width, &o.height, "the frame in pixels (default 1280x720)")
        .text("--screenshot", &o.screenshot, "FILE.png", "save the last frame")
        .flag("--null", &o.null, "the null renderer: no GPU, screenshots painted in software")
        .text("--resources", &o.resources, "DIR", "the packed resources to read")
        .text("--out", &o.out, "PATH",
              "where pictures go: a file (--screen), a folder (--autoplay)")
        .custom(
            "--taps", "F:L,...",
            [&o](const std::string& text, std::string* error) {
                return readTaps(text, &o.taps, error);
            },
            "scripted taps of a round: lane L (0..2, or A the advance button) at frame F")
        .text("--record", &o.record, "FILE", "write the round to a round file once it ends")
        .custom(
            "--props", "MASK",
            [&o](const std::string& text, std::string* error) {
                // Both tests are needed: the length gives each prop its own digit, and the search
                // refuses any other character. "1010101" passes, "111" and "1111112" do not.
                if (text.size() != kProps || text.find_first_not_of("01") != std::string::npos) {
                    *error = "one 0 or 1 for each of the " + std::to_string(kProps) + " props";
                    return false;
                }
                o.props = text;
                return true;
            },
            "which props the round takes in (default all: 1111111)")
        .number("--carry", &o.carried, 0, 0x7fffffffL, "SCORE",
                "start a continued round with SCORE carried over")
        .flag("--check", &o.check,
              "compare the end with the file's end line; fail naming the first frame that differs")
        .custom(
            "--levels", "N|A-B",
            [&o](const std::string& text, std::string* error) {
                return readLevels(text, o, error);
            },
            "rounds the autoplay plays to a result; the balance's levels 1-N or A-B")
        .number("--seeds", &o.seeds, 1, 1000, "N", "seeds of the balance, each level once a seed")
        .number("--jobs", &o.jobs, 1, 256, "J",
                "processes at once: the balance's workers (default: one per core), the layout "
                "check's runs (default 2)")
        .custom(
            "--seed", "S",
            [&o](const std::string& text, std::string* error) {
                long seed = 0;
                // The upper limit is the largest 32-bit signed value, so the number fits a `long`
                // of either common size and converts to `unsigned` unchanged.
                if (!parseWholeNumber(text, 0, 0x7fffffffL, &seed)) {
                    *error = "a whole number from 0 to 2147483647";
                    return false;
                }
                o.seed = static_cast<unsigned>(seed);
                return true;
            },
            "the random seed of the autoplay or of a recorded round")
        .flag("--measure", &o.measure,
              "frame times, texture and resident memory and overdraw, printed as figures")
        .number("--group", &o.group, 1, 10, "N", "the board check's level group")
        .custom(
            "--layout-check", "DIR",
            [&o, mode](const std::string& dir, std::string* error) {
                if (dir.empty()) {
                    *error = "a folder";
                    return false;
                }
                mode(HeadlessMode::LayoutCheck);
                o.out = dir;
                return true;
            },
            "the layout check of every screen on phone and tablet shapes, pictures into DIR")
        .safeInset("--safe-inset", &o.inset)
        .custom(
            "--shapes", "WxH,...",
            [&o](const std::string& text, std::string* error) {
                return readShapes(text, &o.shapes, error);
            },
            "the frame shapes the layout check runs on")
        .custom(
            "--screens", "NAME,...",
            [&o](const std::string& text, std::string* error) {
                o.screens = splitAtCommas(text);
                // Catches a list of nothing but commas. The names themselves are not checked here;
                // the layout check looks each one up before it starts any run.
                if (o.screens.empty()) {
                    *error = "screen names separated by commas";
                    return false;
                }
                return true;
            },
            "the screens the layout check shows (every one by default)");
    // Returning by value is fine for the handlers: they hold copies of the local `mode` lambda,
    // and what that refers to belongs to the caller.
    return parser;
}

}  // namespace

bool parseHeadlessCommandLine(int argc, const char* const* argv, HeadlessOptions* options,
                              std::string* error) {
    // Everything is gathered in this local copy, so a refused line changes nothing in `options`
    // except the mode.
    HeadlessOptions o;
    // Set before parsing so that --resources can overwrite it.
    o.resources = ZORBLIX_RES_DIR;
    int modeWords = 0;
    OptionParser parser = makeParser(o, &modeWords);
    // The mode meant, for the usage, even when its own value is missing or wrong.
    for (int i = 1; i < argc; ++i) {
        for (const ModeRow& row : modeTable()) {
            // The game's word is "", and without the first test an empty argument would match it.
            // If the line names several modes, the last one stays for the usage.
            if (*row.word && row.word == std::string(argv[i])) {
                options->mode = row.mode;
            }
        }
    }
    const bool parsed = parser.parse(argc, argv, 1, error);
    if (!parsed) {
        return false;
    }
    if (modeWords > 1) {
        *error = "one mode at a time:";
        for (const ModeRow& row : modeTable()) {
            *error += *row.word ? std::string(" ") + row.word : "";
        }
        return false;
    }
    // With no mode word `o.mode` is still Game, so the game's own row decides which options are
    // allowed.
    const ModeRow& row = rowOf(o.mode);
    const std::string modeName = *row.word ? row.word : "the game";
    for (const std::string& given : parser.given()) {
        // The list of what was given includes the mode word, which is not among its row's options
        // and would otherwise be refused.
        if (given == row.word) {
            continue;
        }
        bool taken = false;
        for (const char* name : row.options) {
            taken = taken || given == name;
        }
        // For example, "--sample --taps 30:1" parses well but ends here with "--taps does not
        // apply to --sample".
        if (!taken) {
            *error = given + " does not apply to " + modeName;
            return false;
        }
    }
    // "--levels 4-9" is refused here, while "1-9" passes because it sets the same fields as "9".
    if (o.mode == HeadlessMode::Autoplay && o.firstLevel != 1) {
        *error = "--levels of --autoplay is a count N: it plays from level 1";
        return false;
    }
    if (o.mode == HeadlessMode::Balance && o.out.empty()) {
        o.out = "balance";
    }
    // Modes that do not count frames have 0 in their row, so the field stays 0 for them.
    if (o.frames == 0) {
        o.frames = row.defaultFrames;
    }
    if (o.mode == HeadlessMode::Screen && o.out.empty()) {
        // "--screen NAME" without --out thus writes screen-NAME.png, a relative path.
        o.out = "screen-" + o.screen + ".png";
    }
    // Without a GPU the autoplay takes screenshots only when asked where to put them.
    if (o.mode == HeadlessMode::Autoplay && o.out.empty() && !o.null) {
        o.out = "autoplay";
    }
    *options = o;
    return true;
}

std::string headlessUsage(const char* program) {
    HeadlessOptions o;
    int modeWords = 0;
    // Nothing is parsed with this parser; it is built for its spellings and help lines, so the
    // usage follows the same declarations as the parsing, and `o` only gives the handlers
    // something to refer to.
    const OptionParser parser = makeParser(o, &modeWords);
    std::string usage;
    for (const ModeRow& row : modeTable()) {
        // The seven spaces are as wide as "usage: ", which lines up the program name on every row.
        usage += std::string(usage.empty() ? "usage: " : "       ") + program;
        if (*row.word) {
            usage += " " + parser.spelling(row.word);
        }
        for (const char* option : row.options) {
            usage += " [" + parser.spelling(option) + "]";
        }
        usage += "\n";
    }
    return usage + parser.helpLines();
}
