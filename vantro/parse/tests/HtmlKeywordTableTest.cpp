/*
 * Checks the hash table behind the parser's keywords and the entity, tag and attribute tables
 * built on it. The first tests use KeywordHash and small local tables, with bucket counts picked
 * to force or avoid sharing. The ParserTables tests work on shared tables that keep their content
 * between tests, so SetUp fills them each time. The lookups answer 0 or false for a name that is
 * not there.
 */
#include <string>

#include "testing/gtest.h"
#include "vantro/parse/HtmlKeywordTable.h"
#include "vantro/parse/HtmlParserTables.h"

namespace {

// A failed build is fatal in SetUp, so the test body does not run against half-filled tables.
class ParserTables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(BuildParserTables()); }
};

TEST(KeywordHash, FoldsCaseAndSignExtendsBytes)
{
    // An empty name hashes to 0, the value the hash starts from.
    EXPECT_EQ(0u, KeywordHash("", 0));
    // 'B' = 0x42, then 0x41 ^ (0x42 * 2).
    EXPECT_EQ(0x41u ^ (0x42u << 1), KeywordHash("ba", 2));
    // Both spellings fold to upper case and give 0x41 ^ 0x84 = 0xC5; names differing only in case
    // must land in the same bucket to be found.
    EXPECT_EQ(KeywordHash("BA", 2), KeywordHash("ba", 2));
    // A byte above 0x7F counts as a negative value.
    EXPECT_EQ(0xFFFFFF81u, KeywordHash("\x81", 1));
    // The shifted value is 0xFFFFFF02, so the high bits cancel and the result is 0x83.
    EXPECT_EQ(0xFFFFFF81u ^ (0xFFFFFF81u << 1), KeywordHash("\x81\x81", 2));
}

TEST(HtmlKeywordTable, InsertOverwritesTheSameNameInAnyCase)
{
    // The third insert finds the node of the first and replaces its value, so two nodes remain and
    // "alpha" gives 3.
    HtmlKeywordTable table(7);
    table.Insert(HTML_KEYWORD("Alpha", 1));
    table.Insert(HTML_KEYWORD("beta", 2));
    table.Insert(HTML_KEYWORD("ALPHA", 3));
    EXPECT_EQ(2u, table.Count());
    uint32_t value = 0;
    ASSERT_TRUE(table.Lookup("alpha", &value));
    EXPECT_EQ(3u, value);
    // The length takes part in the match: neither a shorter nor a longer text finds "alpha".
    EXPECT_FALSE(table.Lookup("alph", &value));
    EXPECT_FALSE(table.Lookup("alphas", &value));
    // Find looks only in the bucket it is given.
    const uint32_t bucket = KeywordHash("beta") % table.BucketCount();
    EXPECT_NE(nullptr, table.Find(bucket, "BETA", 4));
    EXPECT_EQ(nullptr, table.Find((bucket + 1) % table.BucketCount(), "BETA", 4));
    table.Clear();
    EXPECT_EQ(0u, table.Count());
    // The bucket count survives Clear, so a bucket computed as hash % BucketCount() stays in
    // range.
    EXPECT_EQ(7u, table.BucketCount());
    EXPECT_FALSE(table.Lookup("beta", &value));
}

TEST(HtmlKeywordTable, NamesSharingABucketStayApart)
{
    // With one bucket every hash modulo 1 is 0, so only comparing the names can tell the entries
    // apart.
    HtmlKeywordTable table(1);
    table.Insert(HTML_KEYWORD("one", 1));
    table.Insert(HTML_KEYWORD("two", 2));
    table.Insert(HTML_KEYWORD("three", 3));
    uint32_t value = 0;
    ASSERT_TRUE(table.Lookup("TWO", &value));
    EXPECT_EQ(2u, value);
    ASSERT_TRUE(table.Lookup("one", &value));
    EXPECT_EQ(1u, value);
    EXPECT_EQ(3u, table.Count());
}

