/*
 * Reads the realtime clock once and splits it into local calendar fields, so the milliseconds come
 * from the same instant as the seconds.
 */
#include "platform/os/LocalTime.h"

#include <ctime>

namespace os
{

LocalTime GetLocalTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    localtime_r(&now.tv_sec, &parts);
    LocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    // Nanoseconds are truncated: 999999999 gives 999.
    t.millisecond = int(now.tv_nsec / 1000000);
    return t;
}

} // namespace os
