// The round file: what is written reads back the same, damaged files are refused with the
// line and the field that is wrong, and two ends are compared advance by advance so that the
// first frame the rounds went apart is named.
#include "game/replay/RoundRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A record with a value in each field that the text form could lose: mixed props, a seed beyond 31
// bits, and an end. The tests below compare against its exact numbers, so a change here must be
// carried into them.
RoundRecord sample() {
    RoundRecord r;
    r.setup.level = 52;
    // Written as one digit per prop in this order: 1010001.
    r.setup.propTaken = {true, false, true, false, false, false, true};
    r.setup.continueTime = 50.f;
    r.setup.carriedScore = 310;
    r.setup.advanceTipPending = false;
    r.seed = 4000000000u;  // above the 31 bits a clock seed uses
    r.width = 2340;
    r.height = 1080;
    // All four phases appear, and two touches share frame 12, which the frame order allows. The
    // coordinates include a negative one and are exact in binary, so reading them back loses
    // nothing to rounding.
    r.touches = {{12, RoundRecord::Phase::Down, 640.25f, 300.5f},
                 {12, RoundRecord::Phase::Up, 640.25f, 300.5f},
                 {40, RoundRecord::Phase::Move, -3.f, 719.75f},
                 {41, RoundRecord::Phase::Cancel, 0.f, 0.f}};
    RoundRecord::End end;
    end.frame = 3021;
    end.won = false;
    end.score = 512;
    end.scoreEvents = 31;
    end.stars = 0;
    // Stands in the file as the word "time" and not as the number.
    end.endReason = 1;
    // The small second hash checks that hashes are padded to eight hex digits: 7 is written as
    // 00000007.
    end.advances = {{270, 0x1a2b3c4du}, {540, 0x00000007u}};
    r.end = end;
    return r;
}

TEST(RoundRecordTest, WrittenFileReadsBackTheSame) {
    const RoundRecord written = sample();
    const std::string text = written.write();
    // A find from the back limited to position 0 matches only at the start, so this tests that the
    // text begins with the header.
    EXPECT_EQ(text.rfind("zorblix-round 1 level=52 props=1010001 continue=50 carried=310 tip=0 "
                         "seed=4000000000 size=2340x1080\n",
                         0),
              0u)
        << text;
    // The newline in front makes sure that the end stands on a line of its own.
    EXPECT_NE(text.find("\nend frame=3021 won=0 score=512 events=31 stars=0 reason=time "
                        "hashes=270:1a2b3c4d,540:00000007\n"),
              std::string::npos)
        << text;

    RoundRecord read;
    std::string error;
    // The comment and the blank line put in front must be skipped, and the header is still found
    // after them.
    ASSERT_TRUE(RoundRecord::read("# a comment\n\n" + text, read, &error)) << error;
    EXPECT_EQ(read.setup.level, 52);
    EXPECT_EQ(read.setup.propTaken, written.setup.propTaken);
    EXPECT_EQ(read.setup.continueTime, 50.f);
    EXPECT_EQ(read.setup.carriedScore, 310);
    EXPECT_FALSE(read.setup.advanceTipPending);
    EXPECT_EQ(read.seed, 4000000000u);
    EXPECT_EQ(read.width, 2340);
    EXPECT_EQ(read.height, 1080);
    ASSERT_EQ(read.touches.size(), 4u);
    EXPECT_EQ(read.touches[2].frame, 40);
    EXPECT_EQ(read.touches[2].phase, RoundRecord::Phase::Move);
    EXPECT_FLOAT_EQ(read.touches[2].x, -3.f);
    EXPECT_FLOAT_EQ(read.touches[2].y, 719.75f);
    EXPECT_EQ(read.touches[3].phase, RoundRecord::Phase::Cancel);
    // Stops the test before the next line dereferences an end that was not read.
    ASSERT_TRUE(read.end);
    EXPECT_EQ(RoundRecord::firstDifference(*written.end, *read.end), "");
    // Writing again gives the text without the comment added above, since a record does not keep
    // comments.
    EXPECT_EQ(read.write(), text);
}

