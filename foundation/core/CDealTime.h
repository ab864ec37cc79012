// A local calendar date and time as the C library's 64-bit time value (seconds since 1970-01-01
// 00:00:00 UTC). Fields out of range are normalised (month 13 is January of the next year, day 0
// the last day of the month before); a date that cannot be converted gives -1.
#pragma once

#include <cstdint>

namespace PublicLib {

class CDealTime {
public:
    CDealTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
    virtual ~CDealTime() = default;

    int64_t GetTime() const { return time_; }

private:
    int64_t time_;
};

}  // namespace PublicLib
