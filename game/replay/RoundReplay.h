#pragma once

#include <string>

#include "game/replay/RoundRecord.h"
#include "game/replay/RoundTrace.h"
#include "game/replay/RoundWatcher.h"

namespace engine {
class GLView;
}  // namespace engine

class PageData;

// Plays a recorded round back as its player played it: the player state and the seed from the
// record, and each touch sent through the GL view, in frame pixels, just before the frame it
// came in. The host builds the round screen after prepare() and, before each frame, calls
// sendTouches(); the trace then holds how the replayed round went.
class RoundReplay : public RoundWatcher {
public:
    explicit RoundReplay(RoundRecord record);
    ~RoundReplay() override;
    RoundReplay(const RoundReplay&) = delete;
    RoundReplay& operator=(const RoundReplay&) = delete;

    // Writes the round's starting values into the player state and sets this as the watcher.
    void prepare(PageData& state);
    // Sends the touches of the frame about to be drawn. Returns false, with error() saying
    // which, when a touch's frame has already gone by.
    bool sendTouches(engine::GLView* view);
    // Every touch has been sent.
    bool touchesDone() const { return next_ >= record_.touches.size(); }

    const RoundRecord& record() const { return record_; }
    const RoundTrace& trace() const { return trace_; }
    const std::string& error() const { return error_; }

    void roundBuilding(PageGame& page, const RoundSetup& setup) override;
    void roundFrame(PageGame& page) override;

private:
    RoundRecord record_;
    RoundTrace trace_;
    size_t next_ = 0;  // the first touch not yet sent
    std::string error_;
};
