/*
 * Turns the saved player state into a fixed block of bytes and back, and repairs values the game
 * could not work with. One template walks the fields for both directions, with a writer or a
 * reader plugged in, so both use the same offsets. Reading checks nothing: values from storage
 * need the range step afterwards, given the current prop unlock levels. A new field needs an
 * offset, a line in the walk and, if its values are limited, a repair rule.
 */
#include "game/state/SaveRecord.h"

#include <algorithm>
#include <cstdint>

namespace {

// Byte offsets of the fields; everything between them is padding.
constexpr int kOffsetMusicOn = 0;
constexpr int kOffsetSoundOn = 1;
constexpr int kOffsetCoins = 4;
constexpr int kOffsetDiamonds = 8;
constexpr int kOffsetLevelUnlocked = 12;
constexpr int kOffsetLevelStars = 812;
constexpr int kOffsetDailyClaimed = 1612;
constexpr int kOffsetDailyYear = 1640;
constexpr int kOffsetDailyMonth = 1644;
constexpr int kOffsetDailyDate = 1648;
constexpr int kOffsetPropCount = 1652;
constexpr int kOffsetBestScore = 1680;
constexpr int kOffsetAdvanceTipPending = 2480;
constexpr int kOffsetDailyTipPending = 2481;
constexpr int kOffsetPropUnlockSeen = 2484;

// An array has to end where the next field begins, at four bytes per element: 200 levels from 12
// take 800 bytes and end at 812. Changing a count without moving the offsets behind it stops the
// build instead of letting fields overlap.
static_assert(kOffsetLevelStars == kOffsetLevelUnlocked + 4 * SaveRecord::kLevelCount);
static_assert(kOffsetDailyClaimed == kOffsetLevelStars + 4 * SaveRecord::kLevelCount);
static_assert(kOffsetDailyYear == kOffsetDailyClaimed + 4 * SaveRecord::kDailyDays);
static_assert(kOffsetPropCount == kOffsetDailyDate + 4);
static_assert(kOffsetBestScore == kOffsetPropCount + 4 * SaveRecord::kPropCount);
static_assert(kOffsetAdvanceTipPending == kOffsetBestScore + 4 * SaveRecord::kLevelCount);
static_assert(kOffsetPropUnlockSeen + 4 * SaveRecord::kPropCount == SaveRecord::kSize);

// Moves bytes between the record's fields and its stored form; `Io` decides the direction.
// Listing the fields once keeps reading and writing from disagreeing on the layout.
template <typename Record, typename Io>
void transferFields(Record& r, Io& io) {
    io.u8(kOffsetMusicOn, r.musicOn);
    io.u8(kOffsetSoundOn, r.soundOn);
    io.i32(kOffsetCoins, r.coins);
    io.i32(kOffsetDiamonds, r.diamonds);
    io.i32s(kOffsetLevelUnlocked, r.levelUnlocked);
    io.i32s(kOffsetLevelStars, r.levelStars);
    io.i32s(kOffsetDailyClaimed, r.dailyClaimed);
    io.i32(kOffsetDailyYear, r.dailyYear);
    io.i32(kOffsetDailyMonth, r.dailyMonth);
    io.i32(kOffsetDailyDate, r.dailyDate);
    io.i32s(kOffsetPropCount, r.propCount);
    io.i32s(kOffsetBestScore, r.bestScore);
    io.u8(kOffsetAdvanceTipPending, r.advanceTipPending);
    io.u8(kOffsetDailyTipPending, r.dailyTipPending);
    io.i32s(kOffsetPropUnlockSeen, r.propUnlockSeen);
}

struct Writer {
    unsigned char* out;
    void u8(int offset, unsigned char value) { out[offset] = value; }
    void i32(int offset, int value) {
        // Shifting the unsigned pattern gives the same bytes whatever the host's byte order,
        // negative values included: 1000 is stored as E8 03 00 00, -1 as four FF bytes.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            out[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
        }
    }
    template <size_t N>
    void i32s(int offset, const int (&values)[N]) {
        for (size_t i = 0; i < N; ++i) {
            i32(offset + 4 * static_cast<int>(i), values[i]);
        }
    }
};