TEST(RoundRecordTest, DamagedFilesAreRefusedWithTheirLine) {
    const std::string header =
        "zorblix-round 1 level=3 props=0000000 continue=0 carried=0 tip=1 seed=9 size=1280x720\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"# only a comment\n", "empty file"},
        {"zorblix-round 2 level=3\n", "line 1: version 2 is not one this build reads"},
        {"a round\n", "line 1: not a recorded round"},
        {"zorblix-round 1 level=0 props=0000000 continue=0 carried=0 tip=0 seed=1 size=1x1\n",
         "line 1: bad or missing level="},
        {"zorblix-round 1 level=3 props=000000 continue=0 carried=0 tip=0 seed=1 size=1x1\n",
         "line 1: bad or missing props="},
        {"zorblix-round 1 level=3 props=0000000 continue=0 carried=0 tip=0 seed=1\n",
         "line 1: bad or missing size="},
        {"zorblix-round 1 level=3 level=4 props=0000000\n", "line 1: header fields"},
        {header + "5 down 1 2\n4 up 1 2\n", "line 3: touches must come in frame order"},
        {header + "5 press 1 2\n", "line 2: a touch is"},
        {header + "5 down 1\n", "line 2: a touch is"},
        {header + "5 down 1 2 3\n", "line 2: a touch is"},
        {header + "end frame=9 won=1 score=1 events=1 stars=4 reason=- hashes=\n",
         "line 2: bad or missing stars="},
        {header + "end frame=9 won=1 score=1 events=1 stars=3 reason=- hashes=9:zz\n",
         "line 2: bad or missing hashes="},
        {header + "end frame=9 won=1 score=1 events=1 stars=3 reason=-\n7 down 1 2\n",
         "line 3: nothing may follow the end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RoundRecord r;
        std::string error;
        EXPECT_FALSE(RoundRecord::read(c.text, r, &error));
        // Only the start is compared, so a message may go on with further detail.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(RoundRecordTest, FirstDifferenceNamesTheEarliestFrameThatDiffers) {
    // Copied by value, because the record returned by sample() is gone at the end of this
    // statement and a reference into it would dangle.
    const RoundRecord::End recorded = *sample().end;
    struct Case {
        const char* name;
        std::function<void(RoundRecord::End&)> change;
        std::string expected;  // the start of the message
    };
    // When an advance moved, the earlier of the two frames is named: 500 against a recorded 540
    // names the replay's advance, 300 against a recorded 270 names the recorded one.
    const Case cases[] = {
        {"same", [](RoundRecord::End&) {}, ""},
        {"another board after the second advance",
         [](RoundRecord::End& e) { e.advances[1].hash = 8; },
         "first difference at frame 540: board after advance 2 is 00000008, recorded 00000007"},
        {"an advance that came early", [](RoundRecord::End& e) { e.advances[1].frame = 500; },
         "first difference at frame 500: replay advance 2"},
        {"an advance that came late", [](RoundRecord::End& e) { e.advances[0].frame = 300; },
         "first difference at frame 270: recorded advance 1"},
        {"an advance missing", [](RoundRecord::End& e) { e.advances.pop_back(); },
         "first difference at frame 540: recorded advance 2"},
        {"an advance too many",
         [](RoundRecord::End& e) {
             // A third advance where the record has two; its frame 810 lies before the end at
             // 3021, so it is named first.
             e.advances.push_back({810, 1});
         },
         "first difference at frame 810: replay advance 3"},
        {"another end", [](RoundRecord::End& e) { e.score = 511; },
         "first difference at frame 3021: the round ended with frame=3021 won=0 score=511"},
        {"an earlier end", [](RoundRecord::End& e) { e.frame = 3000; },
         "first difference at frame 3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no change carries over into the next.
        RoundRecord::End replayed = recorded;
        c.change(replayed);
        // The recorded end goes first; the messages call the two sides "recorded" and "replay" by
        // their position.
        const std::string difference = RoundRecord::firstDifference(recorded, replayed);
        // An empty text is found at position 0 of any message, so the prefix test below would pass
        // even with a difference; the equal case needs an exact comparison.
        if (c.expected.empty()) {
            EXPECT_EQ(difference, "");
        } else {
            EXPECT_EQ(difference.rfind(c.expected, 0), 0u) << difference;
        }
    }
}

}  // namespace
