// Set-up, candy creation, the advance and its pacing, and the board's bookkeeping. Lines and
// removal are in CandyBoardRemoval.cpp.

#include "game/board/CandyBoard.h"

#include <algorithm>
#include <iterator>

#include "game/board/Levels.h"
#include "qvos/core/qv_rand.h"

using board_cell::kCells;
using board_cell::kLanes;
using board_cell::laneOf;

namespace {

struct LevelParameters {
    int lastLevel;
    int colourCount;
    int goalScore;
    int shieldCharges;
};

constexpr LevelParameters kLevelTable[] = {
    {5, 3, 150, 1},   {20, 4, 220, 1},  {50, 5, 300, 1},  {90, 6, 400, 2},
    {130, 7, 520, 2}, {170, 8, 600, 2}, {200, 8, 700, 2},
};

// Beyond the last row of the table the last row holds.
const LevelParameters& parametersFor(int level) {
    for (const LevelParameters& row : kLevelTable) {
        if (level <= row.lastLevel) {
            return row;
        }
    }
    return kLevelTable[std::size(kLevelTable) - 1];
}

// The level-1 opening fixes the two front rows: 14 at tags 9, 11 and 12, 16 at 7, 8 and 10.
// Those three 14s are also the candies the opening leaves untinted.
bool isOpeningFourteen(int index) {
    return index == 8 || index == 10 || index == 11;
}

constexpr int kAdvanceFrames = 270;
constexpr int kWobbleFrames = 135;

}  // namespace

CandyBoard::CandyBoard(const RoundSetup& setup, BoardListener* listener)
    : setup_(setup), listener_(listener ? listener : &silent_) {
    score = setup.carriedScore;
    tutorial = setup.level == 1;
    caculateGoalScoreAndColorNum();
}

// [SECTION] Set-up

void CandyBoard::caculateGoalScoreAndColorNum() {
    const LevelParameters& row = parametersFor(setup_.level);
    colourCount = row.colourCount;
    goalScore = row.goalScore;
    shieldCharges = row.shieldCharges;
}

float CandyBoard::roundTime() const {
    if (setup_.continueTime != 0.f) {
        return setup_.continueTime;
    }
    return setup_.level <= 50 ? 90.f : 120.f;
}

int CandyBoard::levelGroup() const {
    return levels::groupOf(std::max(setup_.level, 1));
}

int CandyBoard::tempColorWithScore() const {
    int n = colourCount;
    if (n > 3) {
        n = std::min(n, std::max(score, 0) / 132 + 3);
    }
    return n;
}

int CandyBoard::returnColorNum(int avoid) {
    int c;
    do {
        const int n = tempColorWithScore();
        c = candy_kind::kFirstColour + static_cast<int>(qv_rand() % static_cast<uint32_t>(n));
    } while (avoid != 0 && c == avoid);
    return c;
}

bool CandyBoard::checkSameColor(int tag, int kind, int direction) const {
    int first = tag + 3;
    int second = tag + 6;
    if (direction == 2) {
        if (tag <= 6) {
            return false;
        }
        first = tag - 3;
        second = tag - 6;
    }
    const Candy* a = candyAt(first);
    const Candy* b = candyAt(second);
    return a && b && a->kind == kind && b->kind == kind;
}

int CandyBoard::returnPropAndCandyNum(int mode) {
    const bool anyProp =
        std::find(setup_.propTaken.begin(), setup_.propTaken.end(), true) != setup_.propTaken.end();
    // Each draw repeats until it hits something that exists; the guards keep an impossible
    // request from looping for ever.
    switch (mode) {
        case 1: {
            if (!anyProp) {
                return -1;
            }
            int i;
            do {
                i = static_cast<int>(qv_rand() % candy_kind::kPropCount);
            } while (!setup_.propTaken[i]);
            return i;
        }
        case 2:
            return anyProp ? 1 : 0;
        case 3: {
            if (candies_.empty()) {
                return 0;
            }
            int t;
            do {
                t = static_cast<int>(qv_rand() % kCells) + 1;
            } while (!candyAt(t));
            return t;
        }
        default: {
            if (std::all_of(front_.begin(), front_.end(), [](int id) { return id == 0; })) {
                return -1;
            }
            int lane;
            do {
                lane = static_cast<int>(qv_rand() % kLanes);
            } while (front_[lane] == 0);
            return lane;
        }
    }
}

int CandyBoard::testCreateProp(int n) {
    if (returnPropAndCandyNum(2) != 0 && qv_rand() % 5 == 3) {
        propPending = true;
    }
    if (propPending) {
        propPending = false;
        return static_cast<int>(qv_rand() % static_cast<uint32_t>(n));
    }
    return candy_kind::kNoProp;
}

void CandyBoard::createCandy() {
    const int propIndex = testCreateProp(12);
    for (int i = 11; i >= 0; --i) {
        // Every draw is made even when the opening or the prop then overrides the colour, so
        // the generator advances the same way on every board.
        int c = returnColorNum(0);
        if (i <= 5 && checkSameColor(i + 1, c, 1)) {
            c = returnColorNum(c);
        }
        if (i == propIndex) {
            c = candy_kind::kFirstProp + returnPropAndCandyNum(1);
        }
        if (tutorial && i > 5) {
            c = isOpeningFourteen(i) ? 14 : 16;
        }
        const int id = addCandy(i + 1, c, false, tutorial && !isOpeningFourteen(i));
        if (i >= 9) {
            front_[laneOf(i + 1)] = id;
        }
    }
}

