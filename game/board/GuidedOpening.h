#pragma once

#include <array>

class RoundRules;
class TouchListener;

// The guided opening of level 1: two prepared moves, both from lane 1, the first to lane 2 and
// the second to lane 0, each shown by a pointer, with the greyed candies brought back to their
// colours as the moves are made. It keeps no state of its own: the board's `tutorial` flag and
// its `scoreEvents` say where the opening stands, so a round can be inspected at any step.
class GuidedOpening {
public:
    GuidedOpening(RoundRules& round, TouchListener* listener);

    // During the opening only lane 1's front can be selected.
    static bool canSelect(int lane) { return lane == 1; }
    // The one lane a selected candy may be moved to: lane 2 before the first line
    // (`scoreEvents` 0), lane 0 before the second; none after.
    static bool acceptsTarget(int scoreEvents, int lane);
    // The two cells pointer `n` (1 or 2) shows in turn: the candy to take and where it goes.
    static std::array<int, 2> tipCells(int n);

    // A guided move has just removed its line (so `scoreEvents` is 1 or 2). After the first,
    // the second pointer and the candies of the second move come up; after the second the
    // opening ends: with the advance pointer when `advanceTipPending`, else the round starts.
    void lineRemoved(bool advanceTipPending);

private:
    RoundRules& round_;
    TouchListener* listener_;
};
