/*
 * Checks how HTML attribute text becomes numbers, and how a font size and zoom become points and
 * then a device height. The parsing tests run tables of value, fallback and expected result
 * through one loop each. The sign keeps two units apart: positive font sizes are HTML sizes,
 * negative ones are points, and the height tests pass both kinds on.
 */
#include <string>

#include "testing/gtest.h"
#include "vantro/text/HtmlAttributeValues.h"

#ifdef _WIN32
#include "vantro/text/HtmlFontHeight.h"
#endif

namespace {

struct ValueCase {
    const char* value;
    int fallback;
    int expected;
};

TEST(AttributeValues, FontSize)
{
    // A signed value counts from the fallback: "+2" gives 5 from 3 but -14 from -12. Relative
    // sizes stop at 1 and 7 and relative points at -1, while a plain "9" is not clamped. The
    // suffix is case-sensitive: "12pt" gives -12, "12PT" gives 12.
    const ValueCase cases[] = {
        {"+2", 3, 5},
        {"+9", 3, 7},
        {"-5", 3, 1},
        {"12pt", 3, -12},
        {"+2", -12, -14},
        {"-2", -12, -10},
        {"-12", -12, -1},
        {"+0", 0, 0},
        {"4", 3, 4},
        {"", 3, 3},
        {"  +1", 2, 3},
        {"x", 3, 0},
        {"+", 3, 3},
        {"12PT", 3, 12},
        {"9", 3, 9},
        {"+99999999999999999999", 3, 7},
        {"-99999999999999999999", 3, 1},
        {"+99999999999999999999", -2147483647, -2147483647},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(c.expected, ParseFontSize(c.value, c.fallback)) << c.value << " from " << c.fallback;
}

TEST(AttributeValues, Length)
{
    // A percentage comes back negative, but the sign has to follow the digits directly: "50%"
    // gives -50, "7 %" gives 7. Empty text yields the fallback, blanks alone yield 0.
    const ValueCase cases[] = {
        {"50%", 0, -50}, {"120", 0, 120}, {"  ", 7, 0},
        {"", 7, 7},      {" 8px", 0, 8},  {"-5", 9, 0},
        {"x", 9, 0},     {"7 %", 0, 7},   {"99999999999999", 0, 0x3FFFFFFF},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(c.expected, ParseLength(c.value, c.fallback)) << c.value;
}

TEST(AttributeValues, SignedInt)
{
    const ValueCase cases[] = {
        {"-3", 0, -3}, {"x", 4, 0}, {"", 4, 4}, {" +12x", 0, 12}, {"- 3", 1, 0}, {"-99999999999", 0, -0x3FFFFFFF},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(c.expected, ParseSignedInt(c.value, c.fallback)) << c.value;
}

TEST(AttributeValues, ParsingStopsAtTheEndOfTheValue)
{
    // These views end before their buffers do, so reading too far would show: "1pt" cut to "1p"
    // has to stay 1 and not become -1.
    const std::string text = "12345";
    EXPECT_EQ(12, ParseLength(std::string_view(text.data(), 2), 0));
    EXPECT_EQ(-1, ParseSignedInt(std::string_view("-12", 2), 0));
    EXPECT_EQ(1, ParseFontSize(std::string_view("1pt", 2), 3));
}

TEST(FontHeight, PointsBySizeAndZoom)
{
    struct Case {
        int size, zoom, points;
    };
    const Case cases[] = {
        {3, 2, 12},   {1, 0, 6},   {7, 4, 47},   {0, 2, 7},   {9, 2, 36}, {-10, 4, 19},
        {-10, 2, 10}, {-10, 0, 7}, {-11, 3, 16}, {-10, 1, 8}, {3, 9, 16}, {3, -1, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.points, HtmlFontPoints(c.size, c.zoom)) << c.size << " at " << c.zoom;
    // Size 3 at zoom 2 is 12 points, and 12 * 96 / 72 = 16. In GDI a negative height means
    // character height, not cell height.
    EXPECT_EQ(-16, HtmlFontHeightForDpi(3, 2, 96));
    EXPECT_EQ(-25, HtmlFontHeightForDpi(-10, 4, 96));
    EXPECT_EQ(-13, HtmlFontHeightForDpi(-10, 2, 96));
    EXPECT_EQ(-20, HtmlFontHeightForDpi(3, 2, 120));
}

TEST(FontHeight, MulDivRoundsToNearest)
{
    EXPECT_EQ(25, HtmlMulDiv(19, 96, 72));
    EXPECT_EQ(13, HtmlMulDiv(10, 97, 72));   // 13.47
    EXPECT_EQ(14, HtmlMulDiv(10, 100, 72));  // 13.89
    EXPECT_EQ(2, HtmlMulDiv(3, 1, 2));       // 1.5 away from zero
    EXPECT_EQ(-2, HtmlMulDiv(-3, 1, 2));
    // A zero divisor yields -1, as with the Windows MulDiv.
    EXPECT_EQ(-1, HtmlMulDiv(5, 5, 0));
}

#ifdef _WIN32
TEST(FontHeight, OnADeviceContext)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(-MulDiv(12, GetDeviceCaps(memory, LOGPIXELSY), 72), HtmlFontHeight(memory, 3, 2));
    DeleteDC(memory);
    // A metafile measures with the screen's resolution.
    HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, metafile);
    EXPECT_EQ(-MulDiv(19, dpi, 72), HtmlFontHeight(metafile, -10, 4));
    // Closing returns a new handle, which has to be deleted in turn.
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}
#endif

}  // namespace
