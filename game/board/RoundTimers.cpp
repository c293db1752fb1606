#include "game/board/RoundTimers.h"

#include <utility>

void RoundTimers::after(float seconds, Step step) {
    waiting_.push_back(Waiting{seconds, 0.0, std::move(step)});
}

void RoundTimers::update(float dt) {
    // Frame times of 1/60 s add up to a delay of whole frames only within rounding.
    constexpr double kEpsilon = 1e-6;
    std::vector<Step> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        it->elapsed += dt;
        if (it->elapsed + kEpsilon >= it->delay) {
            due.push_back(std::move(it->step));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    // Taken out first: a due step may ask for new ones.
    for (Step& step : due) {
        step();
    }
}
