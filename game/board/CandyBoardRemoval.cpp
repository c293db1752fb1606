// Moves to a front, lines of three and the removal steps the props are made of. Lines are only
// ever formed along a lane: the cells t, t - 3 and t - 6.

#include "game/board/CandyBoard.h"

using board_cell::kCells;
using board_cell::laneOf;

namespace {

// The lowest tag at which a line of three can end (row 2).
constexpr int kLowestLineEnd = 7;

}  // namespace

int CandyBoard::moveFrontCandy(int fromLane, int toLane) {
    const Candy* moving = frontCandy(fromLane);
    if (!moving || toLane < 0 || toLane >= board_cell::kLanes || toLane == fromLane) {
        return 0;
    }
    const Candy* target = frontCandy(toLane);
    const int u = (target ? target->tag : toLane - 2) + 3;
    if (u > kCells) {
        return 0;
    }
    const int id = moving->id;
    const int d = moving->tag;
    relocate(id, u, 0.f);
    front_[toLane] = id;
    dealChangeFirstCandy(fromLane, d);
    return u;
}

bool CandyBoard::checkMovedCandyLine(int lane) {
    const Candy* moved = frontCandy(lane);
    if (!moved || !candy_kind::isColour(moved->kind)) {
        return false;
    }
    const int u = moved->tag;
    if (checkSameColor(u, moved->kind, 2)) {
        removeCandy(u, lane, 1);
        return true;
    }
    listener_->playSound(RoundSound::kNoLine);
    return false;
}

void CandyBoard::candyActionAll() {
    // A copy: the listener gets stable references even if it looks at the board meanwhile.
    const std::vector<Candy> all = candies_;
    for (const Candy& candy : all) {
        listener_->candyAction(candy);
    }
}

void CandyBoard::removeCandy(int tag, int lane, int mode) {
    const int atTag = mode == 1 ? front_[lane] : idAt(tag);
    removeLine(tag, lane, mode, atTag, idAt(tag - 3), idAt(tag - 6));
}

void CandyBoard::removeLine(int tag, int lane, int mode, int atTag, int oneBehind, int twoBehind) {
    listener_->playSound(RoundSound::kLineRemoved);
    listener_->showParticle(RoundParticle::kLineRemoved, tag - 3);
    listener_->addScore(0);
    erase(oneBehind);
    erase(twoBehind);
    erase(atTag);
    if (mode == 1) {
        dealChangeFirstCandy(lane, tag - 6);
    }
    listener_->flyParticle(tag);
    listener_->flyParticle(tag - 3);
    listener_->flyParticle(tag - 6);
}

void CandyBoard::deleteLineCandy(int tag, int lane, int n) {
    const int id = idAt(tag);
    if (id == 0) {
        return;
    }
    if (id == front_[lane]) {
        front_[lane] = 3 * n < tag ? idAt(tag - 3 * n) : 0;
    } else {
        reSetCandy(tag + 3, n);
    }
    if (n == 1) {
        listener_->flyParticle(tag);
        // By id: the candy that closed up into this cell stays.
        erase(id);
    }
}

void CandyBoard::reSetCandy(int tag, int n) {
    // Upward from `tag`: each candy lands in a cell below the next one looked at, so no candy
    // is moved twice.
    for (int t = tag; t <= kCells && t - 3 * n >= 1; t += 3) {
        const int id = idAt(t);
        if (id == 0) {
            break;
        }
        relocate(id, t - 3 * n, 0.1f);
    }
}

void CandyBoard::caculateDeleteCandy(int tag, int lane, int mode) {
    if (mode == 1) {
        // The two neighbours in the same row, nearer lane first.
        int first = tag + 1;
        int second = tag + 2;
        if (lane == 1) {
            first = tag - 1;
            second = tag + 1;
        } else if (lane == 2) {
            first = tag - 1;
            second = tag - 2;
        }
        deleteLineCandy(first, laneOf(first), 1);
        deleteLineCandy(second, laneOf(second), 1);
        return;
    }
    listener_->flyParticle(tag);
    erase(idAt(tag));
    front_[lane] = tag < 4 ? 0 : idAt(tag - 3);
}

void CandyBoard::deleteCandy(int tag) {
    for (int t = tag; t > 0; t -= 3) {
        listener_->flyParticle(t);
        erase(idAt(t));
    }
}

void CandyBoard::checkHasThree() {
    pendingPasses_.push_back(PendingPass{});
}

void CandyBoard::runFollowUpPass() {
    bool found = false;
    for (int t = kCells; t >= kLowestLineEnd; --t) {
        const Candy* candy = candyAt(t);
        if (!candy || !checkSameColor(t, candy->kind, 2)) {
            continue;
        }
        if (!found) {
            // However many lines one pass clears, the next advance and wobble come 5 frames
            // later, once.
            found = true;
            advanceTicks -= 5;
            wobbleTicks -= 5;
        }
        const int lane = laneOf(t);
        // The line is picked before the lane closes up: the candies that move back into its
        // cells are not part of it.
        const int atTag = candy->id;
        const int oneBehind = idAt(t - 3);
        const int twoBehind = idAt(t - 6);
        deleteLineCandy(t, lane, 3);
        removeLine(t, lane, 2, atTag, oneBehind, twoBehind);
    }
}
