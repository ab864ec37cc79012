// Cutting text at delimiters, at separators, into lines and into key-value pairs.
#include "foundation/core/TextSplit.h"

#include "testing/gtest.h"

using Pieces = std::vector<std::string>;

TEST(TextSplit, SplitByDelimitersDropsEmptyPieces)
{
    // Old contents show that the output is replaced, not appended to. The return value is the
    // number of pieces.
    Pieces out{"stale"};
    EXPECT_EQ(SplitByDelimiters(out, ",,a,,b,", ","), 2);
    EXPECT_EQ(out, (Pieces{"a", "b"}));
    EXPECT_EQ(SplitByDelimiters(out, "", ","), 0);
    EXPECT_TRUE(out.empty());
    // Lines of a table: any of the two characters cuts.
    EXPECT_EQ(SplitByDelimiters(out, "x\r\ny\n\rz", "\n\r"), 3);
    EXPECT_EQ(out, (Pieces{"x", "y", "z"}));
}

TEST(TextSplit, SplitStringCutsAtEveryOccurrence)
{
    // Emptiness is judged before trimming: "a;; b ;" loses its empty pieces, but the lone space in
    // "a; ;b" is kept and trimmed to "". Matching runs left to right, so ":::x" is cut after two
    // colons and leaves ":x".
    const struct {
        const char* text;
        const char* separator;
        bool trim;
        Pieces pieces;
    } cases[] = {
        {"a;; b ;", ";", true, {"a", "b"}},     {"a; ;b", ";", true, {"a", "", "b"}},
        {"a; ;b", ";", false, {"a", " ", "b"}}, {"x::y", "::", true, {"x", "y"}},
        {":::x", "::", true, {":x"}},           {"", ";", true, {}},
        {"whole", "", true, {"whole"}},  // an empty separator never cuts
    };
    Pieces out;
    for (const auto& c : cases) {
        EXPECT_EQ(SplitString(out, c.text, c.separator, c.trim), int(c.pieces.size())) << c.text;
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

// One more piece than there are separators, so even empty text gives one.
TEST(TextSplit, SplitAtCharKeepsEmptyPieces)
{
    EXPECT_EQ(SplitAtChar("", ';'), Pieces{""});
    EXPECT_EQ(SplitAtChar("a;;b", ';'), (Pieces{"a", "", "b"}));
    EXPECT_EQ(SplitAtChar(";a;", ';'), (Pieces{"", "a", ""}));
}

TEST(TextSplit, StripLinesDropsBlankAndCommentLines)
{
    // Blanks are stripped first, so the indented "/x" counts as a comment; one '/' is enough.
    Pieces lines{"  // a comment", "", "  a  ", "b", "\t/x", "c\t\r"};
    EXPECT_EQ(StripLines(lines, '/'), 3);
    EXPECT_EQ(lines, (Pieces{"a", "b", "c"}));
}

TEST(TextSplit, ParseKeyValuePairsKeepsOnlyExactPairs)
{
    std::map<std::string, std::string> map{{"old", "1"}, {"a", "0"}};
    // "bad" and "x=y=z" are skipped. Two pairs are read, but the 3 matches the map's final size,
    // with "old" kept and "a" overwritten.
    EXPECT_EQ(ParseKeyValuePairs("a=1; b = 2 ;bad;x=y=z", ";", "=", map), 3);
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"old", "1"}, {"a", "1"}, {"b", "2"}}));
}
