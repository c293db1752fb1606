// The seven prop effects, built from the removal steps in CandyBoardRemoval.cpp, the colour the
// colour bomb takes, and the shield overlay.

#include "game/board/CandyBoard.h"

#include <optional>
#include <vector>

using board_cell::kCells;
using board_cell::laneOf;

namespace {

constexpr int kLaneClear = 24;
constexpr int kRowClear = 25;
constexpr int kCross = 26;
constexpr int kBomb = 27;
constexpr int kColourBomb = 28;
constexpr int kBoardClear = 29;
constexpr int kClockStop = 30;

// The sound a fired prop makes, if any. The clock stop's own looped sound belongs to the round
// clock, which it stops.
std::optional<RoundSound> propSound(int kind) {
    switch (kind) {
        case kLaneClear:
        case kRowClear:
        case kCross:
            return RoundSound::kLineProp;
        case kBomb:
            return RoundSound::kBombProp;
        case kColourBomb:
            return RoundSound::kColourBombProp;
        case kBoardClear:
            return RoundSound::kBoardClearProp;
        default:
            return std::nullopt;
    }
}

}  // namespace

void CandyBoard::dealWithProp(int tag, int kind, int lane) {
    const Candy* front = frontCandy(lane);
    if (!front || front->tag != tag) {
        return;
    }
    const int u = tag;
    const int a = lane;
    if (const std::optional<RoundSound> sound = propSound(kind)) {
        listener_->playSound(*sound);
    }
    switch (kind) {
        case kLaneClear:
            deleteCandy(u);
            front_[a] = 0;
            listener_->createEffectSprite(u, a, false);
            break;
        case kRowClear:
            caculateDeleteCandy(u, a, 1);
            caculateDeleteCandy(u, a, 2);
            listener_->createEffectSprite(u, a, true);
            checkHasThree();
            break;
        case kCross:
            deleteCandy(u);
            front_[a] = 0;
            caculateDeleteCandy(u, a, 1);
            listener_->createEffectSprite(u, a, true);
            listener_->createEffectSprite(u, a, false);
            checkHasThree();
            break;
        case kBomb: {
            listener_->showBombParticle(u);
            // The prop's row and the one behind it; from row 0 the one in front instead. Each
            // row clears its neighbours first (their lanes close up) and then the prop's lane.
            const int nearer = u > 3 ? u : u + 3;
            const int farther = nearer - 3;
            caculateDeleteCandy(nearer, a, 1);
            caculateDeleteCandy(nearer, a, 2);
            caculateDeleteCandy(farther, a, 1);
            caculateDeleteCandy(farther, a, 2);
            break;
        }
        case kColourBomb: {
            caculateDeleteCandy(u, a, 2);
            const int colour = getRemoveSameCandyNum();
            if (colour == 0) {
                break;
            }
            // From the near end back: a candy closing up into a cell below has been looked at
            // already in its old cell, so no candy is looked at twice.
            for (int t = kCells; t >= 1; --t) {
                const Candy* candy = candyAt(t);
                if (candy && candy->kind == colour) {
                    deleteLineCandy(t, laneOf(t), 1);
                }
            }
            checkHasThree();
            break;
        }
        case kBoardClear: {
            std::vector<int> ids;
            for (int t = 1; t <= kCells; ++t) {
                if (const Candy* candy = candyAt(t)) {
                    listener_->flyParticle(t);
                    ids.push_back(candy->id);
                }
            }
            for (int id : ids) {
                erase(id);
            }
            front_.fill(0);
            break;
        }
        case kClockStop:
            listener_->clockStop();
            caculateDeleteCandy(u, a, 2);
            break;
        default:
            break;
    }
}

int CandyBoard::getRemoveSameCandyNum() {
    const int inPlay = tempColorWithScore();
    // Each try draws first and looks at the board after, so even a board without colours
    // costs one draw and the rest of the round keeps to its seed.
    for (;;) {
        const int c = returnColorNum(0);
        bool anyColour = false;
        bool anyInPlay = false;
        bool found = false;
        int nearestColour = 0;
        for (int t = kCells; t >= 1; --t) {
            const Candy* candy = candyAt(t);
            if (!candy || !candy_kind::isColour(candy->kind)) {
                continue;
            }
            if (!anyColour) {
                nearestColour = candy->kind;
            }
            anyColour = true;
            anyInPlay = anyInPlay || candy->kind < candy_kind::kFirstColour + inPlay;
            found = found || candy->kind == c;
        }
        if (!anyColour) {
            return 0;
        }
        if (found) {
            return c;
        }
        // The draw can only land on a colour in play; a board holding none of them (set up
        // by hand) would make it draw for ever, so it takes the nearest colour instead.
        if (!anyInPlay) {
            return nearestColour;
        }
    }
}

void CandyBoard::setCandyShieldVisible(bool visible) {
    shieldVisible = visible;
    listener_->shieldChanged(visible);
}
