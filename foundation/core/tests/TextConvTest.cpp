// Code-page conversions; the tests run with the Chinese ANSI code page (936, GBK).
#include "foundation/core/TextConv.h"

#include <windows.h>

#include "testing/gtest.h"

namespace {

// The same text in the three forms: narrow literals are GBK, u8 literals UTF-8, u literals UTF-16.
const char kGbk[] = "宠物说：你好，世界！Pet 1";
const char kUtf8[] = u8"宠物说：你好，世界！Pet 1";
const char16_t kWide[] = u"宠物说：你好，世界！Pet 1";

}  // namespace

TEST(TextConv, RunsUnderTheChineseCodePage)
{
    ASSERT_EQ(GetACP(), 936u);
}

TEST(TextConv, ChineseTextRoundTripsThroughAllThreeForms)
{
    std::u16string wide;
    std::string narrow;
    AnsiToWide(kGbk, wide);
    EXPECT_EQ(wide, kWide);
    WideToUtf8(wide.c_str(), narrow);
    EXPECT_EQ(narrow, kUtf8);
    Utf8ToWide(narrow.c_str(), wide);
    EXPECT_EQ(wide, kWide);
    WideToAnsi(wide.c_str(), narrow);
    EXPECT_EQ(narrow, kGbk);

    AnsiToUtf8(kGbk, narrow);
    EXPECT_EQ(narrow, kUtf8);
    Utf8ToAnsi(narrow.c_str(), narrow);
    EXPECT_EQ(narrow, kGbk);
}

TEST(TextConv, NullAndEmptyInputsGiveEmptyResults)
{
    std::u16string wide = u"stale";
    std::string narrow = "stale";
    Utf8ToWide(nullptr, wide);
    EXPECT_TRUE(wide.empty());
    wide = u"stale";
    AnsiToWide("", wide);
    EXPECT_TRUE(wide.empty());
    WideToUtf8(nullptr, narrow);
    EXPECT_TRUE(narrow.empty());
    narrow = "stale";
    WideToAnsi(u"", narrow);
    EXPECT_TRUE(narrow.empty());
    narrow = "stale";
    Utf8ToAnsi("", narrow);
    EXPECT_TRUE(narrow.empty());
    narrow = "stale";
    AnsiToUtf8(nullptr, narrow);
    EXPECT_TRUE(narrow.empty());
}

// Bytes from servers, buddies and files are not trusted to be well formed: nothing fails, and
// the well-formed parts around a bad byte survive.
TEST(TextConv, MalformedInputDoesNotFail)
{
    std::u16string wide;
    std::string narrow;
    Utf8ToWide(
        "ok\xFF\xC0\xE4\xBD"
        "end",
        wide);  // stray byte, overlong lead, cut sequence
    EXPECT_EQ(wide.substr(0, 2), u"ok");
    EXPECT_EQ(wide.substr(wide.size() - 3), u"end");

    AnsiToWide("ab\x81", wide);  // GBK lead byte without its trail byte
    EXPECT_EQ(wide.substr(0, 2), u"ab");

    Utf8ToAnsi("x\xF0\x9F\x98\x80y", narrow);  // a character GBK cannot hold
    ASSERT_GE(narrow.size(), 3u);
    EXPECT_EQ(narrow.front(), 'x');
    EXPECT_EQ(narrow.back(), 'y');

    const char16_t lone[] = {u'a', char16_t(0xD800), u'b', 0};  // unpaired surrogate
    WideToUtf8(lone, narrow);
    EXPECT_EQ(narrow.front(), 'a');
    EXPECT_EQ(narrow.back(), 'b');
    WideToAnsi(lone, narrow);
    EXPECT_EQ(narrow.front(), 'a');
    EXPECT_EQ(narrow.back(), 'b');
}
