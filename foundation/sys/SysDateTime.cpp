/*
 * Turns calendar fields into a signed count of 100 ns ticks and back. The constructor carries
 * small units upward, builds a day number and marks the value valid only once its overflow checks
 * have passed. Decompose goes the other way by peeling off blocks of 400, 100, 4 and 1 years, and
 * the single-field getters all go through it. Subtraction works on the ticks directly and yields a
 * SysTimeSpan, whose getters are plain divisions.
 */
#include "foundation/sys/SysDateTime.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
// Day number of 1601-01-01 in the count the constructor uses; it becomes day 0.
constexpr int64_t kEpochDay = 584754;
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Division and remainder rounding toward negative infinity, so that dates before 1601 decompose
// into ordinary calendar fields instead of negative ones.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    // C++ division truncates, so an inexact quotient of operands with opposite signs is one too
    // high. FloorDiv(-1, 7) is -1, and FloorMod(-1, 7) is 6.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b)
{
    return a - FloorDiv(a, b) * b;
}

}  // namespace

int64_t SysTimeSpan::GetTotalMinutes() const
{
    return ticks / kTicksPerSecond / 60;
}
int64_t SysTimeSpan::GetTotalSeconds() const
{
    return ticks / kTicksPerSecond;
}
int64_t SysTimeSpan::GetTotalMilliseconds() const
{
    return ticks / 10000;
}
int64_t SysTimeSpan::GetHours() const
{
    // 25 hours are 90000 seconds; the remainder 3600 gives hour 1, the whole day being dropped.
    return ticks / kTicksPerSecond % 86400 / 3600;
}
int64_t SysTimeSpan::GetMinutes() const
{
    return ticks / kTicksPerSecond % 3600 / 60;
}

SysDateTime::SysDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         int microsecond, int nanosecond)
{
    // Stays invalid until the last line, so each early return leaves an invalid value with zero
    // ticks.
    status = SysTimeSpan::kInvalid;
    if (year < -29000 || year > 29000 || month < 1 || month > 12)
        return;

    // Carry the small units up; 64-bit so that no int field can overflow here.
    int64_t t = int64_t{nanosecond} + 50;
    // The 50 added above rounds to the nearest tick: 950 ns becomes 1000 and carries one
    // microsecond, while 149 ns becomes 199 and counts as one tick.
    int64_t us = microsecond + t / 1000;
    int64_t ms = millisecond + us / 1000;
    int64_t s = second + ms / 1000;
    int64_t mi = minute + s / 60;
    int64_t h = hour + mi / 60;

    int64_t y = year;
    int64_t dayNumber = y * 365 + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[month - 1] + day + h / 24;
    // The y / 4 term already counts this year's leap day, which January and February have not
    // reached. Without this step 29 February and 1 March 2024 would get the same number.
    if (IsLeapYear(y) && month <= 2)
        --dayNumber;
    // 1601-01-01 gives 584365 + 400 - 16 + 4 + 0 + 1 = 584754, hence day 0.
    dayNumber -= kEpochDay;

    // A day field near the int limit would overflow the tick count: such a value is invalid.
    int64_t seconds = 0;
    int64_t result = 0;
    if (__builtin_mul_overflow(dayNumber, int64_t{86400}, &seconds))
        return;
    seconds += s % 60 + mi % 60 * 60 + h % 24 * 3600;
    if (__builtin_mul_overflow(seconds, kTicksPerSecond, &result))
        return;
    // 123 ms, 456 us and 700 ns make 1234567 ticks.
    int64_t fraction = (ms % 1000 * 1000 + us % 1000) * 10 + t / 100 % 10;
    if (__builtin_add_overflow(result, fraction, &result))
        return;
    ticks = result;
    status = SysTimeSpan::kValid;
}

