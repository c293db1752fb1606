#pragma once
// The wall clock broken down into calendar fields, for time-stamped file names.

#include <cstdint>

// One instant as calendar fields; every field is a 32-bit integer.
struct QvTimeLocal {
    int32_t year;         // four digits
    int32_t month;        // 1..12
    int32_t day;          // day of the month, 1..31
    int32_t hour;         // 0..23
    int32_t minute;       // 0..59
    int32_t second;       // 0..60 (a leap second)
    int32_t millisecond;  // 0..999
    int32_t minutesWest;  // the system time zone's offset, minutes west of UTC
    int32_t epochSec;     // seconds since the Unix epoch
    int32_t utc;          // 1 when the calendar fields are UTC, 0 when they are local time
};

// Now: the calendar fields in local time, or in UTC when `utc` is true.
QvTimeLocal qv_timeGetLocal(bool utc);
