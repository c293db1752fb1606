#pragma once

#include <cstdint>

#include "game/replay/RoundRecord.h"

class PageGame;

// Follows one round as it plays, for a recording or a replay of it: numbers its frames (frame
// 1 is the first frame its rules run; every frame the director draws after that counts,
// paused or not, so touches on the pause screen keep their place), hashes the board after
// every frame that advanced it, and notes how the round ended.
class RoundTrace {
public:
    // Starts a round's randomness afresh: the generator seeded with `seed`, and the counters
    // the rounds of a process share (scenery, shield chance) back at their start, so the
    // round plays the same whatever ran before it in the process.
    static void startRound(std::uint32_t seed);

    // Follows the round screen `page` from now on (only compared, never reached through).
    void follow(const PageGame& page) { page_ = &page; }
    // Call after the rules of each frame of a round screen; frames of screens other than the
    // one followed are ignored.
    void afterFrame(PageGame& page);
    // The round's number for the frame the director draws next (touches sent now arrive in
    // it), or 0 before the round has run a frame.
    int nextFrame() const;
    bool ended() const { return ended_; }
    // How the round ended and its advances so far (complete once ended()).
    const RoundRecord::End& end() const { return end_; }

private:
    const PageGame* page_ = nullptr;
    bool started_ = false;
    unsigned long long base_ = 0;  // the director's frame count in the round's first frame
    int advances_ = 0;
    bool ended_ = false;
    RoundRecord::End end_;
};
