#pragma once

// A touch listener that writes every report as one line of text, a small perspective road to
// tap on, and a round with its touch rules put together the way the round screen does.

#include <memory>
#include <string>

#include "RoundRecorder.h"
#include "game/board/TouchRules.h"

namespace board_test {

// Besides the round's lines: "highlight L", "unhighlight L", "select T", "deselect T",
// "untint T", "untip", "arrow", "tipcleared", "pause".
class TouchRecorder : public RoundRecorderFor<TouchListener> {
public:
    void laneHighlightShown(int lane) override { add("highlight " + std::to_string(lane)); }
    void laneHighlightHidden(int lane) override { add("unhighlight " + std::to_string(lane)); }
    void candySelected(const Candy& c) override { add("select " + std::to_string(c.tag)); }
    void candyDeselected(const Candy& c) override { add("deselect " + std::to_string(c.tag)); }
    void candyTintCleared(const Candy& c) override { add("untint " + std::to_string(c.tag)); }
    void removeTip() override { add("untip"); }
    void createArrowMenuTip() override { add("arrow"); }
    void advanceTipCleared() override { add("tipcleared"); }
    void pauseRequested() override { add("pause"); }

    void clear() { events.clear(); }
};

// A road seen in perspective on the 1280 x 720 screen: lanes 120 points apart at the far end
// widening by 15 points a row, rows 60 points apart from y = 620 down, and targets of
// 150 x 130 points before their row's scale. Neighbouring targets of one row never touch.
constexpr float kRoadCentreX = 640.f;
constexpr float kTargetWidth = 150.f;
constexpr float kTargetHeight = 130.f;

inline DesignPoint roadCell(int tag) {
    const int row = board_cell::rowOf(tag);
    const int lane = board_cell::laneOf(tag);
    return DesignPoint{kRoadCentreX + static_cast<float>((lane - 1) * (120 + 15 * row)),
                       620.f - 60.f * static_cast<float>(row)};
}

inline TouchTargets roadTargets() {
    std::array<DesignPoint, board_cell::kCells> cells;
    for (int t = 1; t <= board_cell::kCells; ++t) {
        cells[t - 1] = roadCell(t);
    }
    const DesignSize size{kTargetWidth, kTargetHeight};
    return TouchTargets(cells, {size, size, size}, kRoadCentreX);
}

// One round with its touch rules on the test road, both reporting to one recorder.
struct TouchRound {
    TouchRecorder recorder;
    RoundRules round;
    TouchRules touch;

    explicit TouchRound(const RoundSetup& setup)
        : round(setup, &recorder),
          touch(round, roadTargets(), &recorder, setup.advanceTipPending) {}

    CandyBoard& board() { return round.board(); }

    // A scripted board that runs: the countdown skipped, the clock and pacing on, and taps
    // taken at once.
    void startRunning() {
        round.beginOtherUpdate();
        board().advanceTicks = 100;
    }

    // Finger down and up on lane `lane`, at its row-4 target; returns whether it was taken.
    bool tap(int lane) {
        const bool taken = touch.touchBegin(roadCell(board_cell::tagOf(4, lane)));
        touch.touchEnd();
        return taken;
    }
};

}  // namespace board_test
