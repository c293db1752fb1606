#pragma once

#include <array>

#include "game/board/Levels.h"

// The part of the player state that outlives the process: settings, balances, level progress,
// owned props, daily-reward progress and first-run hints, stored as one 2512-byte record of
// little-endian fields at fixed offsets. Knows the byte layout and which values make sense;
// where and when the record is stored is PageData's business.
struct SaveRecord {
    static constexpr int kSize = 2512;
    static constexpr int kLevelCount = levels::kLevelCount;
    static constexpr int kPropCount = 7;
    static constexpr int kDailyDays = 7;
    static constexpr int kMaxStars = 3;
    // Balances and prop counts are kept at or below this, so that adding any reward or
    // purchase the game grants cannot overflow a 32-bit int.
    static constexpr int kMaxBalance = 999999999;

    using Bytes = std::array<unsigned char, kSize>;

    // [SECTION] Fields, in record order. Arrays indexed by level hold level L at index L - 1.
    unsigned char musicOn = 0;
    unsigned char soundOn = 0;
    int coins = 0;
    int diamonds = 0;
    int levelUnlocked[kLevelCount] = {};  // 1 = playable
    int levelStars[kLevelCount] = {};
    int dailyClaimed[kDailyDays] = {};  // 1 = day d of the cycle claimed
    int dailyYear = 0;                  // date of the last claim; all three 0 before the first
    int dailyMonth = 0;
    int dailyDate = 0;
    int propCount[kPropCount] = {};
    int bestScore[kLevelCount] = {};
    unsigned char advanceTipPending = 0;
    unsigned char dailyTipPending = 0;
    int propUnlockSeen[kPropCount] = {};

    // [SECTION] Stored form
    // The record's bytes; padding bytes are 0.
    Bytes toBytes() const;
    // The fields exactly as stored in `bytes` (kSize bytes), out-of-range values included.
    void fromBytes(const unsigned char* bytes);

    // Brings every field into the range the game can work with and leaves every value already
    // in range untouched; `propUnlockLevel` is the current unlock level of each prop:
    //  - musicOn, soundOn and the two tip flags: any value other than 0 reads as 1 (set);
    //  - levelUnlocked and dailyClaimed: only 1 counts as set, any other value reads as 0;
    //    level 1 is always playable;
    //  - levelStars into 0..3;
    //  - coins, diamonds and propCount into 0..kMaxBalance, bestScore to 0 or above;
    //  - a date of the last claim that is not a real calendar date reads as no claim (0, 0, 0);
    //  - propUnlockSeen other than the prop's unlock level (not shown yet) or one above it
    //    (shown) reads as shown.
    void clampToRange(const int propUnlockLevel[kPropCount]);
};
