#pragma once
// The wall-clock time in the user's time zone, as log lines print it.

namespace os
{

struct LocalTime
{
    int year = 0;        // e.g. 2012
    int month = 0;       // 1..12
    int day = 0;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..60 (leap second)
    int millisecond = 0; // 0..999
};

LocalTime GetLocalTime();

} // namespace os
