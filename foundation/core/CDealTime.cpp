/*
 * Fills the C library's broken-down local time and converts it with mktime; months count from 0
 * and years from 1900 there, so March 2024 becomes 2 and 124.
 */
#include "foundation/core/CDealTime.h"

#include <ctime>

namespace PublicLib {

CDealTime::CDealTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    std::tm t{};
    t.tm_sec = second;
    t.tm_min = minute;
    t.tm_hour = hour;
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_isdst = -1;  // the library decides whether daylight saving applies
    static_assert(sizeof(std::time_t) == 8, "time values are 64-bit");
    time_ = static_cast<int64_t>(std::mktime(&t));
}

}  // namespace PublicLib
