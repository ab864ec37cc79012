/*
 * Counts the body's calls to show that RetryUpTo stops at the first success or once its tries run
 * out.
 */
#include "foundation/sys/Retry.h"
#include "testing/gtest.h"

TEST(RetryUpTo, StopsAtTheFirstSuccess)
{
    int calls = 0;
    EXPECT_TRUE(RetryUpTo(100, [&] { return ++calls == 3; }));
    EXPECT_EQ(calls, 3);
}

TEST(RetryUpTo, GivesUpAfterItsTries)
{
    int calls = 0;
    EXPECT_FALSE(RetryUpTo(100, [&] {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 100);
}
