// What a won level earns in the save record: stars and best score kept at their highest, the
// next level unlocked, or at the end of a bag the next bag named for its opening.

#include "game/state/LevelProgress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    int level;
    int stars;
    int score;
    int storedStars;    // the level's stars before the win
    int storedBest;     // the level's best score before the win
    bool nextUnlocked;  // level + 1 was unlocked before the win
    int expectStars;
    int expectBest;
    bool expectNextUnlocked;
    int expectBag;  // the bag to open, 0 for none
};

TEST(LevelProgress, RecordsAWin) {
    const Case cases[] = {
        {"first win", 1, 2, 500, 0, 0, false, 2, 500, true, 0},
        {"fewer stars and a lower score keep the best", 5, 1, 300, 3, 900, true, 3, 900, true, 0},
        {"more stars and a higher score replace them", 7, 3, 1200, 1, 400, true, 3, 1200, true, 0},
        {"a bag's last level opens the next bag", 20, 2, 800, 0, 0, false, 2, 800, false, 1},
        {"so does the ninth bag's", 180, 1, 100, 0, 0, false, 1, 100, false, 9},
        {"a bag's last level won again opens nothing", 40, 3, 100, 3, 200, true, 3, 200, true, 0},
        {"a level in the middle of a bag", 39, 1, 10, 0, 0, false, 1, 10, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord record;
        record.levelStars[c.level - 1] = c.storedStars;
        record.bestScore[c.level - 1] = c.storedBest;
        record.levelUnlocked[c.level] = c.nextUnlocked ? 1 : 0;
        EXPECT_EQ(recordLevelWin(record, c.level, c.stars, c.score), c.expectBag);
        EXPECT_EQ(record.levelStars[c.level - 1], c.expectStars);
        EXPECT_EQ(record.bestScore[c.level - 1], c.expectBest);
        EXPECT_EQ(record.levelUnlocked[c.level] == 1, c.expectNextUnlocked);
        // Nothing beyond the next level changes.
        if (c.level + 1 < SaveRecord::kLevelCount) {
            EXPECT_EQ(record.levelUnlocked[c.level + 1], 0);
        }
    }
}

TEST(LevelProgress, TheLastLevelUnlocksNothingAndOtherLevelsChangeNothing) {
    SaveRecord record;
    EXPECT_EQ(recordLevelWin(record, 200, 3, 700), 0);
    EXPECT_EQ(record.levelStars[199], 3);
    EXPECT_EQ(record.bestScore[199], 700);

    for (int level : {0, -1, 201}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const SaveRecord before = record;
        EXPECT_EQ(recordLevelWin(record, level, 3, 700), 0);
        EXPECT_EQ(record.toBytes(), before.toBytes());
    }
}

}  // namespace
