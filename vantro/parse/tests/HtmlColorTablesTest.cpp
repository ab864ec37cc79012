/*
 * Checks that colour text and alignment words turn into the expected numbers. The colour tests
 * share tables that outlive each fixture, so SetUp builds them before every such test, and the
 * test that clears them builds them again. ParseHtmlColor finds names through these tables and
 * otherwise reads digits, which is why it is tried with the tables both filled and empty.
 */
#include <string>

#include "testing/gtest.h"
#include "vantro/parse/HtmlColorTables.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    // Red sits in the lowest byte: Rgb(255, 128, 0) is 0x000080FF, not 0x00FF8000.
    return r | (g << 8) | (b << 16);
}

// A value that no other case yields, so a result equal to it shows that the fallback was returned.
constexpr uint32_t kDefault = 0x00123456;

class ColorTables : public ::testing::Test {
protected:
    void SetUp() override { BuildColorTables(); }
};

TEST_F(ColorTables, ParsesEveryNotation)
{
    // Only the empty text gives the default; unreadable text gives 0. After '#', three to five
    // digits count one per channel without doubling, so "#fff" is 15, 15, 15, and a bad digit
    // counts as 0. Without '#', a text that is no name is one hexadecimal number with red lowest,
    // so "ff0000" is blue, and too large a number stops at 0xFFFFFFFF. With commas the parts are
    // decimal and keep their low byte: 300 - 256 = 44.
    const std::pair<const char*, uint32_t> cases[] = {
        {"", kDefault},
        {"#", 0},
        {"#1", 0},
        {"#12", 0},
        {"#fff", Rgb(15, 15, 15)},
        {"#1234", Rgb(1, 2, 3)},
        {"#ff0000", Rgb(255, 0, 0)},
        {"#FF8000", Rgb(255, 128, 0)},
        {"#ABCDEF99", Rgb(0xAB, 0xCD, 0xEF)},
        {"#zz00g0", Rgb(0, 0, 0)},
        {"#1g2", Rgb(1, 0, 2)},
        {"White", 0x00FFFFFF},
        {"WHITE", 0x00FFFFFF},
        {"white", 0x00FFFFFF},
        {"red", 0x000000FF},
        {"aliceblue", 0x00FFF8F0},
        {"gray", 0x00808080},
        {"Grey", 0x00808080},
        {"YellowGreen", Rgb(0x9A, 0xCD, 0x32)},
        {"ff", 0x000000FF},
        {"ff0000", 0x00FF0000},
        {"0000ff", 0x000000FF},
        {"bad", 0x00000BAD},
        {"red ", 0},
        {"nothing", 0},
        {"  0x1F", 0x1F},
        {"-1", 0xFFFFFFFF},
        {"123456789abc", 0xFFFFFFFF},
        {"255, 128, 0", Rgb(255, 128, 0)},
        {"300,0,0", Rgb(44, 0, 0)},
        {"10,20", Rgb(10, 20, 0)},
        {"10 , 20 , 30", Rgb(10, 20, 30)},
        {"10,,30", Rgb(10, 0, 30)},
        {"1;2,3", Rgb(1, 0, 0)},
        {",", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ParseHtmlColor(c.first, kDefault)) << '"' << c.first << '"';
}

TEST_F(ColorTables, SystemColourNamesGiveTheSystemsColour)
{
    // Compared with HtmlSysColor instead of fixed numbers, because the colours depend on the
    // system's settings.
    EXPECT_EQ(HtmlSysColor(5), ParseHtmlColor("COLOR_window", kDefault));
    EXPECT_EQ(HtmlSysColor(1), ParseHtmlColor("color_desktop", kDefault));
    EXPECT_EQ(HtmlSysColor(20), ParseHtmlColor("COLOR_BTNHILIGHT", kDefault));
#ifdef _WIN32
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), ParseHtmlColor("COLOR_WINDOW", kDefault));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), ParseHtmlColor("COLOR_INFOBK", kDefault));
#endif
}

TEST_F(ColorTables, ParsingStopsAtTheEndOfTheValue)
{
    // The bytes after each view are readable and would change the result, so these fail if parsing
    // runs on to the zero byte. "#abcdef" cut to 4 is "#abc", one digit per channel.
    EXPECT_EQ(0x000000FFu, ParseHtmlColor(std::string_view("redx", 3), kDefault));
    EXPECT_EQ(0x00000012u, ParseHtmlColor(std::string_view("12345", 2), kDefault));
    EXPECT_EQ(Rgb(1, 2, 0), ParseHtmlColor(std::string_view("1,2,3", 3), kDefault));
    EXPECT_EQ(Rgb(0xA, 0xB, 0xC), ParseHtmlColor(std::string_view("#abcdef", 4), kDefault));
}

TEST_F(ColorTables, BuildingTwiceChangesNothingAndClearingEmptiesBoth)
{
    EXPECT_EQ(147u, HtmlColorNameTable().Count());
    EXPECT_EQ(36u, HtmlSysColorTable().Count());
    BuildColorTables();
    EXPECT_EQ(147u, HtmlColorNameTable().Count());
    EXPECT_EQ(36u, HtmlSysColorTable().Count());
    ClearColorTables();
    EXPECT_EQ(0u, HtmlColorNameTable().Count());
    EXPECT_EQ(0u, HtmlSysColorTable().Count());
    // Clearing drops the entries but keeps the buckets.
    EXPECT_EQ(97u, HtmlColorNameTable().BucketCount());
    // Without the tables a name reads as a hexadecimal number.
    EXPECT_EQ(0x00000BEDu, ParseHtmlColor("bed", kDefault));
    // 'w' is no hexadecimal digit, so nothing is read and the result is 0, not the default.
    EXPECT_EQ(0u, ParseHtmlColor("white", kDefault));
    BuildColorTables();
    EXPECT_EQ(0x00FFFFFFu, ParseHtmlColor("white", kDefault));
}

TEST(Align, KeywordsAndAbbreviations)
{
    // The -1 is the fallback handed in by the caller. A word must match as a whole, in any case,
    // or be one of the single letters, so "lefty" and "centre" fall back.
    const std::pair<const char*, int> cases[] = {
        {"CENTER", HtmlAlign::Center},
        {"left", HtmlAlign::Left},
        {"Right", HtmlAlign::Right},
        {"top", HtmlAlign::Top},
        {"middle", HtmlAlign::Middle},
        {"bottom", HtmlAlign::Bottom},
        {"justify", HtmlAlign::Justify},
        {"c", HtmlAlign::Center},
        {"m", HtmlAlign::Middle},
        {"b", HtmlAlign::Bottom},
        {"j", HtmlAlign::Justify},
        {"centre", -1},
        {"", -1},
        {"lefty", -1},
        {"absmiddle", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ParseHtmlAlign(c.first, -1)) << c.first;
}

}  // namespace
