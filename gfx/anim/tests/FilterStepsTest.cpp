/*
 * Checks the step arithmetic of the filters and the colour conversions against values worked out
 * by hand. The movement tests feed state from one call into the next, so they check whole
 * sequences of steps. The colour tests go through the public getters, which trigger the
 * conversions, and allow a difference of 1 where a float is cut down to a byte.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/anim/FilterSteps.h"
#include "gfx/anim/HslColor.h"

namespace {

// At 0.75 a call the running sums are 0.75, 1.5, 1.25 and 1.0 once each whole step is taken off,
// which gives 0, 1, 1, 1. In the same way 4.5 a call gives 4 and then 5.
TEST(FilterSteps, MoveCarriesFractions)
{
    const struct {
        int32_t size;
        int32_t percent;
        int32_t span;
        std::vector<int32_t> steps;
    } cases[] = {
        {1000, 10, 20, {5, 5, 5, 5}},
        {30, 10, 4, {0, 1, 1, 1}},      // 0.75 a call
        {30, -10, 4, {0, -1, -1, -1}},  // towards zero, both ways
        {1000, 0, 4, {0, 0}},
        {1000, 10, 0, {0, 0}},          // an empty span moves nothing
        {9, 100, 2, {4, 5}},
    };
    for (const auto& c : cases) {
        // Starts anew for each case, since a remainder left by one case would shift the steps of
        // the next.
        float fraction = 0.0f;
        std::vector<int32_t> steps;
        for (size_t i = 0; i < c.steps.size(); ++i)
            steps.push_back(FilterSteps::CarryStep(fraction, c.size, c.percent, c.span));
        EXPECT_EQ(steps, c.steps) << c.size << " " << c.percent << " " << c.span;
    }
}

// A moveto span [10, 20) gets the frame values 11 to 20: an eighth of the way first, the target at
// 18, then no more steps.
TEST(FilterSteps, MoveToReachesItsTargetOnTheLastFrameButOne)
{
    const int32_t size = 100;
    int32_t x = -50;  // centre 0
    const float target = 800.0f;
    std::vector<int32_t> centres;
    for (int32_t frame = 11; frame <= 20; ++frame) {
        // Runs from 8 at frame 11 down to 1 at frame 18, then 0 and -1, for which the step is
        // skipped and x stays put.
        const int32_t n = 20 - frame - 1;
        if (n > 0)
            x = FilterSteps::StepTowards(x, size, target, n);
        // x is the left edge, so half the size is added to compare centres with the target.
        centres.push_back(x + size / 2);
    }
    // The first step covers 800 / 8 = 100.
    EXPECT_EQ(centres[0], 100);
    // Frame 17 must still be short of the target, so an early arrival fails too.
    EXPECT_LT(centres[6], 800);
    EXPECT_EQ(centres[7], 800);  // frame 18
    EXPECT_EQ(centres[8], 800);
    EXPECT_EQ(centres[9], 800);
}

TEST(FilterSteps, TargetsAndBounds)
{
    // 50% of a 1000-wide area for a 100-wide window: centre 500.
    EXPECT_FLOAT_EQ(FilterSteps::AreaTarget(50, 1000, 100), 500.0f);
    // At 0% and 100% the window touches the edges from inside: its centre stays half a width, 50,
    // away from either end.
    EXPECT_FLOAT_EQ(FilterSteps::AreaTarget(0, 1000, 100), 50.0f);
    EXPECT_FLOAT_EQ(FilterSteps::AreaTarget(100, 1000, 100), 950.0f);
    // On a span [200, 600] a 100-wide window may overhang by half: 0% centre 150, 100% centre 650.
    EXPECT_FLOAT_EQ(FilterSteps::SpanTarget(0, 200, 600, 100), 150.0f);
    EXPECT_FLOAT_EQ(FilterSteps::SpanTarget(100, 200, 600, 100), 650.0f);

    EXPECT_FLOAT_EQ(FilterSteps::StepInside(5.0f, 10, 0.0f, 20.0f), 5.0f);
    // From 10, a step of 15 would reach 25, past the upper bound of 20. The whole step is dropped,
    // not shortened to 10.
    EXPECT_FLOAT_EQ(FilterSteps::StepInside(15.0f, 10, 0.0f, 20.0f), 0.0f);
    EXPECT_FLOAT_EQ(FilterSteps::StepInside(-15.0f, 10, 0.0f, 20.0f), 0.0f);
    // Clamp, in contrast, moves a value that is out of range to the nearer bound.
    EXPECT_FLOAT_EQ(FilterSteps::Clamp(30.0f, 0.0f, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(FilterSteps::Clamp(-3.0f, 0.0f, 20.0f), 0.0f);

    EXPECT_EQ(FilterSteps::WholeStep(-2.7f), -2);
    // Values outside the int32_t range must stop at its ends, and NaN must give 0; a plain cast of
    // either would be undefined.
    EXPECT_EQ(FilterSteps::WholeStep(1e30f), INT32_MAX);
    EXPECT_EQ(FilterSteps::WholeStep(-1e30f), INT32_MIN);
    EXPECT_EQ(FilterSteps::WholeStep(0.0f / 0.0f), 0);
}

TEST(HslColor, ConvertsBothWays)
{
    const struct {
        uint8_t r, g, b;
        float hue, saturation, lightness;
    } cases[] = {
        {255, 0, 0, 360.0f, 1.0f, 0.5f},  // red keeps 360
        {0, 255, 0, 120.0f, 1.0f, 0.5f},
        {0, 0, 255, 240.0f, 1.0f, 0.5f},
        {255, 255, 0, 60.0f, 1.0f, 0.5f},  // two maxima: the later test decides
        {0, 0, 0, 0.0f, 0.0f, 0.0f},
        {255, 255, 255, 0.0f, 0.0f, 1.0f},
        {255, 128, 128, 360.0f, 1.0f, 383.0f / 510.0f},
    };
    for (const auto& c : cases) {
        HslColor rgb(c.r, c.g, c.b);
        EXPECT_NEAR(rgb.Hue(), c.hue, 1e-3) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_NEAR(rgb.Saturation(), c.saturation, 1e-3) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_NEAR(rgb.Lightness(), c.lightness, 1e-3) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        // Built from the expected numbers and not from rgb, so a mistake in one direction cannot
        // hide a mistake in the other.
        HslColor back = HslColor::FromHsl(c.hue, c.saturation, c.lightness);
        // ToByte truncates, so a product just under 128 comes back as 127.
        EXPECT_NEAR(back.Red(), c.r, 1) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_NEAR(back.Green(), c.g, 1) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_NEAR(back.Blue(), c.b, 1) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
    // A hue below 0 or above 360 is brought back once.
    HslColor wrapped = HslColor::FromHsl(-120.0f, 1.0f, 0.5f);
    // Blue looks up -120 - 120 = -240, which wraps to 120 and gets the full value. Red looks up 0,
    // the foot of the ramp.
    EXPECT_EQ(wrapped.Blue(), 255);
    EXPECT_EQ(wrapped.Red(), 0);
}

TEST(HslColor, ToneColoursFromText)
{
    const struct {
        const char* text;
        bool read;
        uint8_t r, g, b;
    } cases[] = {
        {"255000128", true, 255, 0, 128},
        {"255 0 128", true, 255, 0, 128},
        {"999-5 7", true, 255, 0, 7},  // each kept inside a byte
        {"12", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"red", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts from a colour other than black, so the refused texts prove that the parser
        // overwrites it.
        HslColor color(1, 2, 3);
        EXPECT_EQ(ParseToneColor(c.text, color), c.read) << c.text;
        EXPECT_EQ(color.Red(), c.r) << c.text;
        EXPECT_EQ(color.Green(), c.g) << c.text;
        EXPECT_EQ(color.Blue(), c.b) << c.text;
    }

    HslColor half = BlendToneColor(HslColor(0, 0, 0), HslColor(200, 100, 50), 0.5f);
    EXPECT_EQ(half.Red(), 100);
    EXPECT_EQ(half.Green(), 50);
    EXPECT_EQ(half.Blue(), 25);
    // A factor of 2 runs past the end colour: red would be 400 and stops at 255, while green
    // reaches 200.
    HslColor past = BlendToneColor(HslColor(0, 0, 0), HslColor(200, 100, 50), 2.0f);
    EXPECT_EQ(past.Red(), 255);
    EXPECT_EQ(past.Green(), 200);
}

TEST(HslColor, ToneKeepsAlphaAndLightness)
{
    // Blue, green, red, alpha.
    std::vector<uint8_t> pixels = {
        255, 255, 255, 255,  // white stays white
        0,   0,   0,   40,   // black stays black
        128, 128, 128, 200,  // mid grey turns a mid red
        0,   0,   0,   0,    // a transparent pixel keeps alpha 0
    };
    ApplyTone(pixels.data(), 4, HslColor(255, 0, 0));
    // Lightness 1 makes both channel limits 1 and lightness 0 makes both 0, so the tone's hue
    // cannot show in white or black.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 8),
              (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 40}));
    EXPECT_EQ(pixels[11], 200);
    EXPECT_EQ(pixels[15], 0);
    // Grey 128 has a lightness just above 0.5, so red is full and the other two channels come out
    // near 1.
    EXPECT_GT(pixels[10], 250);           // red
    EXPECT_EQ(pixels[8], pixels[9]);      // blue = green
    EXPECT_LT(pixels[9], 5);

    // A grey tone leaves every pixel its grey value.
    std::vector<uint8_t> coloured = {10, 200, 60, 77};
    ApplyTone(coloured.data(), 1, HslColor(90, 90, 90));
    // The sum is 13710 / 100, cut to 137.
    const int gray = (11 * 10 + 30 * 60 + 59 * 200) / 100;
    EXPECT_NEAR(coloured[0], gray, 1);
    // The tone has saturation 0, so MakeRgb writes one byte to all three channels and they must
    // match exactly.
    EXPECT_EQ(coloured[0], coloured[1]);
    EXPECT_EQ(coloured[1], coloured[2]);
    EXPECT_EQ(coloured[3], 77);
}

}  // namespace
