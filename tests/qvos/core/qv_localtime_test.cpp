// The calendar record against an independent conversion of its own epoch seconds (days to
// civil date, proleptic Gregorian), under fixed POSIX time zones with and without a half hour.

#include "qvos/core/qv_localtime.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Checks that the calendar fields qv_timeGetLocal fills in agree with the record's own epochSec.
// The test sets TZ and calls tzset, then takes a local and a UTC record per zone. expectCalendar
// shifts the epoch seconds by the zone's offset and breaks them down with civilFromEpoch, which
// uses plain arithmetic and no library time call. TZ belongs to the whole process, so the fixture
// saves it before a test and puts it back afterwards.
struct Civil {
    int year, month, day, hour, minute, second;
};

// Howard Hinnant's days-from-civil inverse.
Civil civilFromEpoch(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a floor: -1 gives days 0 and rest
    // -1, corrected to day -1 and second 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Counting from 0000-03-01 puts the leap day at the end of the year. Day 0 becomes z 719468,
    // era 4, yoe 369, doy 306 and mp 10, which is 1 January 1970.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return Civil{year,
                 month,
                 day,
                 static_cast<int>(rest / 3600),
                 static_cast<int>(rest / 60 % 60),
                 static_cast<int>(rest % 60)};
}

void expectCalendar(const QvTimeLocal& t, int64_t shiftSeconds) {
    const Civil c = civilFromEpoch(static_cast<int64_t>(t.epochSec) + shiftSeconds);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(t.second, c.second);
    EXPECT_GE(t.millisecond, 0);
    EXPECT_LE(t.millisecond, 999);
}

class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = getenv("TZ")) {
            savedTz_ = tz;
        }
    }
    void TearDown() override {
        // An unset TZ and an empty one are different states, hence the optional and the separate
        // unsetenv branch.
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    std::optional<std::string> savedTz_;
};

TEST_F(LocalTimeTest, FieldsFollowTheTimeZone) {
    struct Case {
        const char* tz;  // POSIX: the offset is hours west of UTC
        int minutesWest;
    };
    const Case cases[] = {{"XST3", 180}, {"YST-5:30", -330}, {"UTC0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        setenv("TZ", c.tz, 1);
        tzset();
        const QvTimeLocal local = qv_timeGetLocal(false);
        EXPECT_EQ(local.utc, 0);
        EXPECT_EQ(local.minutesWest, c.minutesWest);
        // minutesWest is positive west of UTC, so it is negated: XST3 gives 180 and a shift of
        // -10800 seconds.
        expectCalendar(local, -int64_t{c.minutesWest} * 60);

        const QvTimeLocal utc = qv_timeGetLocal(true);
        EXPECT_EQ(utc.utc, 1);
        EXPECT_EQ(utc.minutesWest, c.minutesWest);
        expectCalendar(utc, 0);
        EXPECT_NEAR(utc.epochSec, static_cast<double>(time(nullptr)), 2.0);
    }
}

}  // namespace
