#pragma once

// The 200 levels and how they are grouped: ten bags of twenty levels, played in order. A level's
// group (its bag counted from 1) picks its road, scenery and board settings. Free of
// dependencies, so that the rules, the save record and every screen share the one source.
namespace levels {

constexpr int kLevelCount = 200;
constexpr int kLevelsPerBag = 20;
constexpr int kBagCount = kLevelCount / kLevelsPerBag;

constexpr bool isLevel(int level) {
    return level >= 1 && level <= kLevelCount;
}
// The group 1..10 of level 1..200.
constexpr int groupOf(int level) {
    return (level - 1) / kLevelsPerBag + 1;
}
// The level ends its bag (20, 40, ... 200).
constexpr bool endsBag(int level) {
    return level % kLevelsPerBag == 0;
}

}  // namespace levels