TEST_F(ParserTables, TagNamesIgnoreCase)
{
    // Several names may share one id, such as "strong" with Bold and "xmp" with Pre. The slash
    // belongs to the name looked up, so "br/" is unknown and gives 0.
    const std::pair<const char*, int> cases[] = {
        {"Body", HtmlTag::Body},
        {"BODY", HtmlTag::Body},
        {"body", HtmlTag::Body},
        {"strong", HtmlTag::Bold},
        {"EM", HtmlTag::Italic},
        {"del", HtmlTag::Strike},
        {"h6", HtmlTag::H6},
        {"menu", HtmlTag::Ul},
        {"XMP", HtmlTag::Pre},
        {"!DOCTYPE", HtmlTag::Doctype},
        {"textarea", HtmlTag::TextArea},
        {"small", HtmlTag::Small},
        {"h7", 0},
        {"tbody", 0},
        {"br/", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, LookupTagId(c.first)) << c.first;
    // Ids end at 62 while the table holds 69 names, so a name count is no bound for an id.
    EXPECT_EQ(62, HtmlTag::Last);
}

TEST_F(ParserTables, AttributeNamesIgnoreCase)
{
    // "topmargin" and "margintop" are two names of one id. "margin" is only a part of known names
    // and gives 0.
    const std::pair<const char*, int> cases[] = {
        {"TopMargin", HtmlAttr::MarginTop},
        {"margintop", HtmlAttr::MarginTop},
        {"LEFTMARGIN", HtmlAttr::MarginLeft},
        {"http-equiv", HtmlAttr::HttpEquiv},
        {"Control-StyleEx", HtmlAttr::ControlStyleEx},
        {"style", HtmlAttr::Style},
        {"bgcolor", HtmlAttr::BgColor},
        {"rowspan", 62},
        {"onclick", 0},
        {"margin", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, LookupAttributeId(c.first)) << c.first;
    EXPECT_EQ(63, HtmlAttr::Last);
}

TEST_F(ParserTables, EntitiesGiveTheirByteOrAQuestionMark)
{
    // An entity yields exactly one byte. Those without a byte of their own here give '?', which is
    // still a successful lookup, unlike an unknown name.
    const std::pair<const char*, unsigned char> cases[] = {
        {"nbsp", ' '},  {"NBSP", ' '},   {"apos", '\''},  {"quot", '"'},   {"amp", '&'},  {"LT", '<'},   {"gt", '>'},
        {"cent", 0xA2}, {"brvbar", '|'}, {"Ccedil", '?'}, {"ccedil", '?'}, {"copy", '?'}, {"yuml", '?'}, {"THORN", '?'},
    };
    for (const auto& c : cases) {
        unsigned char byte = 0;
        ASSERT_TRUE(LookupEntity(c.first, &byte)) << c.first;
        EXPECT_EQ(c.second, byte) << c.first;
    }
    // False means the name is not in the table; the tokenizer then leaves the text as written.
    unsigned char byte = 0;
    EXPECT_FALSE(LookupEntity("bogus", &byte));
    EXPECT_FALSE(LookupEntity("euro", &byte));
}

TEST_F(ParserTables, BuildingTwiceKeepsTheCountsAndClearingEmptiesThem)
{
    // 101 entity rows, of which 30 pairs differ only in case and share one node.
    const uint32_t counts[] = {71, 69, 65};
    // In the order of the counts above: entities, tags, attributes.
    HtmlKeywordTable* tables[] = {&HtmlEntityTable(), &HtmlTagTable(), &HtmlAttributeTable()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counts[i], tables[i]->Count());
    BuildParserTables();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counts[i], tables[i]->Count());

    ClearParserTables();
    for (HtmlKeywordTable* table : tables) {
        EXPECT_EQ(0u, table->Count());
        EXPECT_EQ(397u, table->BucketCount());
    }
    // An empty table answers like an unknown name, so a missing build shows up as tags that are
    // not recognised.
    EXPECT_EQ(0, LookupTagId("body"));
    BuildParserTables();
    EXPECT_EQ(HtmlTag::Body, LookupTagId("body"));
    EXPECT_EQ(69u, HtmlTagTable().Count());
}

}  // namespace