struct Reader {
    const unsigned char* in;
    void u8(int offset, unsigned char& value) { value = in[offset]; }
    void i32(int offset, int& value) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            // Widened before the shift, because a byte of 128 or more, promoted to a signed int,
            // would not fit once moved up by 24 bits.
            bits |= static_cast<std::uint32_t>(in[offset + i]) << (8 * i);
        }
        // Two's complement, as every platform the game runs on stores it.
        value = static_cast<int>(bits);
    }
    template <size_t N>
    void i32s(int offset, int (&values)[N]) {
        for (size_t i = 0; i < N; ++i) {
            i32(offset + 4 * static_cast<int>(i), values[i]);
        }
    }
};

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A day of the Gregorian calendar from year 1 on, the range the platform's local time gives.
bool isRealDate(int year, int month, int day) {
    static constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    // The month has passed its range check above before it serves as an index. February gets its
    // extra day here: 29 in 2000, 28 in 1900.
    const int days = kDaysInMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    return day <= days;
}

unsigned char setIfNotZero(unsigned char flag) {
    return flag != 0 ? 1 : 0;
}

// Stricter than the rule for the byte flags: a stored 2 or -1 reads as not set, so a damaged entry
// neither opens a level nor marks a day claimed.
int setOnlyIfOne(int flag) {
    return flag == 1 ? 1 : 0;
}

}  // namespace

SaveRecord::Bytes SaveRecord::toBytes() const {
    // Starts as all zeros because the transfer skips the padding at 2, 3, 2482 and 2483; equal
    // records therefore give equal bytes.
    Bytes bytes{};
    Writer writer{bytes.data()};
    transferFields(*this, writer);
    return bytes;
}

void SaveRecord::fromBytes(const unsigned char* bytes) {
    Reader reader{bytes};
    transferFields(*this, reader);
}

void SaveRecord::clampToRange(const int propUnlockLevel[kPropCount]) {
    musicOn = setIfNotZero(musicOn);
    soundOn = setIfNotZero(soundOn);
    advanceTipPending = setIfNotZero(advanceTipPending);
    dailyTipPending = setIfNotZero(dailyTipPending);
    coins = std::clamp(coins, 0, kMaxBalance);
    diamonds = std::clamp(diamonds, 0, kMaxBalance);
    for (int i = 0; i < kLevelCount; ++i) {
        levelUnlocked[i] = setOnlyIfOne(levelUnlocked[i]);
        levelStars[i] = std::clamp(levelStars[i], 0, kMaxStars);
        bestScore[i] = std::max(bestScore[i], 0);
    }
    // Nothing locks a level again, so a locked first level would leave no way to play.
    levelUnlocked[0] = 1;
    for (int& claimed : dailyClaimed) {
        claimed = setOnlyIfOne(claimed);
    }
    const bool noClaimYet = dailyYear == 0 && dailyMonth == 0 && dailyDate == 0;
    // The date is dropped as a whole: 2023, 2, 29 becomes 0, 0, 0, while the dailyClaimed entries
    // stay as they are.
    if (!noClaimYet && !isRealDate(dailyYear, dailyMonth, dailyDate)) {
        dailyYear = 0;
        dailyMonth = 0;
        dailyDate = 0;
    }
    for (int i = 0; i < kPropCount; ++i) {
        propCount[i] = std::clamp(propCount[i], 0, kMaxBalance);
        const int level = propUnlockLevel[i];
        // With an unlock level of 5, a stored 5 or 6 stays and anything else becomes 6, a fresh
        // record's 0 included. If the level has since moved from 5 to 8, both old values become 9.
        if (propUnlockSeen[i] != level && propUnlockSeen[i] != level + 1) {
            propUnlockSeen[i] = level + 1;
        }
    }
}
