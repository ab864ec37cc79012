// Soft pixels made whole: opaque dots of their straight colour, as dense as their alpha.
#include "common/picture/WholePixels.h"

#include <cstdint>
#include <vector>

#include "testing/gtest.h"

namespace {

// Over each 4 x 4 block a partly clear colour becomes as many opaque dots of its straight colour
// as its alpha says, the others clear; opaque and clear pixels stay.
TEST(WholePixels, SoftPixelsBecomeDotsAsDenseAsTheirAlpha)
{
    struct Case {
        const char* what;
        uint32_t premultiplied, straight;
        int dots;  // of 16
    };
    const Case cases[] = {
        {"clear", 0x00000000u, 0, 0},
        {"a colour without alpha", 0x00102030u, 0, 0},
        {"too faint for one dot", 0x08000000u, 0, 0},
        {"one dot", 0x09000000u, 0xFF000000u, 1},
        {"a soft shadow's pixel", 0x3C000000u, 0xFF000000u, 4},
        {"half green", 0x80008000u, 0xFF00FF00u, 8},
        {"three quarters, rounded", 0xC0604020u, 0xFF80552Bu, 12},
        {"all but one dot", 0xF8F8F8F8u, 0xFFFFFFFFu, 15},
        {"nearly opaque", 0xF9102030u, 0xFF102131u, 16},
        {"opaque", 0xFF102030u, 0xFF102030u, 16},
        {"a colour above its alpha", 0x80FF8000u, 0xFFFFFF00u, 8},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> block(16, c.premultiplied);
        MakePixelsWhole(block.data(), 4, 4);
        int dots = 0;
        for (uint32_t pixel : block) {
            if (pixel != 0) {
                ++dots;
                EXPECT_EQ(pixel, c.straight) << c.what;
            }
        }
        EXPECT_EQ(dots, c.dots) << c.what;
    }
}

// The dots lie where AlphaShowsDot (which the pet's shadow draws by) puts them, counted from the
// picture's first pixel along rows of any width; a picture made whole once stays as it is when
// made whole again.
TEST(WholePixels, DotsFollowThePatternAndASecondPassChangesNothing)
{
    const int width = 7, height = 6;
    std::vector<uint32_t> picture(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = uint32_t(x * 40 + y * 7);  // 0 to 275, clamped below
            const uint32_t a = alpha > 255 ? 255 : alpha;
            picture[size_t(y) * width + x] = a << 24 | (a / 2) << 8;
        }
    std::vector<uint32_t> whole = picture;
    MakePixelsWhole(whole.data(), width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t before = picture[size_t(y) * width + x];
            const uint32_t after = whole[size_t(y) * width + x];
            const bool dot = AlphaShowsDot(before >> 24, x, y);
            EXPECT_EQ(after >> 24, dot ? 255u : 0u) << x << "," << y;
        }
    std::vector<uint32_t> again = whole;
    MakePixelsWhole(again.data(), width, height);
    EXPECT_EQ(again, whole);

    MakePixelsWhole(nullptr, width, height);
    MakePixelsWhole(whole.data(), 0, height);
    MakePixelsWhole(whole.data(), width, -1);
    EXPECT_EQ(again, whole);
}

}  // namespace
