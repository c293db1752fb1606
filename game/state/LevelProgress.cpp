/*
 * Merges a win into the save record, never lowering a stored result.
 */
#include "game/state/LevelProgress.h"

#include <algorithm>

int recordLevelWin(SaveRecord& record, int level, int stars, int score) {
    if (!levels::isLevel(level)) {
        return 0;
    }
    int newBag = 0;
    int& best = record.levelStars[level - 1];
    best = std::max(best, stars);
    // Levels count from 1, so index `level` is the next level; testing for the last level first
    // keeps that index in range.
    if (level != levels::kLevelCount && record.levelUnlocked[level] != 1) {
        if (!levels::endsBag(level)) {
            record.levelUnlocked[level] = 1;
        } else {
            newBag = level / levels::kLevelsPerBag;
        }
    }
    int& bestScore = record.bestScore[level - 1];
    bestScore = std::max(bestScore, score);
    return newBag;
}
