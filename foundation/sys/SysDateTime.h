// Dates and time spans as counts of 100-nanosecond units. A date counts from 1601-01-01 00:00:00
// of the proleptic Gregorian calendar and is filled from local time, so no zone is attached.
#pragma once

#include <cstdint>

// The fields a date is built from and decomposes into.
struct SysDateFields {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int microsecond = 0;
    int nanosecond = 0;
    int dayOfYear = 0;  // 1-366, decomposition only
    int dayOfWeek = 0;  // 1-7, 1 = Sunday, decomposition only
};

struct SysTimeSpan {
    enum Status : int32_t { kValid = 0, kInvalid = 1, kNull = 2 };

    int32_t status = kValid;
    int64_t ticks = 0;

    // Divisions truncate toward zero; the status is not looked at.
    int64_t GetTotalMinutes() const;
    int64_t GetTotalSeconds() const;
    int64_t GetTotalMilliseconds() const;
    int64_t GetHours() const;    // hours within the day
    int64_t GetMinutes() const;  // minutes within the hour
};

struct SysDateTime {
    using Status = SysTimeSpan::Status;

    int32_t status = SysTimeSpan::kNull;
    int64_t ticks = 0;

    SysDateTime() = default;
    // Invalid when the year lies outside -29000..29000, the month outside 1..12, or the fields
    // would not fit the tick count. Other fields carry over: 24:00 is the next day's midnight.
    SysDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
                int microsecond = 0, int nanosecond = 0);

    // The local time of the system clock, to the millisecond.
    static SysDateTime Now();

    // False (and fields untouched) unless the value is valid.
    bool Decompose(SysDateFields& fields) const;

    // The field, or -1 unless the value is valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;

    // Null wins over invalid; two valid values give their distance.
    SysTimeSpan operator-(const SysDateTime& other) const;
};
