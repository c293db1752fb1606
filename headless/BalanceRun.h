#pragma once

// One seed of the balance report: the whole game, started as on a device on the null
// renderer with a store of its own, played by the autoplay bot through taps from level
// `first` to level `last` in order, coins and props carried from level to level as a player's
// would be. Each level's first attempt (its round and any continue) gives one row. A level the
// bot cannot win is a lost row, and the run goes on at the next level as if it had been won,
// so that every level of the range is played.

#include <cstdint>
#include <functional>
#include <string>

struct BalanceRow {
    int level = 0;
    std::uint32_t seed = 0;
    bool won = false;
    int stars = 0;
    int score = 0;
    int goal = 0;
    float secondsToGoal = -1.f;  // round-clock seconds until the score reached the goal; -1 never
    int propsUsed = 0;           // props taken into the round
    int continues = 0;
    int coins = 0;  // the balance once the level's result is in

    static const char* csvHeader();
    std::string csv() const;
    // Reads a line written by csv(); false when it is not one.
    static bool fromCsv(const std::string& line, BalanceRow& row);
};

struct BalanceRunSettings {
    int first = 1;
    int last = 200;
    std::uint32_t seed = 1;
    std::string resources;
};

struct BalanceRunOutcome {
    bool ok = false;
    std::string failure;
    long long frames = 0;  // frames of game time played
};

// Plays the range and hands every row to `row` as soon as it is known. Call in a process of
// its own: the engine and the game's state are process-wide.
BalanceRunOutcome runBalanceSeed(const BalanceRunSettings& settings,
                                 const std::function<void(const BalanceRow&)>& row);
