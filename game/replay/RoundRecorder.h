#pragma once

#include <cstdint>
#include <string>

#include "game/replay/RoundRecord.h"
#include "game/replay/RoundTrace.h"
#include "game/replay/RoundWatcher.h"

namespace engine {
class EventListenerTouchOneByOne;
}  // namespace engine

// Records the rounds a player plays into round files (RoundRecord): each round gets a fresh
// seed when it is built, every touch the GL view delivers while it runs is noted with its
// frame and design point, and when the round ends the file is written with how it ended. The
// first round goes to `path`, later ones to the same name with "-2", "-3", ... before the
// extension. Set it as the RoundWatcher before the rounds start; the host must run frames at
// a fixed 1/60 s, as a replay does.
class RoundRecorder : public RoundWatcher {
public:
    // `seed` 0: each round is seeded from the clock; otherwise the first round gets `seed`,
    // the next seed + 1, and so on.
    explicit RoundRecorder(std::string path, std::uint32_t seed = 0);
    ~RoundRecorder() override;
    RoundRecorder(const RoundRecorder&) = delete;
    RoundRecorder& operator=(const RoundRecorder&) = delete;

    void roundBuilding(PageGame& page, const RoundSetup& setup) override;
    void roundFrame(PageGame& page) override;

    // Files written so far, and the last one's name.
    int written() const { return written_; }
    const std::string& lastFile() const { return lastFile_; }
    // Empty, or why the last file could not be written.
    const std::string& error() const { return error_; }

private:
    void listen();
    void stopListening();
    void note(RoundRecord::Phase phase, float x, float y);
    std::string pathFor(int round) const;

    std::string path_;
    std::uint32_t nextSeed_;
    bool recording_ = false;
    RoundRecord record_;
    RoundTrace trace_;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    int written_ = 0;
    std::string lastFile_;
    std::string error_;
};
