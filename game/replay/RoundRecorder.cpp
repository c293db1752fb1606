/*
 * Turns the round on screen into a round file. roundBuilding() starts an empty record, seeds the
 * generator and registers a touch listener; note() then adds touches under the frame number the
 * trace gives, and roundFrame() feeds the trace until it reports the end, when the listener goes
 * and the file is written. recording_ is true just between those two points.
 */
#include "game/replay/RoundRecorder.h"

#include <cstring>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "qvos/core/qv_rand.h"

namespace {

// Ahead of every listener of the scenes, and without claiming anything from them.
constexpr int kListenerPriority = -1000;

std::uint32_t clockSeed() {
    // Folds both halves of the clock's bit pattern into one number, so a change in either half
    // reaches the seed; the mask keeps the result below 2^31.
    const double now = qv_timeNowSec();
    std::uint64_t bits = 0;
    std::memcpy(&bits, &now, sizeof bits);
    return (static_cast<std::uint32_t>(bits) + static_cast<std::uint32_t>(bits >> 32)) &
           0x7FFFFFFFu;
}

}  // namespace

RoundRecorder::RoundRecorder(std::string path, std::uint32_t seed)
    : path_(std::move(path)), nextSeed_(seed) {}

RoundRecorder::~RoundRecorder() {
    // The listener's callbacks hold this object's address, so they must be gone before it is.
    stopListening();
    // Another watcher may have taken over since; it must stay set.
    if (RoundWatcher::get() == this) {
        RoundWatcher::set(nullptr);
    }
}

void RoundRecorder::roundBuilding(PageGame& page, const RoundSetup& setup) {
    record_ = RoundRecord{};
    record_.setup = setup;
    // Zero is never incremented, so a recorder built with it stays on clock seeds.
    record_.seed = nextSeed_ != 0 ? nextSeed_++ : clockSeed();
    if (engine::GLView* view = engine::Director::getInstance().getOpenGLView()) {
        record_.width = static_cast<int>(view->getFrameSize().width);
        record_.height = static_cast<int>(view->getFrameSize().height);
    }
    trace_ = RoundTrace{};
    trace_.follow(page);
    RoundTrace::startRound(record_.seed);
    recording_ = true;
    listen();
}

void RoundRecorder::roundFrame(PageGame& page) {
    if (!recording_) {
        return;
    }
    trace_.afterFrame(page);
    if (!trace_.ended()) {
        return;
    }
    // Cleared before writing, so later frames of the finished round return early and cannot write
    // it twice.
    recording_ = false;
    stopListening();
    record_.end = trace_.end();
    // written_ grows after a successful write, so a failed round's name is tried again for the
    // next one.
    const std::string file = pathFor(written_ + 1);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "# a recorded round of Zorblix: header, touches (frame phase x y), end\n"
        << record_.write();
    // Flushing brings buffered write errors out here; a failed open leaves the stream failed as
    // well, so both end in this branch.
    if (!out.flush()) {
        error_ = "cannot write " + file;
        return;
    }
    ++written_;
    lastFile_ = file;
}

void RoundRecorder::listen() {
    // Still registered when the previous round was left before its end; a second listener would
    // note each touch twice.
    if (listener_) {
        return;
    }
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    using engine::Event;
    using engine::Touch;
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        note(RoundRecord::Phase::Down, t->getLocation().x, t->getLocation().y);
        // Accepting the touch is what makes its moves and its end arrive here too.
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        note(RoundRecord::Phase::Move, t->getLocation().x, t->getLocation().y);
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        note(RoundRecord::Phase::Up, t->getLocation().x, t->getLocation().y);
    };
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        note(RoundRecord::Phase::Cancel, t->getLocation().x, t->getLocation().y);
    };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_, kListenerPriority);
}

void RoundRecorder::stopListening() {
    if (!listener_) {
        return;
    }
    engine::Director::getInstance().getEventDispatcher()->removeEventListener(listener_);
    listener_ = nullptr;
}

void RoundRecorder::note(RoundRecord::Phase phase, float x, float y) {
    const int frame = trace_.nextFrame();
    // Before its first frame the round has not been seen; nothing of it can be touched yet.
    if (!recording_ || frame < 1) {
        return;
    }
    record_.touches.push_back({frame, phase, x, y});
}

std::string RoundRecorder::pathFor(int round) const {
    if (round == 1) {
        return path_;
    }
    // The dot counts as an extension when it follows the last slash: "out/round.txt" gives
    // "out/round-2.txt" for round 2, while "runs.d/round" gives "runs.d/round-2".
    const size_t slash = path_.find_last_of('/');
    const size_t dot = path_.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? path_.substr(0, dot) : path_;
    const std::string extension = hasExtension ? path_.substr(dot) : "";
    return stem + "-" + std::to_string(round) + extension;
}
