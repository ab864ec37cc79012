#include "foundation/sys/SysWorkArea.h"
#include "testing/gtest.h"

namespace {

const SysRect kArea{0, 0, 1000, 700};

}  // namespace

TEST(SysWorkArea, ClampKeepsTheWindowInside)
{
    struct Case {
        int x, y, expectedX, expectedY;
    };
    const Case cases[] = {
        {-5, -5, 0, 0},
        {950, 690, 900, 650},
        {100, 200, 100, 200},
        {900, 650, 900, 650},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        ClampIntoArea(kArea, &x, &y, 100, 50);
        EXPECT_EQ(x, c.expectedX) << c.x;
        EXPECT_EQ(y, c.expectedY) << c.y;
    }
}

TEST(SysWorkArea, WrapBringsAWindowBackOnTheOtherSide)
{
    const SysRect area{10, 20, 1010, 720};
    struct Case {
        int x, y, expectedX, expectedY;
    };
    const Case cases[] = {
        {500, 300, 500, 300},                        // inside: unchanged
        {911, 300, -90, 300},                        // one pixel beyond right - w: to left - w
        {910, 300, 910, 300},                        // exactly at right - w: stays
        {-91, 300, 910, 300},                        // left the work area on the left: to right - w
        {-90, 300, -90, 300}, {500, -31, 500, 650},  // above the top: to bottom - h - 20
        {500, 651, 500, -30},                        // below bottom - h - 20: to top - h
        {500, 650, 500, 650},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        WrapIntoArea(area, &x, &y, 100, 50);
        EXPECT_EQ(x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.expectedY) << c.x << "," << c.y;
    }
}

TEST(SysWorkArea, NearPositionPrefersAboveThenRightLeftBelow)
{
    struct Case {
        const char* what;
        SysRect reference;
        int w, h;
        bool placed;
        SysPoint at;
    };
    const Case cases[] = {
        {"above", {400, 300, 500, 400}, 60, 40, true, {420, 260}},
        {"right", {400, 10, 500, 110}, 60, 40, true, {500, 40}},
        {"left", {900, 10, 980, 110}, 60, 40, true, {840, 40}},
        {"below", {10, 10, 990, 110}, 60, 40, true, {470, 110}},
        {"exact fit above", {0, 40, 1000, 700}, 60, 40, true, {470, 0}},
        // Exact fits above and to the left: the last of them wins.
        {"last exact fit", {60, 40, 1000, 700}, 60, 40, true, {0, 350}},
        {"no room", {0, 0, 1000, 700}, 60, 40, false, {}},
    };
    for (const Case& c : cases) {
        SysPoint at{-1, -1};
        EXPECT_EQ(ChooseNearPosition(kArea, c.reference, c.w, c.h, &at), c.placed) << c.what;
        if (c.placed) {
            EXPECT_EQ(at.x, c.at.x) << c.what;
            EXPECT_EQ(at.y, c.at.y) << c.what;
        } else {
            EXPECT_EQ(at.x, -1) << c.what;
        }
    }
}
