// The round's start, its frames, the round clock with the shield and the clock stop, the end of
// the round, and the board's reports passed on. Scoring, the goal and the goal bonus are in
// RoundRulesGoal.cpp.

#include "game/board/RoundRules.h"

#include <algorithm>

#include "qvos/core/qv_rand.h"

namespace {

constexpr float kCountdownStepSeconds = 0.8f;
// Each countdown picture drops, squashes and fades out in 0.7 s before its step runs.
constexpr float kCountdownPictureSeconds = 0.7f;
constexpr int kCountdownSteps = 4;
constexpr float kClockStopSeconds = 5.f;
constexpr float kShieldSeconds = 3.f;
// The shield's chance is drawn every this many clock frames inside a window.
constexpr int kShieldDrawFrames = 60;
constexpr float kResultDelaySeconds = 2.3f;

int& sharedShieldFrames() {
    static int frames = 0;
    return frames;
}

}  // namespace

RoundRules::RoundRules(const RoundSetup& setup, RoundListener* listener)
    : setup_(setup), listener_(listener ? listener : &silent_), board_(setup, this) {
    initProgress();
}

// [SECTION] Start

void RoundRules::initProgress() {
    timeLeft = board_.roundTime();
    fullTime = static_cast<int>(timeLeft);
}

void RoundRules::beginUpdate() {
    if (countdownStarted_) {
        return;
    }
    countdownStarted_ = true;
    board_.halted = true;
    board_.advanceTicks = 4;
    listener_->playSound(RoundSound::kCountdownTick);
    listener_->countdownStarted();
    for (int i = 0; i < kCountdownSteps; ++i) {
        timers_.after(static_cast<float>(i) * kCountdownStepSeconds + kCountdownPictureSeconds,
                      [this, i] { countdownStep(i); });
    }
}

void RoundRules::countdownStep(int i) {
    if (i < 2) {
        listener_->playSound(RoundSound::kCountdownTick);
        return;
    }
    if (i == 2) {
        listener_->playSound(RoundSound::kCountdownGo);
        return;
    }
    board_.halted = false;
    if (board_.tutorial) {
        listener_->createTip(1);
    } else {
        beginOtherUpdate();
    }
}

void RoundRules::beginOtherUpdate() {
    clockScheduled_ = true;
    board_.beginOtherUpdate();
}

// [SECTION] Frames

void RoundRules::update(float dt) {
    // The delayed steps first, as the engine runs its actions before the screen's updates: a
    // step asked for by the clock or the board starts counting in the next frame.
    timers_.update(dt);
    if (clockScheduled_) {
        roundClock(dt);
    }
    board_.update(dt);
}

void RoundRules::roundClock(float dt) {
    if (board_.halted) {
        clockScheduled_ = false;
        return;
    }
    timeLeft -= dt;
    const float percent = timeLeft / static_cast<float>(std::max(fullTime, 1)) * 100.f;
    listener_->timeBarChanged(std::clamp(percent, 0.f, 100.f));
    if (timeLeft <= 0.f) {
        endReason_ = 1;
        createWinScene(false);
    }
    shieldCheck();
}

bool RoundRules::candyShieldTime() const {
    const float t = timeLeft;
    if (board_.level() <= 50) {
        return t >= 40.f && t <= 50.f;
    }
    return (t >= 80.f && t <= 90.f) || (t >= 35.f && t <= 45.f);
}

void RoundRules::resetSharedShieldFrames() {
    sharedShieldFrames() = 0;
}

void RoundRules::shieldCheck() {
    if (!candyShieldTime() || board_.shieldVisible || board_.shieldCharges <= 0) {
        return;
    }
    int& frames = sharedShieldFrames();
    if (++frames < kShieldDrawFrames) {
        return;
    }
    frames = 0;
    if ((qv_rand() & 7u) != 2u) {
        return;
    }
    board_.setCandyShieldVisible(true);
    --board_.shieldCharges;
    timers_.after(kShieldSeconds, [this] { board_.setCandyShieldVisible(false); });
}

void RoundRules::clockStop() {
    clockScheduled_ = false;
    const int stop = ++clockStops_;
    listener_->playLoopedSound(RoundSound::kClockStopped, stop);
    listener_->clockStopStarted(stop);
    // Each stop restarts the clock at its own time, even while a later stop still runs.
    timers_.after(kClockStopSeconds, [this, stop] {
        listener_->clockStopEnded(stop);
        listener_->stopLoopedSound(stop);
        clockScheduled_ = true;
    });
}

// [SECTION] End

void RoundRules::boardFull(bool win) {
    if (ended_) {
        return;
    }
    endReason_ = 0;
    // The board reports a win whenever it was halted; only the goal bonus makes it one. A
    // board pressed full in the countdown is a loss like any other before the goal.
    createWinScene(win && goalReached_);
}

void RoundRules::createWinScene(bool win) {
    // Only the first end counts: a late bonus advance or button press must not end the round
    // twice, overwrite its result or hand over to a second result screen.
    if (ended_) {
        return;
    }
    ended_ = true;
    board_.halted = true;
    result_.win = win;
    result_.stars = win ? RoundResult::starsFor(setup_.level, setup_.continueTime, timeLeft) : 0;
    result_.score = board_.score;
    result_.endReason = endReason_;
    listener_->roundEnded(result_);
    listener_->gameOverAction(win ? RoundBanner::kWin : RoundBanner::kLoss);
    timers_.after(kResultDelaySeconds, [this] {
        left_ = true;
        listener_->showRoundResult();
    });
}

// [SECTION] Board reports passed on

void RoundRules::candyCreated(const Candy& candy, bool popIn) {
    listener_->candyCreated(candy, popIn);
}
void RoundRules::candyMoved(const Candy& candy, int fromTag, float seconds) {
    listener_->candyMoved(candy, fromTag, seconds);
}
void RoundRules::candyRemoved(const Candy& candy) {
    listener_->candyRemoved(candy);
}
void RoundRules::flyParticle(int tag) {
    listener_->flyParticle(tag);
}
void RoundRules::candyAction(const Candy& candy) {
    listener_->candyAction(candy);
}
void RoundRules::playSound(RoundSound sound) {
    listener_->playSound(sound);
}
void RoundRules::showParticle(RoundParticle particle, int tag) {
    listener_->showParticle(particle, tag);
}
void RoundRules::checkSevenLine() {
    listener_->checkSevenLine();
}
void RoundRules::createEffectSprite(int tag, int lane, bool across) {
    listener_->createEffectSprite(tag, lane, across);
}
void RoundRules::showBombParticle(int tag) {
    listener_->showBombParticle(tag);
}
void RoundRules::shieldChanged(bool visible) {
    listener_->shieldChanged(visible);
}
