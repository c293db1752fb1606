#pragma once

class PageGame;
struct RoundSetup;

// Something that follows every round the round screen plays, such as a recorder or a replay.
// The round screen calls it, when one is set, before it builds anything of a round (so the
// watcher may seed the generator the round draws from) and after the rules of each of its
// frames. Main thread only; the watcher must outlive every round it is set for.
class RoundWatcher {
public:
    virtual ~RoundWatcher() = default;
    // Before the round's first random draw.
    virtual void roundBuilding(const RoundSetup& setup) = 0;
    // After the rules of one of the round's frames.
    virtual void roundFrame(PageGame& page) = 0;

    // The watcher of the rounds to come, or null.
    static void set(RoundWatcher* watcher);
    static RoundWatcher* get();
};
