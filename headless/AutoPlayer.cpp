#include "AutoPlayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/director/GLView.h"
#include "engine/scene/Node.h"
#include "game/board/BoardCell.h"
#include "game/board/CandyBoard.h"
#include "game/board/GuidedOpening.h"
#include "game/round/PageGame.h"
#include "qvos/ui/QvMenu.h"

using engine::Vec2;

namespace {

// Rows taken in `lane`, counted from the far end to its front candy.
int laneRows(CandyBoard& board, int lane) {
    const Candy* front = board.frontCandy(lane);
    return front ? board_cell::rowOf(front->tag) + 1 : 0;
}

bool makesPair(CandyBoard& board, std::pair<int, int> move) {
    const Candy* moving = board.frontCandy(move.first);
    const Candy* front = board.frontCandy(move.second);
    return moving && front && front->kind == moving->kind;
}

int tallestLane(CandyBoard& board) {
    int rows = 0;
    for (int lane = 0; lane < board_cell::kLanes; ++lane) {
        rows = std::max(rows, laneRows(board, lane));
    }
    return rows;
}

}  // namespace

// Its row-4 cell, which every lane's hit targets cover.
Vec2 lanePoint(PageGame* page, int lane) {
    return page->cellPos(board_cell::tagOf(4, lane));
}

void tapAt(engine::GLView* view, const Vec2& design) {
    const Vec2 pixels = view->convertDesignToPixels(design);
    const intptr_t id = 0;
    const float x = pixels.x;
    const float y = view->getFrameSize().height - pixels.y;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

Vec2 worldCentre(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Vec2{size.width / 2.f, size.height / 2.f});
}

std::pair<int, int> chooseMove(CandyBoard& board) {
    std::pair<int, int> pair{-1, -1};
    for (int from = 0; from < 3; ++from) {
        const Candy* moving = board.frontCandy(from);
        // The guided opening of level 1 takes the moves it points at, and no others.
        if (!moving || (board.tutorial && !GuidedOpening::canSelect(from))) {
            continue;
        }
        for (int to = 0; to < 3; ++to) {
            const Candy* front = to == from ? nullptr : board.frontCandy(to);
            if (!front || board.candyAt(25 + to) ||
                (board.tutorial && !GuidedOpening::acceptsTarget(board.scoreEvents, to))) {
                continue;
            }
            const Candy* behind = board.candyAt(front->tag - 3);
            if (front->kind == moving->kind && behind && behind->kind == moving->kind) {
                return {from, to};
            }
            const Candy* second = board.candyAt(moving->tag - 3);
            const bool breaksPair = second && second->kind == moving->kind;
            if (front->kind == moving->kind && !breaksPair && pair.first < 0) {
                pair = {from, to};
            }
        }
    }
    if (pair.first >= 0) {
        return pair;
    }
    // Nothing to match: even the lanes out, from the longest to the shortest.
    auto height = [&board](int lane) {
        const Candy* front = board.frontCandy(lane);
        return front ? board_cell::rowOf(front->tag) + 1 : 0;
    };
    int longest = 0, shortest = 0;
    for (int lane = 1; lane < 3; ++lane) {
        longest = height(lane) > height(longest) ? lane : longest;
        shortest = height(lane) < height(shortest) ? lane : shortest;
    }
    if (height(longest) == 0) {
        return {-1, -1};
    }
    if (height(longest) - height(shortest) >= 2) {
        return {longest, shortest};
    }
    // Even lanes: stir them, so that new fronts come up.
    const int next = (longest + 1) % 3;
    return board.candyAt(25 + next) ? std::pair<int, int>{-1, -1}
                                    : std::pair<int, int>{longest, next};
}

bool completesLine(CandyBoard& board, std::pair<int, int> move) {
    if (move.first < 0) {
        return false;
    }
    const Candy* moving = board.frontCandy(move.first);
    const Candy* front = board.frontCandy(move.second);
    const Candy* behind = front ? board.candyAt(front->tag - 3) : nullptr;
    return moving && front && behind && front->kind == moving->kind && behind->kind == moving->kind;
}

int AutoPlayer::play(engine::GLView* view, PageGame* page, int frame) {
    if (!page || page->round().hasEnded()) {
        pendingMoveTo_ = -1;
        return 0;
    }
    if (page->touchRules().advanceTipPending() && !page->board().tutorial) {
        // The pointer waits on the advance button after the guided opening.
        if (frame % everyFrames_ == 0) {
            tapAt(view, worldCentre(page->getButton(TouchRules::kAdvanceButton)));
            return 1;
        }
        return 0;
    }
    const Candy* selected = page->touchRules().selectedCandy();
    if (pendingMoveTo_ >= 0) {
        const int to = pendingMoveTo_;
        pendingMoveTo_ = -1;
        // The round refuses taps for a few frames after an advance or a move: when the
        // first tap was refused, the second would only select the wrong candy.
        if (!selected || selected->id != pendingCandyId_) {
            return 0;
        }
        tapAt(view, lanePoint(page, to));
        return 1;
    }
    if (frame % everyFrames_ != 0) {
        return 0;
    }
    if (selected) {
        // Left selected by a move whose second tap was refused: let go of it first.
        tapAt(view, lanePoint(page, board_cell::laneOf(selected->tag)));
        return 1;
    }
    CandyBoard& board = page->board();
    auto move = chooseMove(board);
    if (hurryFreeRows_ > 0 && !board.tutorial && !board.halted && !completesLine(board, move)) {
        const int tallest = tallestLane(board);
        if (tallest <= board_cell::kRows - hurryFreeRows_) {
            tapAt(view, worldCentre(page->getButton(TouchRules::kAdvanceButton)));
            return 1;
        }
        // Only pairs are worth a move then: evening or stirring the lanes costs the advance
        // pacing time (each move holds it back) and, back and forth, would hold it for ever.
        if (move.first >= 0 && !makesPair(board, move)) {
            move = {-1, -1};
        }
    }
    if (move.first >= 0) {
        tapAt(view, lanePoint(page, move.first));
        pendingMoveTo_ = move.second;
        pendingCandyId_ = board.frontCandy(move.first)->id;
        return 1;
    }
    return 0;
}
