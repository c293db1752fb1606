// The headless host's command line, read in process: a table of lines with the mode and values
// they must give, and a table of lines that must be refused with the reason named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessCommandLine.h"
#include "hosts/common/OptionParser.h"

namespace {

// Splits each test line into an argument array, passes it to parseHeadlessCommandLine and compares
// the filled options, or the error text, with a table row. Accepted lines are checked for shared
// defaults first, then for the values that belong to single modes, with one options object reused
// from parse to parse. Refused lines must return false, give a reason and still leave the intended
// mode behind for the usage text. The last tests call headlessUsage and the two number readers
// directly, without a command line.
std::vector<const char*> words(const std::string& line, std::vector<std::string>& storage) {
    storage.clear();
    // The parser gets an argv as main would, so the first entry is the program name and the
    // options start at index 1. An empty line therefore still gives one word.
    storage.push_back("zorblix_headless");
    size_t at = 0;
    while (at < line.size()) {
        // After the last space find returns npos, which min turns into the line's length. For
        // "--round 1" the ends are 7 and then 9, giving "--round" and "1"; the position becomes 10
        // and the loop stops.
        const size_t end = std::min(line.find(' ', at), line.size());
        // Repeated spaces give no empty words. Nothing is unquoted either, so a value in these
        // tables cannot contain a space.
        if (end > at) {
            storage.push_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    // The pointers are taken only once storage is complete: a later push_back could move the
    // strings and leave earlier pointers dangling. They stay valid only while the caller keeps
    // storage alive and unchanged.
    std::vector<const char*> argv;
    for (const std::string& word : storage) {
        argv.push_back(word.c_str());
    }
    return argv;
}

// The words live in a local vector that is gone on return, while the tests read the options
// afterwards. The options must hold their own copies of text such as file names, not pointers into
// argv.
bool parse(const std::string& line, HeadlessOptions* options, std::string* error) {
    std::vector<std::string> storage;
    const std::vector<const char*> argv = words(line, storage);
    return parseHeadlessCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
}

// One accepted line with the values common to the modes. A row states them all, so a default that
// changes for one mode shows up in that mode's rows.
struct GoodLine {
    const char* line;
    HeadlessMode mode;
    // Without --frames this is 120 for the game and the sample, 150 for a screen and 600 for a
    // round. The 0 of the remaining modes cannot be typed, as --frames starts at 1.
    int frames;
    int width, height;
    bool null;
    // The default depends on the mode and sometimes on its value: "--screen help" gives
    // "screen-help.png". Autoplay defaults to "autoplay", but to nothing with --null unless --out
    // names a folder.
    const char* out;
};

TEST(HeadlessCommandLine, ReadsEachModeWithItsDefaults) {
    const GoodLine cases[] = {
        {"", HeadlessMode::Game, 120, 1280, 720, false, ""},
        {"--frames 12 --size 2340x1080 --null", HeadlessMode::Game, 12, 2340, 1080, true, ""},
        {"--sample", HeadlessMode::Sample, 120, 1280, 720, false, ""},
        {"--null --sample --frames 100000000", HeadlessMode::Sample, 100000000, 1280, 720, true,
         ""},
        {"--screen help", HeadlessMode::Screen, 150, 1280, 720, false, "screen-help.png"},
        {"--size 960x540 --screen main --out m.png --frames 10", HeadlessMode::Screen, 10, 960, 540,
         false, "m.png"},
        {"--round 200", HeadlessMode::Round, 600, 1280, 720, false, ""},
        {"--round 3 --null --frames 60", HeadlessMode::Round, 60, 1280, 720, true, ""},
        {"--autoplay", HeadlessMode::Autoplay, 0, 1280, 720, false, "autoplay"},
        {"--autoplay --null", HeadlessMode::Autoplay, 0, 1280, 720, true, ""},
        {"--autoplay --null --out shots", HeadlessMode::Autoplay, 0, 1280, 720, true, "shots"},
        {"--board-check boards", HeadlessMode::BoardCheck, 0, 1280, 720, false, "boards"},
        {"--size 1x8192", HeadlessMode::Game, 120, 1, 8192, false, ""},
        {"--replay r.round --check --null", HeadlessMode::Replay, 0, 1280, 720, true, ""},
        {"--balance", HeadlessMode::Balance, 0, 1280, 720, false, "balance"},
        {"--balance --levels 1-40 --out b", HeadlessMode::Balance, 0, 1280, 720, false, "b"},
    };
    for (const GoodLine& c : cases) {
        HeadlessOptions o;
        std::string error;
        // A refused line ends the test here, because its options would say nothing useful; the
        // mismatches below are only recorded, so one run lists them together.
        ASSERT_TRUE(parse(c.line, &o, &error)) << "\"" << c.line << "\": " << error;
        EXPECT_EQ(o.mode, c.mode) << c.line;
        EXPECT_EQ(o.frames, c.frames) << c.line;
        EXPECT_EQ(o.width, c.width) << c.line;
        EXPECT_EQ(o.height, c.height) << c.line;
        EXPECT_EQ(o.null, c.null) << c.line;
        EXPECT_EQ(o.out, c.out) << c.line;
        // The resource path has no column in the table, so it only has to be non-empty. That holds
        // for --sample too, although --resources is refused there.
        EXPECT_FALSE(o.resources.empty()) << c.line;
    }
}

TEST(HeadlessCommandLine, ReadsTheModesOwnValues) {
    // This object is deliberately carried through the whole test. Each successful parse has to
    // start from the defaults, or a value or mode of an earlier line would leak into the next.
    HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(
        parse("--round 7 --taps 5:0,12:2,30:1,31:A --screenshot r.png --resources res", &o, &error))
        << error;
    EXPECT_EQ(o.level, 7);
    // Fatal, since the lines below index up to taps[3]. A tap is frame:lane, so "12:2" is lane 2
    // at frame 12, and the letter A in "31:A" becomes the kAdvanceButton value in the lane field.
    ASSERT_EQ(o.taps.size(), 4u);
    EXPECT_EQ(o.taps[1].frame, 12);
    EXPECT_EQ(o.taps[1].lane, 2);
    EXPECT_EQ(o.taps[3].frame, 31);
    EXPECT_EQ(o.taps[3].lane, ScriptedTap::kAdvanceButton);
    EXPECT_EQ(o.screenshot, "r.png");
    EXPECT_EQ(o.resources, "res");

    ASSERT_TRUE(parse("--autoplay --levels 200 --seed 2147483647", &o, &error)) << error;
    // For autoplay --levels is a plain count, and a range is refused; the balance accepts both
    // forms and stores a first and a last level.
    EXPECT_EQ(o.levels, 200);
    EXPECT_EQ(o.seed, 2147483647u);

    ASSERT_TRUE(parse("--board-check out --group 10", &o, &error)) << error;
    EXPECT_EQ(o.group, 10);

    ASSERT_TRUE(parse("--layout-check shots --safe-inset 120,0,36,48 --shapes 2340x1080,960x720 "
                      "--screens main,grid --jobs 4",
                      &o, &error))
        << error;
    EXPECT_EQ(o.mode, HeadlessMode::LayoutCheck);
    EXPECT_EQ(o.out, "shots");
    // The four numbers run left, top, right, bottom, so "120,0,36,48" puts 36 on the right and 48
    // at the bottom.
    EXPECT_EQ(o.inset.left, 120);
    EXPECT_EQ(o.inset.right, 36);
    EXPECT_EQ(o.inset.bottom, 48);
    ASSERT_EQ(o.shapes.size(), 2u);
    EXPECT_EQ(o.shapes[0].width, 2340);
    EXPECT_EQ(o.shapes[1].height, 720);
    EXPECT_EQ(o.screens, (std::vector<std::string>{"main", "grid"}));
    EXPECT_EQ(o.jobs, 4);

    ASSERT_TRUE(parse("--screen main --safe-inset 0,0,80,0", &o, &error)) << error;
    EXPECT_EQ(o.inset.right, 80);

    // A round recorded from a continued round with some of the props.
    ASSERT_TRUE(
        parse("--round 12 --record r.round --seed 9 --props 0100101 --carry 450", &o, &error))
        << error;
    EXPECT_EQ(o.record, "r.round");
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.props, "0100101");
    EXPECT_EQ(o.carried, 450);
    ASSERT_TRUE(parse("--round 12", &o, &error)) << error;
    // The line before set props to 0100101 and carried to 450 in this same object, so these checks
    // prove that both return to their defaults.
    EXPECT_EQ(o.props, "1111111");
    // -1 means that no score is carried over. It cannot be given by hand, because "--carry -1" is
    // refused.
    EXPECT_EQ(o.carried, -1);

    ASSERT_TRUE(parse("--replay rounds/a.round --check --screenshot end.png", &o, &error)) << error;
    EXPECT_EQ(o.replayFile, "rounds/a.round");
    EXPECT_TRUE(o.check);
    EXPECT_EQ(o.screenshot, "end.png");

    // The balance's levels: all by default, a range, or the first N.
    const struct {
        const char* line;
        int first, last;
    } ranges[] = {{"--balance", 1, 200},
                  {"--balance --levels 41-60", 41, 60},
                  {"--balance --levels 7-7", 7, 7},
                  {"--balance --levels 40", 1, 40}};
    // A single number N means levels 1 to N, so "40" gives 1 and 40, while one level alone has to
    // be written as a range, "7-7".
    for (const auto& r : ranges) {
        ASSERT_TRUE(parse(r.line, &o, &error)) << r.line << ": " << error;
        EXPECT_EQ(o.firstLevel, r.first) << r.line;
        EXPECT_EQ(o.lastLevel, r.last) << r.line;
    }
    ASSERT_TRUE(parse("--balance --seeds 5 --jobs 2", &o, &error)) << error;
    EXPECT_EQ(o.seeds, 5);
    EXPECT_EQ(o.jobs, 2);
}

struct BadLine {
    const char* line;
    const char* named;  // what the error must mention
};

TEST(HeadlessCommandLine, RefusesBadLinesEverywhereWithTheReason) {
    // Many rows sit just past a limit: 100000001 frames, a width of 8193, round 201, group 11, and
    // lane 3 where lanes are 0 to 2. The props rows show that the mask is exactly seven digits,
    // each 0 or 1. When a limit is raised, its row here and the matching accepted line have to
    // move together.
    const BadLine cases[] = {
        // The same bad frame count is refused by every mode that counts frames.
        {"--frames 12x", "--frames"},
        {"--sample --frames 12x", "--frames"},
        {"--screen main --frames 12x", "--frames"},
        {"--round 1 --frames 12x", "--frames"},
        {"--frames 0", "1 to 100000000"},
        {"--frames -5", "--frames"},
        {"--frames 100000001", "--frames"},
        {"--frames +5", "--frames"},
        {"--frames", "needs a value"},
        {"--size 960", "--size"},
        {"--size 0x720", "--size"},
        {"--size 960x720x3", "--size"},
        {"--size 8193x720", "--size"},
        {"--round 1 --size 640x", "--size"},
        {"--autoplay --size 640", "--size"},
        {"--screenshot", "needs a value"},
        {"--unknown", "unknown option \"--unknown\""},
        {"--round 0", "level from 1 to 200"},
        {"--round 201", "--round"},
        {"--round x", "--round"},
        {"--round 1 --taps 5:3", "--taps"},
        {"--round 1 --taps 0:1", "--taps"},
        {"--round 1 --taps 5:1,", "--taps"},
        {"--round 1 --taps 5:a", "--taps"},
        {"--round 1 --taps 5:-1", "--taps"},
        {"--autoplay --levels 0", "--levels"},
        {"--autoplay --seed x", "--seed"},
        {"--autoplay --seed -1", "--seed"},
        {"--board-check out --group 11", "--group"},
        {"--autoplay --frames 10", "--frames does not apply to --autoplay"},
        {"--board-check out --null", "--null does not apply to --board-check"},
        {"--taps 5:1", "--taps does not apply to the game"},
        {"--sample --resources res", "--resources does not apply to --sample"},
        {"--sample --autoplay", "one mode at a time"},
        {"--frames 5 --frames 6", "twice"},
        {"--layout-check out --safe-inset 1,2,3", "--safe-inset"},
        {"--layout-check out --shapes 2340x", "--shapes"},
        {"--layout-check out --shapes 32x32", "--shapes"},
        {"--layout-check out --jobs 0", "--jobs"},
        {"--layout-check out --size 960x720", "--size does not apply to --layout-check"},
        {"--round 1 --safe-inset 0,0,0,0", "--safe-inset does not apply to --round"},
        {"--round 1 --props 111111", "--props"},
        {"--round 1 --props 11111112", "--props"},
        {"--round 1 --props 1111121", "--props"},
        {"--round 1 --carry -1", "--carry"},
        {"--replay", "needs a value"},
        {"--replay r.round --size 640x360", "--size does not apply to --replay"},
        {"--replay r.round --seed 3", "--seed does not apply to --replay"},
        {"--check", "--check does not apply to the game"},
        {"--balance --levels 0-3", "--levels"},
        {"--balance --levels 5-2", "--levels"},
        {"--balance --levels 1-201", "--levels"},
        {"--balance --levels 1-", "--levels"},
        {"--balance --seeds 0", "--seeds"},
        {"--balance --jobs x", "--jobs"},
        {"--balance --null", "--null does not apply to --balance"},
        {"--autoplay --levels 3-5", "--levels of --autoplay"},
        {"--replay r.round --balance", "one mode at a time"},
    };
    for (const BadLine& c : cases) {
        HeadlessOptions o;
        // A fresh string for each row, so that a reason left by the previous line cannot satisfy
        // the search below.
        std::string error;
        EXPECT_FALSE(parse(c.line, &o, &error)) << c.line;
        // A substring match: the wording may change as long as the option or phrase in the row
        // stays in the message.
        EXPECT_NE(error.find(c.named), std::string::npos)
            << "\"" << c.line << "\" gave \"" << error << "\"";
    }
}

// So that the usage shown is the mode's (the screen mode's lists the screens).
TEST(HeadlessCommandLine, ARefusedLineStillNamesTheModeMeant) {
    const struct {
        const char* line;
        HeadlessMode mode;
    } cases[] = {
        {"--screen", HeadlessMode::Screen},
        {"--size 1x1 --round", HeadlessMode::Round},
        {"--autoplay --levels 0", HeadlessMode::Autoplay},
    };
    for (const auto& c : cases) {
        HeadlessOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.line, &o, &error)) << c.line;
        // The mode must be stored although the parse fails, and before its own value is checked:
        // "--size 1x1 --round" ends without a level and must still give Round.
        EXPECT_EQ(o.mode, c.mode) << c.line;
    }
}

