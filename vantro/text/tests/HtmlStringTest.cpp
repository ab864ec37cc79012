/*
 * Pins down a byte string that tracks its length and capacity, and the case-insensitive search
 * that goes with it. The tests compare contents by length, so embedded NUL bytes count, and check
 * separately that a terminator follows. Capacity is checked as exact numbers, so a change to the
 * growth rule shows up here even when the text stays right.
 */
#include <cstring>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "vantro/text/HtmlString.h"
#include "vantro/text/HtmlText.h"

namespace {

// Built from pointer and length, so bytes behind an embedded NUL take part in the comparison.
std::string Content(const HtmlString& s)
{
    return std::string(s.Text(), s.Length());
}

TEST(HtmlString, NewAndEmptyStringsHaveNoLengthAndAnEmptyText)
{
    const HtmlString fresh;
    EXPECT_EQ(0u, fresh.Length());
    ASSERT_NE(nullptr, fresh.Text());
    EXPECT_STREQ("", fresh.Text());
    EXPECT_EQ(0u, fresh.Capacity());

    const HtmlString none(static_cast<const char*>(nullptr));
    EXPECT_EQ(0u, none.Length());
    const HtmlString empty("");
    EXPECT_EQ(0u, empty.Length());
    EXPECT_STREQ("", empty.Text());
}

TEST(HtmlString, CreatesFromTextBytesAndCopies)
{
    const HtmlString text("abc");
    EXPECT_EQ("abc", Content(text));
    const char bytes[] = {'x', '\0', 'y'};
    const HtmlString counted(bytes, 3);
    EXPECT_EQ(3u, counted.Length());
    EXPECT_EQ(std::string(bytes, 3), Content(counted));
    // The terminator comes after the counted bytes, at index 3, apart from the NUL among them.
    EXPECT_EQ('\0', counted.Text()[3]);
    const HtmlString none(nullptr, 5);
    EXPECT_EQ(0u, none.Length());
    HtmlString copy(text);
    copy.AppendText("d");
    EXPECT_EQ("abc", Content(text));
    EXPECT_EQ("abcd", Content(copy));
}

TEST(HtmlString, AssignOfEmptyKeepsStorageAndSelfAssignChangesNothing)
{
    HtmlString s("hello");
    const uint32_t capacity = s.Capacity();
    s.Assign(HtmlString());
    EXPECT_EQ(0u, s.Length());
    EXPECT_STREQ("", s.Text());
    EXPECT_EQ(capacity, s.Capacity());

    // As long as "hello", so it fits the existing storage and the capacity check at the end still
    // holds.
    s.Assign("again");
    const HtmlString& self = s;
    s.Assign(self);
    EXPECT_EQ("again", Content(s));
    s.Clear();
    EXPECT_EQ(0u, s.Length());
    EXPECT_EQ(capacity, s.Capacity());
}

TEST(HtmlString, GrowsByFourTimesTheStep)
{
    HtmlString s;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 100; ++i) {
        s.AppendChar('a');
        if (capacities.empty() || capacities.back() != s.Capacity())
            capacities.push_back(s.Capacity());
    }
    // The step runs 4, 16, 64, 256, and the capacities are its running sums. The terminator needs
    // room too, so the 84th character asks for 85 bytes and causes the last growth.
    EXPECT_EQ((std::vector<uint32_t>{4, 20, 84, 340}), capacities);
    EXPECT_EQ(std::string(100, 'a'), Content(s));
}

TEST(HtmlString, GrowsByTheMissingAmountWhenTheStepIsTooSmall)
{
    HtmlString s;
    const std::string big(50, 'b');
    s.AppendText(big.c_str());
    // 50 bytes and the terminator exceed the first step of 4, so the capacity becomes exactly 51.
    // The step still advances, and the next growth adds 16.
    EXPECT_EQ(51u, s.Capacity());
    s.AppendChar('c');
    EXPECT_EQ(51u + 16u, s.Capacity());
}

