// The picture name of every kind in each lane's perspective.

#include "game/round/CandySprite.h"

#include <gtest/gtest.h>

TEST(CandyKind, PictureNamesByLane) {
    struct Case {
        int kind, lane;
        const char* name;
    };
    // The picture number is the kind less 13, in two digits, and the side lanes add a suffix: kind
    // 22 in lane 0 gives 09 and -01, while lane 1 has none.
    const Case cases[] = {
        {14, 0, "p10-01-01.png"}, {14, 1, "p10-01.png"},    {14, 2, "p10-01-02.png"},
        {21, 1, "p10-08.png"},    {22, 0, "p10-09-01.png"}, {23, 2, "p10-10-02.png"},
        {24, 1, "p10-11.png"},    {30, 0, "p10-17-01.png"}, {30, 2, "p10-17-02.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CandySprite::getChar(c.kind, c.lane), c.name) << c.kind << " in lane " << c.lane;
    }
}