TEST(HeadlessCommandLine, UsageNamesEveryModeAndOption) {
    const std::string usage = headlessUsage("zorblix_headless");
    // The placeholders are part of the search. A bare "--seed" would also be found inside
    // "--seeds", and "--screen" inside "--screens", so a missing entry could go unnoticed.
    for (const char* word :
         {"--sample", "--screen NAME", "--round LEVEL", "--autoplay", "--board-check DIR",
          "--frames N", "--size WxH", "--null", "--taps F:L,...", "--seed S", "--group N",
          "--layout-check DIR", "--safe-inset L,T,R,B", "--shapes WxH,...", "--replay FILE",
          "--check", "--balance", "--levels N|A-B", "--seeds N", "--jobs J", "--record FILE",
          "--props MASK", "--carry SCORE"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

TEST(OptionParser, ReadsWholeNumbersAndSizesStrictly) {
    struct Case {
        const char* text;
        bool number;  // a whole number from -10 to 10
        bool size;    // a frame size
    };
    // Several texts are ones strtol would take: it skips the space in " 7", accepts the plus in
    // "+7" and stops quietly at the x in "7x". "11" is well formed but out of range, and the
    // twenty nines do not fit a 64-bit long, so they must be refused rather than wrapped.
    const Case cases[] = {
        {"7", true, false},
        {"-10", true, false},
        {"11", false, false},
        {"7x", false, false},
        {"", false, false},
        {" 7", false, false},
        {"+7", false, false},
        {"0x7", false, false},
        {"640x360", false, true},
        {"640x", false, false},
        {"x360", false, false},
        {"640X360", false, false},
        {"99999999999999999999", false, false},
    };
    // Both readers see each text, so "7" must also fail as a size and "640x360" as a number.
    for (const Case& c : cases) {
        long value = 0;
        int w = 0, h = 0;
        EXPECT_EQ(parseWholeNumber(c.text, -10, 10, &value), c.number) << c.text;
        EXPECT_EQ(parseFrameSize(c.text, &w, &h), c.size) << c.text;
    }
}

}  // namespace