void CandyBoard::createAnotherCandy() {
    // From the near end back, so a candy in the near row ends the round before anything moved
    // and every candy moves into a cell already vacated.
    for (int t = kCells; t >= 1; --t) {
        const int id = idAt(t);
        if (id == 0) {
            continue;
        }
        if (t >= kCells - 2) {
            const bool win = halted;
            halted = true;
            listener_->boardFull(win);
            return;
        }
        relocate(id, t + 3, 0.2f);
    }

    const int propIndex = testCreateProp(3);
    for (int lane = 2; lane >= 0; --lane) {
        int c = returnColorNum(0);
        if (checkSameColor(lane + 1, c, 1)) {
            c = returnColorNum(c);
        }
        if (lane == propIndex) {
            c = candy_kind::kFirstProp + returnPropAndCandyNum(1);
        }
        const int id = addCandy(lane + 1, c, true, false);
        if (front_[lane] == 0) {
            front_[lane] = id;
        }
    }
    ++advances;
    listener_->checkSevenLine();
}

void CandyBoard::createCandyTime(float dt) {
    (void)dt;  // the pacing counts frames, not seconds
    if (halted) {
        unschedulePacing();
        return;
    }
    if (advanceTicks + 1 > kAdvanceFrames - 1) {
        advanceTicks = 0;
        createAnotherCandy();
    } else {
        ++advanceTicks;
    }
    if (wobbleTicks + 1 > kWobbleFrames - 1) {
        wobbleTicks = -kWobbleFrames;
        const int wobbles = std::min(static_cast<int>(candies_.size()), 2);
        for (int k = 0; k < wobbles; ++k) {
            if (const Candy* candy = candyAt(returnPropAndCandyNum(3))) {
                listener_->candyAction(*candy);
            }
        }
    } else {
        ++wobbleTicks;
    }
}

void CandyBoard::dealChangeFirstCandy(int lane, int tag) {
    front_[lane] = tag < 4 ? 0 : idAt(tag - 3);
}

void CandyBoard::beginOtherUpdate() {
    advanceTicks = 0;
    wobbleTicks = 0;
    schedulePacing();
}

// [SECTION] Frames

void CandyBoard::update(float dt) {
    if (pacingScheduled_) {
        createCandyTime(dt);
    }
    // The pass waits 0.12 s of frame time as a one-shot timer of the engine would: it runs on
    // the first frame at which the time has passed.
    constexpr double kPassDelay = 0.12;
    constexpr double kEpsilon = 1e-6;
    int due = 0;
    for (PendingPass& pass : pendingPasses_) {
        pass.elapsed += dt;
        if (pass.elapsed + kEpsilon >= kPassDelay) {
            ++due;
        }
    }
    // Passes wait in the order they were asked for, so the due ones are at the front; passes
    // asked for by a listener during this frame first count time in the next frame.
    pendingPasses_.erase(pendingPasses_.begin(), pendingPasses_.begin() + due);
    for (int i = 0; i < due; ++i) {
        runFollowUpPass();
    }
}

// [SECTION] Queries and bookkeeping

const Candy* CandyBoard::candyAt(int tag) const {
    for (const Candy& candy : candies_) {
        if (candy.tag == tag) {
            return &candy;
        }
    }
    return nullptr;
}

int CandyBoard::idAt(int tag) const {
    const Candy* candy = candyAt(tag);
    return candy ? candy->id : 0;
}

const Candy* CandyBoard::findById(int id) const {
    for (const Candy& candy : candies_) {
        if (candy.id == id) {
            return &candy;
        }
    }
    return nullptr;
}

const Candy* CandyBoard::frontCandy(int lane) const {
    if (lane < 0 || lane >= kLanes || front_[lane] == 0) {
        return nullptr;
    }
    return findById(front_[lane]);
}

void CandyBoard::setFrontCandy(int lane, int candyId) {
    if (lane >= 0 && lane < kLanes) {
        front_[lane] = candyId;
    }
}

const Candy* CandyBoard::clearTint(int tag) {
    for (Candy& candy : candies_) {
        if (candy.tag == tag) {
            if (!candy.greyed) {
                return nullptr;
            }
            candy.greyed = false;
            return &candy;
        }
    }
    return nullptr;
}

int CandyBoard::putCandy(int tag, int kind) {
    if (!board_cell::isCell(tag) || candyAt(tag)) {
        return 0;
    }
    const int id = addCandy(tag, kind, false, false);
    const int lane = laneOf(tag);
    const Candy* front = frontCandy(lane);
    if (!front || front->tag < tag) {
        front_[lane] = id;
    }
    return id;
}

int CandyBoard::addCandy(int tag, int kind, bool popIn, bool greyed) {
    Candy candy;
    candy.id = nextId_++;
    candy.kind = kind;
    candy.tag = tag;
    candy.greyed = greyed;
    candies_.push_back(candy);
    listener_->candyCreated(candy, popIn);
    return candy.id;
}

void CandyBoard::relocate(int id, int toTag, float seconds) {
    auto it =
        std::find_if(candies_.begin(), candies_.end(), [id](const Candy& c) { return c.id == id; });
    if (it == candies_.end()) {
        return;
    }
    Candy candy = *it;
    const int fromTag = candy.tag;
    candy.tag = toTag;
    candies_.erase(it);
    candies_.push_back(candy);
    listener_->candyMoved(candy, fromTag, seconds);
}

void CandyBoard::erase(int id) {
    auto it =
        std::find_if(candies_.begin(), candies_.end(), [id](const Candy& c) { return c.id == id; });
    if (it == candies_.end()) {
        return;
    }
    const Candy candy = *it;
    candies_.erase(it);
    // A removed candy is nobody's front any more; rules that move the front on do so
    // themselves, this only keeps a stale reference from surviving them.
    for (int& front : front_) {
        if (front == id) {
            front = 0;
        }
    }
    listener_->candyRemoved(candy);
}
