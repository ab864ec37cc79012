// The dashboard's push and trim timing against a controlled clock.
#include "app/DashboardSchedule.h"

#include "testing/gtest.h"

namespace {

SysDateTime At(int minute, int second)
{
    return SysDateTime(2026, 5, 1, 12, minute, second);
}

// The gap must be longer than 15 seconds. A forced push restarts the wait too: after the one at
// 0:17, 0:20 is only 3 seconds later and is refused.
TEST(DashboardScheduleTest, PushesAtMostEveryFifteenSecondsUnlessForced)
{
    DashboardSchedule schedule;
    EXPECT_TRUE(schedule.TakePush(At(0, 0), false, true, true)) << "the first push runs at once";
    EXPECT_FALSE(schedule.TakePush(At(0, 15), false, true, true)) << "exactly 15 s is not enough";
    EXPECT_TRUE(schedule.TakePush(At(0, 16), false, true, true));
    EXPECT_TRUE(schedule.TakePush(At(0, 17), true, true, true)) << "forced";
    EXPECT_EQ(17, schedule.LastPush().GetSecond());
    EXPECT_FALSE(schedule.TakePush(At(0, 20), false, true, true));
}

// Both refused calls are forced, so forcing does not replace the pet or the login. The unforced
// push one second later still counts as the first.
TEST(DashboardScheduleTest, NoPushWithoutOwnPetOrLogin)
{
    DashboardSchedule schedule;
    EXPECT_FALSE(schedule.TakePush(At(0, 0), true, false, true));
    EXPECT_FALSE(schedule.TakePush(At(0, 0), true, true, false));
    EXPECT_TRUE(schedule.TakePush(At(0, 1), false, true, true)) << "refusals leave the timer alone";
}

// Unlike the push, the trim accepts the exact limit: 1:59 is too early, 2:00 is enough, and 3:00
// is measured from the trim at 2:00.
TEST(DashboardScheduleTest, TrimsFirstAtOnceThenEveryTwoMinutes)
{
    DashboardSchedule schedule;
    EXPECT_TRUE(schedule.TakeTrim(At(0, 0)));
    EXPECT_FALSE(schedule.TakeTrim(At(1, 59)));
    EXPECT_TRUE(schedule.TakeTrim(At(2, 0)));
    EXPECT_FALSE(schedule.TakeTrim(At(3, 0)));
}

}  // namespace
