/*
 * Gives a recording and a replay the same frame numbers and board hashes, so the two can be
 * compared. Numbers are differences from the director's total at the followed page's first frame,
 * which afterFrame() stores and nextFrame() reads.
 */
#include "game/replay/RoundTrace.h"

#include "engine/director/Director.h"
#include "game/replay/BoardHash.h"
#include "game/round/GameBgLayer.h"
#include "game/round/PageGame.h"
#include "qvos/core/qv_rand.h"

void RoundTrace::startRound(std::uint32_t seed) {
    qv_randSeed(seed);
    RoundRules::resetSharedShieldFrames();
    GameBgLayer::resetSharedSceneryCounters();
}

void RoundTrace::afterFrame(PageGame& page) {
    if (&page != page_) {
        return;
    }
    const unsigned long long now = engine::Director::getInstance().getTotalFrames();
    if (!started_) {
        started_ = true;
        // With 500 stored here, total 500 is frame 1 and total 501 is frame 2.
        base_ = now;
    }
    if (ended_) {
        return;
    }
    const int frame = static_cast<int>(now - base_) + 1;
    const CandyBoard& board = page.board();
    // Tested before the end, so an advance made in the round's last frame still gets its hash.
    if (board.advances != advances_) {
        advances_ = board.advances;
        end_.advances.push_back({frame, boardHash(board)});
    }
    if (page.round().hasEnded()) {
        ended_ = true;
        const RoundResult& result = page.round().result();
        end_.frame = frame;
        end_.won = result.win;
        end_.score = result.score;
        end_.scoreEvents = board.scoreEvents;
        end_.stars = result.stars;
        end_.endReason = result.endReason;
    }
}

int RoundTrace::nextFrame() const {
    if (!started_) {
        return 0;
    }
    return static_cast<int>(engine::Director::getInstance().getTotalFrames() - base_) + 1;
}
