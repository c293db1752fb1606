#pragma once

// Test helpers for the board: a listener that writes every report as one line of text, and
// set-up and inspection of lanes by their kinds from the far end.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/board/CandyBoard.h"
#include "game/round/PageGame.h"

namespace board_test {

// Writes every report of a board listener as one line of text: "new K@T[ pop]", "move A>B S",
// "gone K@T", "fly T", "squash T", "sound NAME", "particle FILE T", "score K", "seven",
// "full win" / "full loss", "effect T L along|across", "bomb T", "shield on|off", "clockstop".
template <class Listener>
class Recorder : public Listener {
public:
    std::vector<std::string> events;

    void candyCreated(const Candy& c, bool popIn) override {
        add("new " + std::to_string(c.kind) + "@" + std::to_string(c.tag) + (popIn ? " pop" : ""));
    }
    void candyMoved(const Candy& c, int fromTag, float seconds) override {
        char text[64];
        std::snprintf(text, sizeof text, "move %d>%d %.1f", fromTag, c.tag, seconds);
        add(text);
    }
    void candyRemoved(const Candy& c) override {
        add("gone " + std::to_string(c.kind) + "@" + std::to_string(c.tag));
    }
    void flyParticle(int tag) override { add("fly " + std::to_string(tag)); }
    void candyAction(const Candy& c) override { add("squash " + std::to_string(c.tag)); }
    // Sounds and particles are written by the files the round screen plays for them.
    void playSound(RoundSound sound) override {
        add(std::string("sound ") + PageGame::soundFile(sound));
    }
    void showParticle(RoundParticle particle, int tag) override {
        add(std::string("particle ") + PageGame::particleFile(particle) + " " +
            std::to_string(tag));
    }
    void addScore(int kind) override { add("score " + std::to_string(kind)); }
    void checkSevenLine() override { add("seven"); }
    void boardFull(bool win) override { add(win ? "full win" : "full loss"); }
    void createEffectSprite(int tag, int lane, bool across) override {
        add("effect " + std::to_string(tag) + " " + std::to_string(lane) +
            (across ? " across" : " along"));
    }
    void showBombParticle(int tag) override { add("bomb " + std::to_string(tag)); }
    void shieldChanged(bool visible) override { add(visible ? "shield on" : "shield off"); }
    void clockStop() override { add("clockstop"); }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& e : events) {
            n += e.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        }
        return n;
    }
    // The recorded lines that start with `prefix`, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(e);
            }
        }
        return out;
    }

protected:
    void add(const std::string& e) { events.push_back(e); }
};

using BoardRecorder = Recorder<BoardListener>;

inline RoundSetup setupFor(int level) {
    RoundSetup setup;
    setup.level = level;
    return setup;
}

// Puts candies of `kinds` in `lane` from row 0 nearer.
inline void fillLane(CandyBoard& board, int lane, const std::vector<int>& kinds) {
    for (size_t row = 0; row < kinds.size(); ++row) {
        ASSERT_NE(board.putCandy(board_cell::tagOf(static_cast<int>(row), lane), kinds[row]), 0);
    }
}

// The kinds of `lane` from row 0 up to the last occupied row; an empty cell in between reads -1.
inline std::vector<int> laneKinds(const CandyBoard& board, int lane) {
    std::vector<int> kinds;
    int last = -1;
    for (int row = 0; row < board_cell::kRows; ++row) {
        if (board.candyAt(board_cell::tagOf(row, lane))) {
            last = row;
        }
    }
    for (int row = 0; row <= last; ++row) {
        const Candy* c = board.candyAt(board_cell::tagOf(row, lane));
        kinds.push_back(c ? c->kind : -1);
    }
    return kinds;
}

// The board invariants after a step of play: one candy per cell, every lane closed up from
// row 0, and each lane's front the candy with the highest tag in it.
inline void expectSettled(const CandyBoard& board) {
    std::vector<int> perCell(board_cell::kCells + 1, 0);
    for (const Candy& c : board.candies()) {
        ASSERT_TRUE(board_cell::isCell(c.tag)) << "candy " << c.id << " at " << c.tag;
        ++perCell[c.tag];
    }
    for (int t = 1; t <= board_cell::kCells; ++t) {
        EXPECT_LE(perCell[t], 1) << "cell " << t;
    }
    for (int lane = 0; lane < board_cell::kLanes; ++lane) {
        const std::vector<int> kinds = laneKinds(board, lane);
        for (size_t row = 0; row < kinds.size(); ++row) {
            EXPECT_NE(kinds[row], -1) << "lane " << lane << " has a gap at row " << row;
        }
        const Candy* front = board.frontCandy(lane);
        if (kinds.empty()) {
            EXPECT_EQ(front, nullptr) << "lane " << lane;
        } else {
            ASSERT_NE(front, nullptr) << "lane " << lane;
            EXPECT_EQ(front->tag, board_cell::tagOf(static_cast<int>(kinds.size()) - 1, lane));
        }
    }
}

using Kinds = std::vector<int>;

// The kinds of the three lanes, each from row 0 nearer.
struct Lanes {
    Kinds lane[3];
};

inline void fill(CandyBoard& board, const Lanes& lanes) {
    for (int l = 0; l < 3; ++l) {
        fillLane(board, l, lanes.lane[l]);
    }
}

// The lanes hold `lanes` and the board is settled.
inline void expectLanes(const CandyBoard& board, const Lanes& lanes, const std::string& label) {
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(laneKinds(board, l), lanes.lane[l]) << label << ", lane " << l;
    }
    expectSettled(board);
}

}  // namespace board_test
