#pragma once

// A round listener that writes every report as one line of text, and the frame stepping and
// scripted-board helpers of the round tests.

#include <cstdio>
#include <string>

#include "BoardRecorder.h"
#include "game/board/RoundRules.h"

namespace board_test {

constexpr float kFrame = 1.f / 60.f;

// Besides the board's lines: "countdown", "tip N", "word TEXT", "label TEXT", "loop NAME K",
// "unloop K", "stop K", "restart K", "goal", "lights", "banner NAME", "jumpers", "bonus K@T",
// "end win|loss SCORE STARS REASON" (REASON "-" when none), "result". The bars keep their
// last value instead of a line per frame. `Base` is the listener interface recorded (the
// touch rules' extends the round's).
template <class Base>
class RoundRecorderFor : public Recorder<Base> {
public:
    float timeBar = -1.f;
    float scoreBar = -1.f;

    void countdownStarted() override { this->add("countdown"); }
    void createTip(int n) override { this->add("tip " + std::to_string(n)); }
    void timeBarChanged(float percent) override { timeBar = percent; }
    void scoreBarChanged(float percent) override { scoreBar = percent; }
    void showFlowWord(const std::string& text) override { this->add("word " + text); }
    void scoreLabelChanged(const std::string& text) override { this->add("label " + text); }
    void playLoopedSound(RoundSound sound, int loop) override {
        this->add(std::string("loop ") + PageGame::soundFile(sound) + " " + std::to_string(loop));
    }
    void stopLoopedSound(int loop) override { this->add("unloop " + std::to_string(loop)); }
    void clockStopStarted(int stop) override { this->add("stop " + std::to_string(stop)); }
    void clockStopEnded(int stop) override { this->add("restart " + std::to_string(stop)); }
    void goalReached() override { this->add("goal"); }
    void lightAction() override { this->add("lights"); }
    void gameOverAction(RoundBanner banner) override {
        this->add(std::string("banner ") + PageGame::bannerPicture(banner));
    }
    void celebrationJumpers() override { this->add("jumpers"); }
    void bonusPropShown(const Candy& candy, int kind) override {
        this->add("bonus " + std::to_string(kind) + "@" + std::to_string(candy.tag));
    }
    void roundEnded(const RoundResult& r) override {
        this->add(std::string("end ") + (r.win ? "win " : "loss ") + std::to_string(r.score) + " " +
                  std::to_string(r.stars) + " " +
                  (r.endReason ? std::to_string(*r.endReason) : "-"));
    }
    void showRoundResult() override { this->add("result"); }
};

using RoundRecorder = RoundRecorderFor<RoundListener>;

inline void runFrames(RoundRules& round, int frames) {
    for (int i = 0; i < frames; ++i) {
        round.update(kFrame);
    }
}

// Frames until `done` holds, at most `limit`; returns the frames run.
template <class Done>
int runUntil(RoundRules& round, Done done, int limit) {
    int n = 0;
    while (n < limit && !done()) {
        round.update(kFrame);
        ++n;
    }
    return n;
}

}  // namespace board_test
