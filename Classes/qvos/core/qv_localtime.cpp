/*
 * Reads the clock once and breaks that reading into calendar fields, so the date, the milliseconds
 * and the epoch seconds all belong to the same instant.
 */
#include "qvos/core/qv_localtime.h"

#include <sys/time.h>
#include <time.h>

QvTimeLocal qv_timeGetLocal(bool utc) {
    timeval now{};
    gettimeofday(&now, nullptr);
    const time_t seconds = now.tv_sec;
    tm local{};
    // Needed even for UTC fields, because minutesWest is taken from it: 28800 seconds east gives
    // -480.
    localtime_r(&seconds, &local);
    tm fields = local;
    if (utc) {
        gmtime_r(&seconds, &fields);
    }

    QvTimeLocal out{};
    out.year = fields.tm_year + 1900;
    out.month = fields.tm_mon + 1;
    out.day = fields.tm_mday;
    out.hour = fields.tm_hour;
    out.minute = fields.tm_min;
    out.second = fields.tm_sec;
    out.millisecond = static_cast<int32_t>(now.tv_usec / 1000);
    // tm_gmtoff counts seconds east and includes daylight saving time.
    out.minutesWest = static_cast<int32_t>(-local.tm_gmtoff / 60);
    out.epochSec = static_cast<int32_t>(seconds);
    out.utc = utc ? 1 : 0;
    return out;
}
