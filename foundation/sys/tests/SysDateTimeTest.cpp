/*
 * Checks the calendar arithmetic of SysDateTime, whose ticks count 100 ns units from midnight on 1
 * January 1601, and the SysTimeSpan that subtracting two such values gives. Most tests build a
 * value from fields and compare its ticks, or the fields that Decompose works out from them. Bad
 * input is judged by the status and by getters that return -1, not by the ticks. The test of Now
 * reads the real clock, so it can only bound the result.
 */
#include <climits>

#include "foundation/sys/SysDateTime.h"
#include "testing/gtest.h"

namespace {

// 86400 seconds of 10000000 ticks each.
constexpr int64_t kDay = 864000000000;

SysDateFields FieldsOf(const SysDateTime& value)
{
    SysDateFields f;
    // EXPECT and not ASSERT: ASSERT leaves the function with a bare return, which does not compile
    // where a value is returned.
    EXPECT_TRUE(value.Decompose(f));
    return f;
}

}  // namespace

TEST(SysDateTime, KnownDaysGiveTheirTicksAndWeekday)
{
    struct Case {
        int year, month, day;
        int64_t ticks;
        int dayOfWeek;  // 1 = Sunday
    };
    // The weekday follows from the days since 1 January 1601, a Monday (2). For 1970 that is
    // 116444736000000000 / kDay = 134774 days; 134774 % 7 = 3, and 2 + 3 = 5, a Thursday.
    const Case cases[] = {
        {1601, 1, 1, 0, 2},
        {1970, 1, 1, 116444736000000000, 5},
        {2000, 2, 29, 145790 * kDay, 3},
        {2026, 12, 16, 155577 * kDay, 4},
    };
    for (const Case& c : cases) {
        SysDateTime value(c.year, c.month, c.day);
        EXPECT_EQ(value.status, SysTimeSpan::kValid);
        EXPECT_EQ(value.ticks, c.ticks) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(value.GetDayOfWeek(), c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(SysDateTime, FieldsRoundTripThroughTicks)
{
    struct Case {
        int year, month, day, hour, minute, second, ms, us, ns, dayOfYear;
    };
    // The nanoseconds are multiples of 100 because a tick holds nothing finer. The day of the year
    // shows the leap rule: 1 March 1900 is 31 + 28 + 1 = 60, the same number as 29 February 2000.
    // 15 June 1500 is day 166 and not 167, so the Gregorian rule also applies to years before that
    // calendar began.
    const Case cases[] = {
        {1601, 1, 1, 0, 0, 0, 0, 0, 0, 1},
        {2000, 2, 29, 12, 34, 56, 789, 123, 400, 60},
        {2000, 12, 31, 23, 59, 59, 999, 999, 900, 366},
        {1900, 3, 1, 1, 2, 3, 4, 5, 600, 60},
        {2100, 2, 28, 8, 0, 0, 0, 0, 0, 59},
        {2024, 2, 29, 0, 0, 0, 1, 0, 0, 60},
        {9999, 12, 31, 23, 59, 59, 0, 0, 0, 365},
        {1500, 6, 15, 6, 30, 0, 0, 0, 0, 166},  // before 1601: negative ticks
    };
    for (const Case& c : cases) {
        SysDateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms, c.us, c.ns);
        SysDateFields f = FieldsOf(value);
        EXPECT_EQ(f.year, c.year);
        EXPECT_EQ(f.month, c.month) << c.year;
        EXPECT_EQ(f.day, c.day) << c.year;
        EXPECT_EQ(f.hour, c.hour) << c.year;
        EXPECT_EQ(f.minute, c.minute) << c.year;
        EXPECT_EQ(f.second, c.second) << c.year;
        EXPECT_EQ(f.millisecond, c.ms) << c.year;
        EXPECT_EQ(f.microsecond, c.us) << c.year;
        EXPECT_EQ(f.nanosecond, c.ns) << c.year;
        EXPECT_EQ(f.dayOfYear, c.dayOfYear) << c.year;
    }
}

TEST(SysDateTime, DaysCarryAcrossMonthsAndLeapDays)
{
    struct Case {
        SysDateTime given;
        int year, month, day;
    };
    const Case cases[] = {
        {SysDateTime(2000, 2, 30), 2000, 3, 1},  // leap year: 29 February exists
        {SysDateTime(1900, 2, 29), 1900, 3, 1},  // 1900 is not a leap year
        {SysDateTime(2023, 2, 29), 2023, 3, 1},
        {SysDateTime(2000, 1, 32), 2000, 2, 1},
        {SysDateTime(2000, 12, 32), 2001, 1, 1},
        {SysDateTime(2000, 2, 28, 24), 2000, 2, 29},  // 24:00 is the next midnight
        {SysDateTime(1999, 12, 31, 23, 59, 59, 1000), 2000, 1, 1},
    };
    for (const Case& c : cases) {
        SysDateFields f = FieldsOf(c.given);
        EXPECT_EQ(f.year, c.year);
        EXPECT_EQ(f.month, c.month) << c.year;
        EXPECT_EQ(f.day, c.day) << c.year;
        // Each given value comes to an exact midnight, also 24:00 and 23:59:59 plus 1000 ms, so no
        // hour may be left over.
        EXPECT_EQ(f.hour, 0);
    }
    // Day differences across the end of February.
    EXPECT_EQ((SysDateTime(2000, 3, 1) - SysDateTime(2000, 2, 28)).ticks, 2 * kDay);
    EXPECT_EQ((SysDateTime(2001, 3, 1) - SysDateTime(2001, 2, 28)).ticks, 1 * kDay);
    // The span contains 29 February 2000, hence 366 days although it starts in a common year.
    EXPECT_EQ((SysDateTime(2000, 3, 1) - SysDateTime(1999, 3, 1)).ticks, 366 * kDay);
}

TEST(SysDateTime, NanosecondsRoundToTheNearestTick)
{
    // Half a tick rounds up: 49 ns gives 0 ticks and 50 ns gives 1, while 149 ns stays at 1 and
    // 150 ns gives 2.
    EXPECT_EQ(SysDateTime(1601, 1, 1, 0, 0, 0, 0, 0, 49).ticks, 0);
    EXPECT_EQ(SysDateTime(1601, 1, 1, 0, 0, 0, 0, 0, 50).ticks, 1);
    EXPECT_EQ(SysDateTime(1601, 1, 1, 0, 0, 0, 0, 0, 149).ticks, 1);
    EXPECT_EQ(SysDateTime(1601, 1, 1, 0, 0, 0, 0, 0, 150).ticks, 2);
}

TEST(SysDateTime, OutOfRangeFieldsAreInvalid)
{
    // A day past the end of its month carries over, but a month outside 1 to 12 does not. INT_MAX
    // days would be about 1.9e21 ticks, and int64_t ends near 9.2e18.
    const SysDateTime cases[] = {
        SysDateTime(2000, 13, 1),
        SysDateTime(2000, 0, 1),
        SysDateTime(29001, 1, 1),
        SysDateTime(-29001, 1, 1),
        SysDateTime(2000, 1, INT_MAX),  // would overflow the tick count
        SysDateTime(29000, 12, 31, INT_MAX, INT_MAX),
    };
    for (const SysDateTime& value : cases) {
        EXPECT_EQ(value.status, SysTimeSpan::kInvalid);
        EXPECT_EQ(value.GetYear(), -1);
        EXPECT_EQ(value.GetMonth(), -1);
        EXPECT_EQ(value.GetDay(), -1);
        EXPECT_EQ(value.GetHour(), -1);
        EXPECT_EQ(value.GetMinute(), -1);
        EXPECT_EQ(value.GetSecond(), -1);
        EXPECT_EQ(value.GetDayOfWeek(), -1);
    }
    // A default-constructed value has a status of its own, null, yet its year reads -1 just like
    // an invalid one.
    EXPECT_EQ(SysDateTime().status, SysTimeSpan::kNull);
    EXPECT_EQ(SysDateTime().GetYear(), -1);
}

TEST(SysDateTime, DifferenceStatusPrefersNullOverInvalid)
{
    const SysDateTime valid(2000, 1, 1);
    const SysDateTime invalid(2000, 13, 1);
    const SysDateTime null;
    struct Case {
        SysDateTime a, b;
        int32_t status;
    };
    // Null wins on either side of the minus sign; invalid shows only when the other operand is not
    // null.
    const Case cases[] = {
        {valid, valid, SysTimeSpan::kValid},     {valid, invalid, SysTimeSpan::kInvalid},
        {invalid, valid, SysTimeSpan::kInvalid}, {null, invalid, SysTimeSpan::kNull},
        {invalid, null, SysTimeSpan::kNull},     {valid, null, SysTimeSpan::kNull},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.a - c.b).status, c.status);
}

TEST(SysTimeSpan, PartsTruncateTowardZero)
{
    // 1 day 2 h 3 min 4.5678 s
    SysTimeSpan span{SysTimeSpan::kValid, ((86400 + 2 * 3600 + 3 * 60 + 4) * 10000000LL) + 5678000};
    // The totals cover the whole span: 86400 + 7200 + 180 + 4 = 93784 s, or 1563 full minutes.
    // GetHours and GetMinutes leave out the larger units: 1563 minutes are 26 h 3 min, and without
    // the full day 2 h 3 min.
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.GetTotalMilliseconds(), 93784567);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);

    SysTimeSpan back = SysDateTime(2000, 1, 1, 0, 0, 0) - SysDateTime(2000, 1, 1, 0, 1, 30);
    // The earlier time is on the left, so the span is negative. -90 s is -1.5 minutes, which gives
    // -1; rounding down would give -2.
    EXPECT_EQ(back.GetTotalSeconds(), -90);
    EXPECT_EQ(back.GetTotalMinutes(), -1);
    EXPECT_EQ(back.GetMinutes(), -1);
}

TEST(SysDateTime, NowIsAValidPresentDay)
{
    SysDateTime now = SysDateTime::Now();
    EXPECT_EQ(now.status, SysTimeSpan::kValid);
    EXPECT_GE(now.GetYear(), 2024);
    EXPECT_EQ(now.ticks % 10000, 0);  // to the millisecond
}
