/*
 * Feeds a recorded round back into the game. prepare() copies the starting state and installs the
 * watcher, building the page then reseeds the generator through roundBuilding(), and sendTouches()
 * uses the trace's frame number to release the touches that are due. next_ moves forward through
 * the record and is not reset, so one object plays its touches once.
 */
#include "game/replay/RoundReplay.h"

#include <cstdint>

#include "engine/director/GLView.h"
#include "game/state/PageData.h"

RoundReplay::RoundReplay(RoundRecord record) : record_(std::move(record)) {}

RoundReplay::~RoundReplay() {
    if (RoundWatcher::get() == this) {
        RoundWatcher::set(nullptr);
    }
}

void RoundReplay::prepare(PageData& state) {
    const RoundSetup& setup = record_.setup;
    state.curLevel = setup.level;
    for (size_t i = 0; i < setup.propTaken.size(); ++i) {
        state.propTaken[i] = setup.propTaken[i] ? 1 : 0;
    }
    state.continueTime = setup.continueTime;
    state.lastScore = setup.carriedScore;
    state.advanceTipPending = setup.advanceTipPending ? 1 : 0;
    RoundWatcher::set(this);
}

bool RoundReplay::sendTouches(engine::GLView* view) {
    const int frame = trace_.nextFrame();
    // The round has not run a frame yet, so there is no number to match; the touches wait.
    if (frame < 1) {
        return true;
    }
    // Relies on the touches being in frame order: the loop stops at the first one of a later
    // frame.
    for (; next_ < record_.touches.size() && record_.touches[next_].frame <= frame; ++next_) {
        const RoundRecord::Touch& touch = record_.touches[next_];
        // With frame 213 coming up, an unsent touch of frame 212 can no longer arrive in its
        // place, so the replay reports failure rather than sending it late.
        if (touch.frame < frame) {
            error_ = "the touch of frame " + std::to_string(touch.frame) +
                     " came before the round ran that frame";
            return false;
        }
        const engine::Vec2 pixels = view->convertDesignToPixels(engine::Vec2{touch.x, touch.y});
        const intptr_t id = 0;
        const float x = pixels.x;
        // Flips from y up to y down: in a frame 720 high, a point 700 up is passed as 20.
        const float y = view->getFrameSize().height - pixels.y;
        switch (touch.phase) {
            case RoundRecord::Phase::Down:
                view->handleTouchesBegin(1, &id, &x, &y);
                break;
            case RoundRecord::Phase::Move:
                view->handleTouchesMove(1, &id, &x, &y);
                break;
            case RoundRecord::Phase::Up:
                view->handleTouchesEnd(1, &id, &x, &y);
                break;
            case RoundRecord::Phase::Cancel:
                view->handleTouchesCancel(1, &id, &x, &y);
                break;
        }
    }
    return true;
}

void RoundReplay::roundBuilding(PageGame& page, const RoundSetup& setup) {
    (void)setup;  // the player state was set from the record by prepare()
    trace_ = RoundTrace{};
    trace_.follow(page);
    RoundTrace::startRound(record_.seed);
}

void RoundReplay::roundFrame(PageGame& page) {
    trace_.afterFrame(page);
}
