/*
 * Turns the stars of a won round into coins and adds them to the balance, capped by the room left.
 */
#include "game/state/CoinReward.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/board/Levels.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_ini.h"

CoinReward CoinReward::fromIni() {
    CoinReward reward;
    reward.perStar = std::max(0, qv_iniInt(QV_GBK("Over每星金币")));
    reward.firstWin = std::max(0, qv_iniInt(QV_GBK("Over首胜金币")));
    return reward;
}

int CoinReward::forWin(int stars, bool first) const {
    // Summed in 64 bits so large INI values cannot overflow before the cap; 10 per star, 3 stars
    // and a first-win bonus of 50 give 80.
    const std::int64_t coins =
        static_cast<std::int64_t>(perStar) * std::max(0, stars) + (first ? firstWin : 0);
    return static_cast<int>(std::min<std::int64_t>(coins, std::numeric_limits<int>::max()));
}

int awardWinCoins(PageData& state, int stars) {
    const int level = state.curLevel;
    const bool first = levels::isLevel(level) && state.levelStars[level - 1] == 0;
    const int reward = CoinReward::fromIni().forWin(stars, first);
    // With 5 coins of room, a reward of 30 adds and returns 5.
    const int room = std::max(0, SaveRecord::kMaxBalance - std::max(0, state.coins));
    const int added = std::max(0, std::min(reward, room));
    state.coins += added;
    return added;
}
