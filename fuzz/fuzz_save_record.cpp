// The player's save record as the store hands it back, possibly damaged: whatever the bytes,
// reading and range-checking gives fields the screens can work with, keeps every value that
// was already in range, and a second check changes nothing.
//
// The input fills the record from its start; a shorter input leaves the rest zero, so short
// seeds reach every field through the fuzzer's growth of the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "game/state/SaveRecord.h"

namespace {

const int kUnlockLevel[SaveRecord::kPropCount] = {4, 10, 17, 26, 36, 47, 59};

bool isFlag(int v) {
    return v == 0 || v == 1;
}
bool inBalance(int v) {
    return v >= 0 && v <= SaveRecord::kMaxBalance;
}

void checkInRange(const SaveRecord& r) {
    FUZZ_CHECK(isFlag(r.musicOn) && isFlag(r.soundOn));
    FUZZ_CHECK(isFlag(r.advanceTipPending) && isFlag(r.dailyTipPending));
    FUZZ_CHECK(inBalance(r.coins) && inBalance(r.diamonds));
    FUZZ_CHECK(r.levelUnlocked[0] == 1);
    for (int i = 0; i < SaveRecord::kLevelCount; ++i) {
        FUZZ_CHECK(isFlag(r.levelUnlocked[i]));
        FUZZ_CHECK(r.levelStars[i] >= 0 && r.levelStars[i] <= SaveRecord::kMaxStars);
        FUZZ_CHECK(r.bestScore[i] >= 0);
    }
    for (int d = 0; d < SaveRecord::kDailyDays; ++d)
        FUZZ_CHECK(isFlag(r.dailyClaimed[d]));
    const bool noClaim = r.dailyYear == 0 && r.dailyMonth == 0 && r.dailyDate == 0;
    FUZZ_CHECK(noClaim || (r.dailyYear >= 1 && r.dailyMonth >= 1 && r.dailyMonth <= 12 &&
                           r.dailyDate >= 1 && r.dailyDate <= 31));
    for (int p = 0; p < SaveRecord::kPropCount; ++p) {
        FUZZ_CHECK(inBalance(r.propCount[p]));
        FUZZ_CHECK(r.propUnlockSeen[p] == kUnlockLevel[p] ||
                   r.propUnlockSeen[p] == kUnlockLevel[p] + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveRecord::Bytes bytes{};
    if (size > 0) {
        std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    }

    SaveRecord stored;
    stored.fromBytes(bytes.data());
    SaveRecord record = stored;
    record.clampToRange(kUnlockLevel);
    checkInRange(record);

    // Values that were in range are kept as read.
    if (inBalance(stored.coins))
        FUZZ_CHECK(record.coins == stored.coins);
    if (inBalance(stored.diamonds))
        FUZZ_CHECK(record.diamonds == stored.diamonds);
    for (int i = 0; i < SaveRecord::kLevelCount; ++i) {
        if (stored.levelStars[i] >= 0 && stored.levelStars[i] <= SaveRecord::kMaxStars) {
            FUZZ_CHECK(record.levelStars[i] == stored.levelStars[i]);
        }
        if (stored.bestScore[i] >= 0)
            FUZZ_CHECK(record.bestScore[i] == stored.bestScore[i]);
        if (i > 0 && isFlag(stored.levelUnlocked[i])) {
            FUZZ_CHECK(record.levelUnlocked[i] == stored.levelUnlocked[i]);
        }
    }
    for (int p = 0; p < SaveRecord::kPropCount; ++p) {
        if (inBalance(stored.propCount[p]))
            FUZZ_CHECK(record.propCount[p] == stored.propCount[p]);
    }

    // Checking again changes nothing, and the record survives being stored and read back.
    const SaveRecord::Bytes once = record.toBytes();
    SaveRecord again;
    again.fromBytes(once.data());
    again.clampToRange(kUnlockLevel);
    FUZZ_CHECK(again.toBytes() == once);
    return 0;
}
