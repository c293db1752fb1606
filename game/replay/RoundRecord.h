#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/board/RoundSetup.h"

// One recorded round as a small text file: everything the round is built from (the level, the
// player state it starts from, the generator's seed and the frame size the touches were made
// on), every touch with the frame it came in, and, once the round has ended, how it ended with
// a board hash after every advance. Lines starting with '#' are comments; blank lines are
// skipped.
//
//   zorblix-round 1 level=4 props=1000000 continue=0 carried=0 tip=0 seed=12345 size=1280x720
//   212 down 640.00 360.00
//   212 up 640.00 360.00
//   end frame=3021 won=1 score=162 events=12 stars=3 reason=- hashes=270:1a2b3c4d,540:...
//
// Frame 1 is the first frame the round screen runs; touches are in design units (y up).
struct RoundRecord {
    static constexpr int kVersion = 1;

    enum class Phase { Down, Move, Up, Cancel };
    struct Touch {
        int frame = 0;
        Phase phase = Phase::Down;
        float x = 0.f;
        float y = 0.f;
    };
    // The board after an advance: the round's frame and the hash of its cells and score.
    struct Advance {
        int frame = 0;
        std::uint32_t hash = 0;
        bool operator==(const Advance& other) const {
            return frame == other.frame && hash == other.hash;
        }
    };
    struct End {
        int frame = 0;  // the frame the round ended in
        bool won = false;
        int score = 0;
        int scoreEvents = 0;
        int stars = 0;
        std::optional<int> endReason;  // 1 time ran out, 0 board full; unset for the bonus's end
        std::vector<Advance> advances;
    };

    RoundSetup setup;
    std::uint32_t seed = 1;
    int width = 1280;
    int height = 720;
    std::vector<Touch> touches;  // in frame order
    std::optional<End> end;      // unset while the round is still being recorded

    // The file's text: the header, the touches, and the end line when there is one.
    std::string write() const;
    // Reads `text`; on failure returns false with `error` naming the line and what is wrong.
    static bool read(const std::string& text, RoundRecord& record, std::string* error);

    // The end line's values as the file writes them, without the hashes.
    static std::string describe(const End& end);
    // Where `actual` first differs from `expected`: empty when they agree, otherwise one line
    // naming the first frame that differs and the values on both sides.
    static std::string firstDifference(const End& expected, const End& actual);
};
