#pragma once

class PageData;

// The coins a won round earns: a number of coins per star, and a bonus the first time a level
// is won, both read from the game's INI file ("Over每星金币" and "Over首胜金币"). The balance
// never leaves the save record's range (0..SaveRecord::kMaxBalance, which a load clamps to): at
// its top the reward is what still fits.
struct CoinReward {
    int perStar = 0;
    int firstWin = 0;

    // The two values from the INI file; a negative value counts as 0.
    static CoinReward fromIni();
    // The coins for a win with `stars` stars; `firstWin` when the level had not been won before.
    int forWin(int stars, bool firstWin) const;
};

// Adds the reward for winning the current level with `stars` stars to the player's coins and
// returns what was added. Call it just before recordLevelWin: a level without stars has not
// been won before. Does not save; the result screen saves with the round's result.
int awardWinCoins(PageData& state, int stars);
