// Scoring, the goal and its celebration, and the goal bonus that ends a won round.

#include "game/board/RoundRules.h"

#include <algorithm>
#include <string>

#include "qvos/core/qv_rand.h"

using board_cell::kLanes;

namespace {

// Events 1 to 12 gain 11 points each; the 13th finds 12 already counted and gains 22.
constexpr int kEventsPerValue = 12;  // every 12 events a line is worth 11 points more
constexpr int kEventValue = 11;
constexpr int kLabelSteps = 6;
constexpr float kLabelStepSeconds = 0.1f;
// The goal picture grows in 0.8 s, then its banner plays for 2.2 s before the bonus.
constexpr float kGoalPictureSeconds = 0.8f;
constexpr float kBannerSeconds = 2.2f;
constexpr int kBonusSteps = 5;
// A step fires after 0.5 s and advances 1 s later, so it is done at 1.5 s, before the next one
// starts at 2 s. Keep that sum below the step spacing.
constexpr float kBonusStepSeconds = 2.f;
constexpr float kBonusFireSeconds = 0.5f;
constexpr float kBonusAdvanceSeconds = 1.f;

// The extra points of a fired prop: 18, 21, .. 33 for kinds 24..29; none for the clock stop.
int propBonus(int kind) {
    if (kind < candy_kind::kFirstProp || kind > candy_kind::kFirstProp + 5) {
        return 0;
    }
    // Kind 26, two above the first prop, gives (0.4 + 1.2) * 15 = 24.
    return static_cast<int>((static_cast<float>(kind - candy_kind::kFirstProp) * 0.2f + 1.2f) *
                            15.f);
}

}  // namespace

// [SECTION] Score

void RoundRules::addScore(int kind) {
    int gain = kEventValue * (1 + board_.scoreEvents / kEventsPerValue);
    board_.scoreEvents += 1;
    gain += propBonus(kind);
    const int oldScore = board_.score;
    board_.score += gain;
    const int newScore = board_.score;

    // The max keeps a goal of 0 from dividing by zero, and the clamp holds the bar at full once
    // the score passes the goal.
    const float percent =
        static_cast<float>(newScore) / static_cast<float>(std::max(board_.goalScore, 1)) * 100.f;
    listener_->scoreBarChanged(std::clamp(percent, 0.f, 100.f));
    listener_->showFlowWord("+" + std::to_string(gain));

    // The label counts up in six texts over half a second. A gain of 11 has step 2: five steps
    // reach only +10, and the sixth, capped at the new score, lands on +11.
    const int step = static_cast<int>(gain / 5.0);
    for (int i = 0; i < kLabelSteps; ++i) {
        const std::string text = std::to_string(std::min(oldScore + (i + 1) * step, newScore));
        if (i == 0) {
            listener_->scoreLabelChanged(text);
        } else {
            timers_.after(static_cast<float>(i) * kLabelStepSeconds,
                          [this, text] { listener_->scoreLabelChanged(text); });
        }
    }

    // goalReached halts the board, so points scored in the bonus do not start the celebration
    // again while it stays halted.
    if (newScore >= board_.goalScore && !board_.halted) {
        goalReached();
    }
}

bool RoundRules::fireMovedProp(int lane) {
    const Candy* prop = board_.frontCandy(lane);
    if (!prop || !candy_kind::isProp(prop->kind)) {
        return false;
    }
    // Copied first, so that the candy is not read through the pointer after the board has changed.
    // Scoring precedes the effect, so a prop that reaches the goal halts the board before
    // dealWithProp runs.
    const int kind = prop->kind;
    const int tag = prop->tag;
    addScore(kind);
    board_.dealWithProp(tag, kind, lane);
    return true;
}

// [SECTION] Goal

void RoundRules::goalReached() {
    listener_->playSound(RoundSound::kGoalReached);
    listener_->goalReached();
    goalReached_ = true;
    board_.halted = true;
    listener_->lightAction();
    timers_.after(kGoalPictureSeconds, [this] {
        // The round can end during the delay, and this check then drops the rest of the chain.
        if (ended_) {
            return;
        }
        listener_->gameOverAction(RoundBanner::kGoal);
        timers_.after(kBannerSeconds, [this] {
            if (ended_) {
                return;
            }
            winAction(2);
            winAction(3);
        });
    });
}

void RoundRules::winAction(int step) {
    if (step == 2) {
        listener_->celebrationJumpers();
        return;
    }
    if (step != 3) {
        return;
    }
    if (board_.shieldVisible) {
        board_.setCandyShieldVisible(false);
    }
    // The first step runs at once, the others start at 2, 4, 6 and 8 s.
    bonusStep(0);
    for (int i = 1; i < kBonusSteps; ++i) {
        timers_.after(static_cast<float>(i) * kBonusStepSeconds, [this, i] { bonusStep(i); });
    }
}

// [SECTION] Goal bonus

void RoundRules::bonusStep(int i) {
    // A board that filled up during the bonus has ended the round; the rest of it is void.
    if (ended_) {
        return;
    }
    int kind = candy_kind::kFirstProp + static_cast<int>(qv_rand() % 3);
    // The last step draws again, over six kinds instead of three; the first draw has still used up
    // a random number.
    if (i == kBonusSteps - 1) {
        kind = candy_kind::kFirstProp + static_cast<int>(qv_rand() % 6);
    }
    bool anyFront = false;
    for (int lane = 0; lane < kLanes; ++lane) {
        anyFront = anyFront || board_.frontCandy(lane) != nullptr;
    }
    if (anyFront) {
        // A lane about to overflow is answered with a row clear or a cross.
        for (int lane = 0; lane < kLanes; ++lane) {
            const Candy* front = board_.frontCandy(lane);
            // Tags 25 to 27 are the nearest row's cells in lanes 0 to 2.
            if (front && front->tag == lane + 25) {
                kind = candy_kind::kFirstProp + 1 + static_cast<int>(qv_rand() & 1u);
            }
        }
    } else {
        board_.createAnotherCandy();
    }
    const int lane = board_.returnPropAndCandyNum(0);
    const Candy* front = board_.frontCandy(lane);
    if (!front) {
        return;
    }
    listener_->bonusPropShown(*front, kind);
    const int candyId = front->id;
    timers_.after(kBonusFireSeconds,
                  [this, i, candyId, lane, kind] { bonusFire(i, candyId, lane, kind); });
}

void RoundRules::bonusFire(int i, int candyId, int lane, int kind) {
    if (ended_) {
        return;
    }
    const Candy* front = board_.frontCandy(lane);
    // The advance button still works during the bonus, so the front may have changed. The tag is
    // read afresh, and if another candy is now in front nothing is fired or scored, but the step
    // still goes on to its advance.
    if (front && front->id == candyId) {
        board_.dealWithProp(front->tag, kind, lane);
        addScore(kind);
    }
    timers_.after(kBonusAdvanceSeconds, [this, i] {
        if (ended_) {
            return;
        }
        if (i == kBonusSteps - 1) {
            createWinScene(board_.halted);
        } else {
            board_.createAnotherCandy();
        }
    });
}