TEST(HtmlGrowth, StepStopsAt262144)
{
    HtmlGrowth growth;
    uint32_t capacity = 0;
    // Multiplying by four on each call, the step reaches 4^9 = 262144 within these twelve calls.
    // The needed size is 64 bits wide, so adding 1 cannot wrap.
    for (int i = 0; i < 12; ++i)
        capacity = growth.NewCapacity(capacity, uint64_t{capacity} + 1);
    EXPECT_EQ(262144u, growth.step);
    const uint32_t before = capacity;
    capacity = growth.NewCapacity(capacity, uint64_t{capacity} + 1);
    EXPECT_EQ(before + 262144u, capacity);
    EXPECT_THROW(growth.NewCapacity(capacity, uint64_t{1} << 33), std::length_error);
}

TEST(HtmlString, AppendsOtherStringsBytesAndItself)
{
    HtmlString s("ab");
    s.Append(HtmlString("cd"));
    EXPECT_EQ(2u, s.AppendBytes("efgh", 2));
    s.AppendText(nullptr);
    EXPECT_EQ(0u, s.AppendBytes(nullptr, 3));
    // Source and destination share one storage here, so growing it must not lose the bytes still
    // to be copied.
    s.Append(s);
    EXPECT_EQ("abcdefabcdef", Content(s));
    // A text from inside the string's own storage.
    s.AppendText(s.Text() + 10);
    EXPECT_EQ("abcdefabcdefef", Content(s));
}

TEST(HtmlString, EraseMovesTheRestDown)
{
    struct Case {
        uint32_t position, count;
        const char* expected;
    };
    // A count of 10 at position 4 is cut to the two bytes left. Position 6 equals the length, so
    // nothing is removed.
    const Case cases[] = {{0, 2, "cdef"}, {2, 2, "abef"}, {4, 10, "abcd"}, {6, 1, "abcdef"}, {1, 0, "abcdef"}};
    for (const Case& c : cases) {
        HtmlString s("abcdef");
        s.Erase(c.position, c.count);
        EXPECT_EQ(c.expected, Content(s)) << c.position << "," << c.count;
        EXPECT_EQ('\0', s.Text()[s.Length()]);
    }
}

TEST(HtmlString, TrimRemovesBlanksAtBothEnds)
{
    // Vertical tab and form feed count as blanks too; a blank between other characters stays.
    const std::pair<const char*, const char*> cases[] = {
        {"  a b  ", "a b"}, {"   ", ""}, {"\t\r\n\v\fx\f", "x"}, {"x", "x"}, {"", ""}};
    for (const auto& c : cases) {
        HtmlString s(c.first);
        s.Trim();
        EXPECT_EQ(c.second, Content(s)) << '"' << c.first << '"';
    }
}

TEST(HtmlString, CompareNoCaseFoldsAsciiOnly)
{
    EXPECT_EQ(0, HtmlString("Hello").CompareNoCase(HtmlString("hELLO")));
    EXPECT_LT(HtmlString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(HtmlString("abcd").CompareNoCase("ABC"), 0);
    EXPECT_EQ(0, HtmlString().CompareNoCase(""));
    // The trail byte of a double-byte character is never folded: 0x81 'A' and 0x81 'a' differ.
    EXPECT_NE(0, HtmlString("\x81"
                            "A")
                     .CompareNoCase("\x81"
                                    "a"));
    // The 'B' follows a complete pair, so it is an ordinary letter again and folds. The literals
    // are split because the hex escape would otherwise take the 'A' as a further digit.
    EXPECT_EQ(0, HtmlString("\x81"
                            "AB")
                     .CompareNoCase("\x81"
                                    "Ab"));
}

TEST(FindNoCase, TriesEveryBytePosition)
{
    struct Case {
        const char* haystack;
        const char* needle;
        int expected;
    };
    // An empty needle is found at 0, yet an empty haystack gives -1 even for an empty needle.
    // Results are byte offsets: "cab" starts at 2 in "abcABC".
    const Case cases[] = {
        {"Include File", "FILE", 8},
        {"abc", "", 0},
        {"", "", -1},
        {"", "a", -1},
        {"abc", "abcd", -1},
        {"abcABC", "cab", 2},
        {"abc", "x", -1},
        // Inside a double-byte character: its trail byte 'A' is found as a character of its own.
        {"\x81"
         "A",
         "a", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FindNoCase(c.haystack, c.needle)) << c.haystack << " / " << c.needle;
}

}  // namespace