bool SysDateTime::Decompose(SysDateFields& f) const
{
    if (status != SysTimeSpan::kValid)
        return false;
    int64_t days = FloorDiv(ticks, kTicksPerDay);
    int64_t inDay = FloorMod(ticks, kTicksPerDay);

    // Day 0 gives 584753 mod 7 = 1, plus 1 is 2: a Monday.
    f.dayOfWeek = static_cast<int>(FloorMod(days + kEpochDay - 1, 7) + 1);

    // 1601 opens a 400-year cycle, so the Gregorian cycles line up with day 0.
    int64_t cycles = FloorDiv(days, 146097);
    int64_t rest = FloorMod(days, 146097);
    // 2000-12-31 is day 146096 and needs both caps: the century quotient 4 becomes 3, leaving
    // 36524; 24 groups leave 1460; the year quotient 4 becomes 3, leaving 365. The year is 1601 +
    // 300 + 96 + 3 = 2000.
    int64_t centuries = rest / 36524;
    if (centuries == 4)  // the last day of a cycle belongs to its fourth century
        centuries = 3;
    rest -= centuries * 36524;
    int64_t groups = rest / 1461;
    rest -= groups * 1461;
    int64_t years = rest / 365;
    if (years == 4)  // the last day of a four-year group belongs to its leap year
        years = 3;
    rest -= years * 365;

    int64_t year = 1601 + cycles * 400 + centuries * 100 + groups * 4 + years;
    int dayOfYear = static_cast<int>(rest);  // 0-based
    bool leap = IsLeapYear(year);
    int month = 12;
    while (month > 1) {
        // In a leap year, 0-based day 59 lies below March's 60, so the search stops at February,
        // and 59 - 31 + 1 gives the 29th.
        int before = kDaysBeforeMonth[month - 1] + (leap && month > 2 ? 1 : 0);
        if (dayOfYear >= before)
            break;
        --month;
    }
    int before = kDaysBeforeMonth[month - 1] + (leap && month > 2 ? 1 : 0);

    int64_t secondsInDay = inDay / kTicksPerSecond;
    int64_t fraction = inDay % kTicksPerSecond;
    f.year = static_cast<int>(year);
    f.month = month;
    f.day = dayOfYear - before + 1;
    f.dayOfYear = dayOfYear + 1;
    f.hour = static_cast<int>(secondsInDay / 3600);
    f.minute = static_cast<int>(secondsInDay % 3600 / 60);
    f.second = static_cast<int>(secondsInDay % 60);
    f.millisecond = static_cast<int>(fraction / 10000);
    f.microsecond = static_cast<int>(fraction / 10 % 1000);
    f.nanosecond = static_cast<int>(fraction % 10 * 100);
    return true;
}

namespace {

template <int SysDateFields::*Field>
int FieldOf(const SysDateTime& value)
{
    SysDateFields f;
    return value.Decompose(f) ? f.*Field : -1;
}

}  // namespace

int SysDateTime::GetYear() const
{
    return FieldOf<&SysDateFields::year>(*this);
}
int SysDateTime::GetMonth() const
{
    return FieldOf<&SysDateFields::month>(*this);
}
int SysDateTime::GetDay() const
{
    return FieldOf<&SysDateFields::day>(*this);
}
int SysDateTime::GetHour() const
{
    return FieldOf<&SysDateFields::hour>(*this);
}
int SysDateTime::GetMinute() const
{
    return FieldOf<&SysDateFields::minute>(*this);
}
int SysDateTime::GetSecond() const
{
    return FieldOf<&SysDateFields::second>(*this);
}
int SysDateTime::GetDayOfWeek() const
{
    return FieldOf<&SysDateFields::dayOfWeek>(*this);
}

SysTimeSpan SysDateTime::operator-(const SysDateTime& other) const
{
    SysTimeSpan span;
    // The subtraction builtin stores a wrapped difference even when it overflows, so the last
    // branch replaces the whole span to bring its ticks back to zero.
    if (status == SysTimeSpan::kNull || other.status == SysTimeSpan::kNull)
        span.status = SysTimeSpan::kNull;
    else if (status == SysTimeSpan::kInvalid || other.status == SysTimeSpan::kInvalid)
        span.status = SysTimeSpan::kInvalid;
    else if (__builtin_sub_overflow(ticks, other.ticks, &span.ticks))
        span = SysTimeSpan{SysTimeSpan::kInvalid, 0};
    return span;
}
