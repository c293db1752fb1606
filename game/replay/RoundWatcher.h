#pragma once

class PageGame;
struct RoundSetup;

// Something that follows every round the round screen plays, such as a recorder or a replay.
// The round screen calls it, when one is set, before it builds anything of a round (so the
// watcher may seed the generator the round draws from) and after the rules of each of its
// frames. Main thread only; the watcher must outlive every round it is set for. A round
// plays the same from its seed when it is built while no other round screen runs, as the
// game's screens build it (its scenery would go on drawing from the generator).
class RoundWatcher {
public:
    virtual ~RoundWatcher() = default;
    // Before the round's first random draw; `page` is the round screen being built.
    virtual void roundBuilding(PageGame& page, const RoundSetup& setup) = 0;
    // After the rules of one frame of a round screen (also of an older one still on stage).
    virtual void roundFrame(PageGame& page) = 0;

    // The watcher of the rounds to come, or null.
    static void set(RoundWatcher* watcher);
    static RoundWatcher* get();
};
