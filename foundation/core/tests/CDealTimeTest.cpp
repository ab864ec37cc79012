// Local calendar values and the C library's normalisation.
#include "foundation/core/CDealTime.h"

#include "testing/gtest.h"

#include <cstdlib>
#include <ctime>
#include <string>

using PublicLib::CDealTime;

namespace {

// Runs the test body in a fixed time zone and restores the process's own afterwards.
class FixedZone : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        hadZone_ = tz != nullptr;
        if (tz)
            oldZone_ = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadZone_)
            setenv("TZ", oldZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

}  // namespace

TEST_F(FixedZone, LocalTimeBecomesSecondsSinceTheEpoch)
{
    EXPECT_EQ(CDealTime(1970, 1, 1, 0, 0, 0).GetTime(), 0);
    EXPECT_EQ(CDealTime(2008, 8, 8, 20, 8, 8).GetTime(), 1218226088);
    // Beyond 2038: the value is 64-bit.
    EXPECT_EQ(CDealTime(2040, 1, 1, 0, 0, 0).GetTime(), 2208988800LL);
}

TEST(CDealTime, OutOfRangeFieldsAreNormalised)
{
    EXPECT_EQ(CDealTime(2008, 13, 5, 10, 0, 0).GetTime(), CDealTime(2009, 1, 5, 10, 0, 0).GetTime());
    EXPECT_EQ(CDealTime(2008, 3, 0, 12, 0, 0).GetTime(), CDealTime(2008, 2, 29, 12, 0, 0).GetTime());
    EXPECT_EQ(CDealTime(2010, 6, 1, 8, 30, 0).GetTime(), CDealTime(2010, 6, 1, 8, 30, 0).GetTime());
}
