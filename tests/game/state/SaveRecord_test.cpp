// The save record's byte layout and the reading of damaged records.

#include "game/state/SaveRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Little-endian reads written independently of the record's own serialisation.
std::int32_t le32(const SaveRecord::Bytes& b, int offset) {
    // Joining unsigned bytes and converting at the end keeps the sign bit out of the shifts, so
    // negative fields read back correctly: FE FF FF FF (hex) is -2.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[offset]) |
                                     static_cast<std::uint32_t>(b[offset + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[offset + 2]) << 16 |
                                     static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

void putLe32(SaveRecord::Bytes& b, int offset, std::uint32_t v) {
    // Taking the value as unsigned lets negative test values be passed by a cast and makes the
    // shifts well defined. For 0x80000000 the bytes written are 00 00 00 80.
    for (int i = 0; i < 4; ++i) {
        b[offset + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// Every field gets a value of its own, so a field written at another field's offset shows.
SaveRecord distinctRecord() {
    SaveRecord r;
    r.musicOn = 0x11;
    r.soundOn = 0x22;
    // Four different bytes, so a wrong byte order cannot read back as the same number. Many of the
    // other values lie far outside the allowed ranges, which is fine because this record is only
    // serialised and never clamped.
    r.coins = 0x01020304;
    r.diamonds = -2;
    for (int i = 0; i < 200; ++i) {
        r.levelUnlocked[i] = 1000 + i;
        r.levelStars[i] = 2000 + i;
        r.bestScore[i] = 3000000 + i;
    }
    for (int i = 0; i < 7; ++i) {
        r.dailyClaimed[i] = 4000 + i;
        r.propCount[i] = 5000 + i;
        r.propUnlockSeen[i] = -6000 - i;
    }
    r.dailyYear = 2015;
    r.dailyMonth = 12;
    r.dailyDate = 31;
    r.advanceTipPending = 0x33;
    r.dailyTipPending = 0x44;
    return r;
}

TEST(SaveRecord, FieldsSitAtTheirOffsetsLittleEndian) {
    const SaveRecord r = distinctRecord();
    const SaveRecord::Bytes b = r.toBytes();
    ASSERT_EQ(b.size(), 2512u);

    struct Case {
        const char* field;
        int offset;
        std::int32_t expected;
    };
    // The offsets follow from the sizes: 200 levels of 4 bytes take 800, so the stars start at 12
    // + 800 = 812 and the claims at 1612. The seven claims take 28 bytes, which puts the year at
    // 1640. The last entry begins at 2508 and ends the record at 2512.
    const Case words[] = {
        {"coins", 4, 0x01020304},
        {"diamonds", 8, -2},
        {"levelUnlocked[1]", 12, 1000},
        {"levelUnlocked[200]", 808, 1199},
        {"levelStars[1]", 812, 2000},
        {"levelStars[200]", 1608, 2199},
        {"dailyClaimed[0]", 1612, 4000},
        {"dailyClaimed[6]", 1636, 4006},
        {"dailyYear", 1640, 2015},
        {"dailyMonth", 1644, 12},
        {"dailyDate", 1648, 31},
        {"propCount[0]", 1652, 5000},
        {"propCount[6]", 1676, 5006},
        {"bestScore[1]", 1680, 3000000},
        {"bestScore[200]", 2476, 3000199},
        {"propUnlockSeen[0]", 2484, -6000},
        {"propUnlockSeen[6]", 2508, -6006},
    };
    for (const Case& c : words) {
        EXPECT_EQ(le32(b, c.offset), c.expected) << c.field << " at " << c.offset;
    }
    EXPECT_EQ(b[4], 0x04) << "least significant byte first";
    EXPECT_EQ(b[7], 0x01);
    // Whole arrays, entry by entry: level L at base + 4 (L - 1).
    for (int level = 1; level <= 200; ++level) {
        // Entry i holds 1000 + i and level L is entry L - 1, hence 999 + L. The other two arrays
        // follow the same pattern from 2000 and 3000000.
        EXPECT_EQ(le32(b, 12 + 4 * (level - 1)), 999 + level) << "levelUnlocked " << level;
        EXPECT_EQ(le32(b, 812 + 4 * (level - 1)), 1999 + level) << "levelStars " << level;
        EXPECT_EQ(le32(b, 1680 + 4 * (level - 1)), 2999999 + level) << "bestScore " << level;
    }

    // The one-byte fields come in two pairs, each followed by two bytes that bring the next 4-byte
    // field back to a multiple of four. Those must be written as 0, or equal records could differ
    // in their bytes.
    const struct {
        const char* field;
        int offset;
        unsigned char expected;
    } bytes[] = {{"musicOn", 0, 0x11},
                 {"soundOn", 1, 0x22},
                 {"padding", 2, 0},
                 {"padding", 3, 0},
                 {"advanceTipPending", 2480, 0x33},
                 {"dailyTipPending", 2481, 0x44},
                 {"padding", 2482, 0},
                 {"padding", 2483, 0}};
    for (const auto& c : bytes) {
        EXPECT_EQ(b[c.offset], c.expected) << c.field << " at " << c.offset;
    }
}

TEST(SaveRecord, ReadingGivesBackWhatWasWritten) {
    // Random bytes (padding cleared) read and written again come back byte for byte.
    std::mt19937 rng(7);
    SaveRecord::Bytes in{};
    for (auto& byte : in) {
        byte = static_cast<unsigned char>(rng());
    }
    for (int pad : {2, 3, 2482, 2483}) {
        // toBytes() writes zeros into these four places whatever was read, so random values left
        // here would make the comparison fail.
        in[pad] = 0;
    }
    SaveRecord r;
    // Reading applies no ranges. The random fields must come back unchanged, since correcting them
    // is the separate job of clampToRange().
    r.fromBytes(in.data());
    EXPECT_EQ(r.toBytes(), in);
    EXPECT_EQ(r.coins, le32(in, 4));
    EXPECT_EQ(r.levelStars[199], le32(in, 1608));
    EXPECT_EQ(r.propUnlockSeen[6], le32(in, 2508));
}

// Handed to clampToRange(), which needs them to judge the "seen" values: for each prop only its
// unlock level or one more is in range.
const int kUnlockLevels[7] = {4, 10, 17, 26, 36, 47, 59};

// A plausible record: what a player who got somewhere would have stored.
SaveRecord::Bytes plausibleBytes() {
    // The baseline for the range tests, so every value here must already be in range; otherwise a
    // clamp would change a field that a test did not touch. The stars run through all of 0..3, the
    // date is a real leap day, and both allowed "seen" values occur.
    SaveRecord r;
    r.musicOn = 1;
    r.soundOn = 0;
    r.coins = 350;
    r.diamonds = 12;
    for (int i = 0; i < 30; ++i) {
        r.levelUnlocked[i] = 1;
        r.levelStars[i] = i % 4;
        r.bestScore[i] = 1000 * i;
    }
    r.dailyClaimed[0] = 1;
    r.dailyClaimed[1] = 1;
    r.dailyYear = 2016;
    r.dailyMonth = 2;
    r.dailyDate = 29;
    r.propCount[2] = 3;
    r.advanceTipPending = 0;
    r.dailyTipPending = 1;
    for (int i = 0; i < 7; ++i) {
        r.propUnlockSeen[i] = kUnlockLevels[i] + (i < 3 ? 1 : 0);
    }
    return r.toBytes();
}

TEST(SaveRecord, InRangeValuesAreKeptAsRead) {
    SaveRecord r;
    r.fromBytes(plausibleBytes().data());
    r.clampToRange(kUnlockLevels);
    EXPECT_EQ(r.toBytes(), plausibleBytes());
    // Extremes that are still in range.
    SaveRecord edge;
    edge.fromBytes(plausibleBytes().data());
    edge.coins = 0;
    edge.diamonds = 999999999;
    edge.levelStars[5] = 3;
    // Best scores have a lower bound only, so the largest int stays, while coins, diamonds and
    // prop counts stop at 999999999.
    edge.bestScore[7] = 2147483647;
    edge.dailyYear = 2000;  // a leap year by the 400 rule
    edge.dailyMonth = 2;
    edge.dailyDate = 29;
    const SaveRecord::Bytes before = edge.toBytes();
    edge.clampToRange(kUnlockLevels);
    EXPECT_EQ(edge.toBytes(), before);
}

TEST(SaveRecord, OutOfRangeValuesAreBroughtIntoRange) {
    // One damaged field for each case: where it sits, what is stored there, and what must be read
    // after clamping.
    struct Case {
        const char* name;
        int offset;
        std::uint32_t stored;  // a 4-byte field, or a 1-byte one when byteField
        bool byteField;
        std::int32_t expected;
    };
    // Two kinds of flag are treated differently. A 4-byte flag that is neither 0 nor 1 becomes 0,
    // while a one-byte switch above 1 becomes 1. A "seen" value that fits neither allowed number
    // becomes the unlock level plus one, from either side: 1000 gives 4 + 1 = 5, and 3 gives 59 +
    // 1 = 60.
    const Case cases[] = {
        {"stars above 3", 812 + 4 * 9, 7, false, 3},
        {"stars negative", 812 + 4 * 9, static_cast<std::uint32_t>(-1), false, 0},
        {"stars huge", 1608, 0x7fffffffu, false, 3},
        {"unlock flag 2", 12 + 4 * 40, 2, false, 0},
        {"unlock flag negative", 12 + 4 * 10, static_cast<std::uint32_t>(-1), false, 0},
        {"level 1 locked", 12, 0, false, 1},
        {"claimed flag 5", 1612 + 4 * 3, 5, false, 0},
        {"coins negative", 4, static_cast<std::uint32_t>(-50), false, 0},
        {"coins at int max", 4, 0x7fffffffu, false, 999999999},
        {"diamonds at int min", 8, 0x80000000u, false, 0},
        {"prop count negative", 1652 + 4 * 4, static_cast<std::uint32_t>(-3), false, 0},
        {"prop count huge", 1652, 0x7ffffff0u, false, 999999999},
        {"best score negative", 1680 + 4 * 2, static_cast<std::uint32_t>(-9), false, 0},
        {"unlock seen far above", 2484, 1000, false, 5},
        {"unlock seen below", 2484 + 4 * 6, 3, false, 60},
        {"music 7", 0, 7, true, 1},
        {"sound 255", 1, 255, true, 1},
        {"advance tip 2", 2480, 2, true, 1},
        {"daily tip 128", 2481, 128, true, 1},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so corrections from one case cannot hide in the next.
        SaveRecord::Bytes b = plausibleBytes();
        if (c.byteField) {
            b[c.offset] = static_cast<unsigned char>(c.stored);
        } else {
            putLe32(b, c.offset, c.stored);
        }
        SaveRecord r;
        r.fromBytes(b.data());
        r.clampToRange(kUnlockLevels);
        const SaveRecord::Bytes out = r.toBytes();
        const std::int32_t got = c.byteField ? out[c.offset] : le32(out, c.offset);
        EXPECT_EQ(got, c.expected) << c.name;
        // Nothing else moves.
        SaveRecord::Bytes rest = out;
        SaveRecord::Bytes expectedRest = plausibleBytes();
        // Blanks the damaged field on both sides, one byte or four, so that the comparison covers
        // the other fields and the padding.
        for (int i = 0; i < (c.byteField ? 1 : 4); ++i) {
            rest[c.offset + i] = 0;
            expectedRest[c.offset + i] = 0;
        }
        EXPECT_EQ(rest, expectedRest) << c.name;
    }
}

TEST(SaveRecord, ImpossibleClaimDatesReadAsNoClaim) {
    struct Case {
        int year, month, day;
        bool kept;
    };
    // A date is kept or dropped as a whole: 2015-0-10 becomes 0-0-0, not 2015 with a repaired
    // month. 1900 has no 29 February because centuries are leap years only when divisible by 400,
    // as 2000 is. All zeros is the stored form of no claim, so it counts as kept.
    const Case cases[] = {
        {2016, 2, 29, true},  {2015, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
        {2015, 4, 31, false}, {2015, 12, 31, true}, {2015, 13, 1, false}, {2015, 0, 10, false},
        {2015, 6, 0, false},  {0, 6, 10, false},    {-5, 1, 1, false},    {2015, 1, 32, false},
        {0, 0, 0, true},      {2015, 0, 0, false},  {0, 0, 5, false},     {1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SaveRecord::Bytes b = plausibleBytes();
        // Year, month and day are three neighbouring 4-byte fields at 1640, 1644 and 1648.
        putLe32(b, 1640, static_cast<std::uint32_t>(c.year));
        putLe32(b, 1644, static_cast<std::uint32_t>(c.month));
        putLe32(b, 1648, static_cast<std::uint32_t>(c.day));
        SaveRecord r;
        r.fromBytes(b.data());
        r.clampToRange(kUnlockLevels);
        const std::string name =
            std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
        if (c.kept) {
            EXPECT_EQ(r.dailyYear, c.year) << name;
            EXPECT_EQ(r.dailyMonth, c.month) << name;
            EXPECT_EQ(r.dailyDate, c.day) << name;
        } else {
            EXPECT_EQ(r.dailyYear, 0) << name;
            EXPECT_EQ(r.dailyMonth, 0) << name;
            EXPECT_EQ(r.dailyDate, 0) << name;
        }
        EXPECT_EQ(r.dailyClaimed[0], 1) << name << ": the cycle is kept";
    }
}

// Random records: whatever the bytes, every field ends in its range, and a record already in
// range is a fixed point.
TEST(SaveRecord, FuzzedRecordsAlwaysEndInRange) {
    // A fixed seed gives the same records on each run, so the round number in a failure is enough
    // to reproduce it.
    std::mt19937 rng(2512);
    for (int round = 0; round < 2000; ++round) {
        SaveRecord::Bytes b{};
        // Half of the rounds start from a plausible record with a few bytes damaged, half
        // from noise.
        if (round % 2 == 0) {
            b = plausibleBytes();
            // Between one and eight hits. They may fall on the same byte twice or on padding, so a
            // round can also leave the record as good as undamaged.
            const int hits = 1 + static_cast<int>(rng() % 8);
            for (int h = 0; h < hits; ++h) {
                b[rng() % 2512] = static_cast<unsigned char>(rng());
            }
        } else {
            for (auto& byte : b) {
                byte = static_cast<unsigned char>(rng());
            }
        }
        SaveRecord r;
        r.fromBytes(b.data());
        r.clampToRange(kUnlockLevels);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_LE(r.musicOn, 1);
        ASSERT_LE(r.soundOn, 1);
        ASSERT_LE(r.advanceTipPending, 1);
        ASSERT_LE(r.dailyTipPending, 1);
        ASSERT_GE(r.coins, 0);
        ASSERT_LE(r.coins, 999999999);
        ASSERT_GE(r.diamonds, 0);
        ASSERT_LE(r.diamonds, 999999999);
        // The first level is open whatever was stored, even when its flag was damaged.
        ASSERT_EQ(r.levelUnlocked[0], 1);
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(r.levelUnlocked[i] == 0 || r.levelUnlocked[i] == 1) << i;
            ASSERT_GE(r.levelStars[i], 0) << i;
            ASSERT_LE(r.levelStars[i], 3) << i;
            ASSERT_GE(r.bestScore[i], 0) << i;
        }
        for (int i = 0; i < 7; ++i) {
            ASSERT_TRUE(r.dailyClaimed[i] == 0 || r.dailyClaimed[i] == 1) << i;
            ASSERT_GE(r.propCount[i], 0) << i;
            ASSERT_LE(r.propCount[i], 999999999) << i;
            ASSERT_TRUE(r.propUnlockSeen[i] == kUnlockLevels[i] ||
                        r.propUnlockSeen[i] == kUnlockLevels[i] + 1)
                << i;
        }
        // Either all three parts are 0 or all three form a date. The day is checked only against
        // 31 here, as the lengths of the months are covered by the claim date test.
        if (r.dailyYear != 0 || r.dailyMonth != 0 || r.dailyDate != 0) {
            ASSERT_GE(r.dailyYear, 1);
            ASSERT_GE(r.dailyMonth, 1);
            ASSERT_LE(r.dailyMonth, 12);
            ASSERT_GE(r.dailyDate, 1);
            ASSERT_LE(r.dailyDate, 31);
        }
        const SaveRecord::Bytes once = r.toBytes();
        // Clamping a second time must change nothing. A rule that moved a value to a place which
        // another rule then corrects would show up here.
        r.clampToRange(kUnlockLevels);
        ASSERT_EQ(r.toBytes(), once) << "a clamped record is in range";
    }
}

}  // namespace
