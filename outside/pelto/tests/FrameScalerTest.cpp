/*
 * Checks the scaler on tiny pictures whose result can be reasoned out by hand: a single colour
 * stretched to odd shapes, the bottom-up row order, and the mixing of neighbours when shrinking.
 * Sources are listed top row first, while results are read in buffer order.
 */
#include "outside/pelto/FrameScaler.h"

#include <vector>

#include "outside/pelto/tests/PeltoFixtures.h"
#include "testing/gtest.h"

using namespace pelto_test;

namespace {

// The buffer starts with a marker colour, so a pixel the scaler leaves out shows up in the
// comparison.
std::vector<uint32_t> Draw(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh)
{
    std::vector<uint32_t> dst(size_t(dw) * dh, 0xDEADBEEF);
    FrameScaler::Draw(src.data(), sw, sh, reinterpret_cast<uint8_t*>(dst.data()), dw, dh);
    return dst;
}

}  // namespace

TEST(FrameScaler, OnePixelFillsTargetsOfAnyShape)
{
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {3, 2}, {7, 1}, {1, 9}, {64, 33}};
    for (const auto& s : sizes)
        EXPECT_EQ(Draw({kHalfBrownPremultiplied}, 1, 1, s.w, s.h),
                  std::vector<uint32_t>(size_t(s.w) * s.h, kHalfBrownPremultiplied))
            << s.w << " x " << s.h;
}

TEST(FrameScaler, RowsComeOutBottomUpAtEverySize)
{
    const std::vector<uint32_t> column = {kRed, kGreen, kBlue};  // top to bottom
    EXPECT_EQ(Draw(column, 1, 3, 1, 3), (std::vector<uint32_t>{kBlue, kGreen, kRed}));
    const std::vector<uint32_t> tall = Draw(column, 1, 3, 2, 6);
    // The target is 2 wide and 6 high, so indices 0 and 1 are the bottom row and 10 and 11 the top
    // one.
    EXPECT_EQ(tall[0], kBlue);
    EXPECT_EQ(tall[1], kBlue);
    EXPECT_EQ(tall[10], kRed);
    EXPECT_EQ(tall[11], kRed);
}

TEST(FrameScaler, ShrinkingMixesNeighboursInOrder)
{
    // Black to white across four pixels, halved: the left pixel stays darker than the right.
    const std::vector<uint32_t> row = {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF};
    const std::vector<uint32_t> half = Draw(row, 4, 1, 2, 1);
    EXPECT_EQ(half[0] >> 24, 0xFFu);
    EXPECT_EQ(half[1] >> 24, 0xFFu);
    EXPECT_GT(half[0] & 0xFF, 0x00u);
    EXPECT_LT(half[0] & 0xFF, half[1] & 0xFF);
    EXPECT_LT(half[1] & 0xFF, 0xFFu);
}
