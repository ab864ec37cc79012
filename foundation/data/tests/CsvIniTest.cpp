#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data/CParserCSV.h"
#include "foundation/data/CTableCSV.h"
#include "foundation/data/IniSection.h"
#include "testing/gtest.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

}  // namespace

TEST(CParserCSV, Grammar)
{
    struct Case {
        const char* what;
        std::string text;
        bool whole;
        Rows rows;
    };
    const Case cases[] = {
        {"header, quoted comma, empty line, doubled quotes",
         "id,name\n1,\"a, b\"\n\n2,\"say \"\"hi\"\" now\"\n",
         true,
         {{"id", "name"}, {"1", "a, b"}, {"2", "say \"hi\" now"}}},
        {"four quotes give two", "\"\"\"\"\"\"", true, {{"\"\""}}},
        {"quoted line break", "\"a\nb\",c", true, {{"a\nb", "c"}}},
        {"blanks", "  \n x ,  \"q\"  ", true, {{"  "}, {" x ", "q"}}},
        {"last line without break", "a,b\r\nc,d", true, {{"a", "b"}, {"c", "d"}}},
        {"CR line ends", "a\rb\r", true, {{"a"}, {"b"}}},
        {"empty fields", "a,,\n,", true, {{"a", "", ""}, {"", ""}}},
        {"quote inside a raw field", "a,b\nc\"d,e\nf", false, {{"a", "b"}}},
        {"text after a closing quote", "a\n\"b\"x,c", false, {{"a"}}},
        {"unterminated quote", "h1,h2\n1,\"abc\n", false, {{"h1", "h2"}}},
        {"GBK text", "名字,等级\n宠物,3", true, {{"名字", "等级"}, {"宠物", "3"}}},
    };
    for (const Case& c : cases) {
        CParserCSV parser;
        ASSERT_TRUE(parser.SetText(c.text.data(), static_cast<int>(c.text.size())));
        Rows rows;
        EXPECT_EQ(parser.Parse(rows), c.whole) << c.what;
        EXPECT_EQ(rows, c.rows) << c.what;
    }
    CParserCSV empty;
    EXPECT_FALSE(empty.SetText("x", 0));
}

TEST(CTableCSV, HeaderAndCells)
{
    CTableCSV table;
    ASSERT_TRUE(table.LoadText("t.txt", "id,level,id\n7,3\n8,4,9\n"));
    EXPECT_EQ(table.GetInt(1, "id", -1), 7) << "a repeated name keeps its first column";
    EXPECT_EQ(table.GetInt(3, "level", 7), 7) << "no such row";
    EXPECT_EQ(table.GetInt(1, "hp", 7), 7) << "no such column";
    int ints[3] = {-1, -1, -1};
    EXPECT_EQ(table.GetInts(2, ints, "level id hp"), 3);
    EXPECT_EQ(ints[0], 4);
    EXPECT_EQ(ints[1], 8);
    EXPECT_EQ(ints[2], -1);

    CTableCSV broken;
    EXPECT_FALSE(broken.LoadText("b.txt", "a,b\n1,\"2"));
    EXPECT_EQ(broken.GetRowCount(), 1u);
    EXPECT_EQ(broken.GetInt(1, "a", 5), 5);
    CTableCSV empty;
    EXPECT_FALSE(empty.LoadText("e.txt", ""));
    EXPECT_EQ(empty.GetInt(1, "a", 5), 5);
}

TEST(IniSection, ListAndMap)
{
    const std::string text =
        "[other]\nx=1\n[scene]\r\n fps = 25 \r\n; comment\r\n   \r\nkey = a=b\r\nkey==b\r\nnoequals\r\nfps=30\r\n"
        "[next]\ny=2";
    std::vector<std::pair<std::string, std::string>> list;
    EXPECT_EQ(ReadIniSectionList(text, "[scene]", list, 0, ';'), 4);
    EXPECT_EQ(list, (std::vector<std::pair<std::string, std::string>>{
                        {"fps", "25"}, {"key", "a=b"}, {"key", "=b"}, {"fps", "30"}}));
    std::map<std::string, std::string> map;
    EXPECT_EQ(ReadIniSectionMap(text, "[scene]", map, 0, ';'), 2);
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"fps", "25"}, {"key", "b"}}));

    EXPECT_EQ(ReadIniSectionMap(text, "[none]", map, 0, ';'), 0);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(ReadIniSectionList("[a]", "[a]", list, 0, ';'), 0);
}

TEST(IniSection, EndsOfSections)
{
    struct Case {
        const char* what;
        std::string text;
        std::string value;
    } cases[] = {
        {"last section without a line break keeps its last character", "[s]\nk=value", "value"},
        {"with a line break", "[s]\nk=value\n", "value"},
        {"a '[' in a value ends the block", "[s]\nk=va[lue\n", "va"},
        {"next section", "[s]\nk=v\n[t]\nk=w", "v"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> map;
        ReadIniSectionMap(c.text, "[s]", map, 0, ';');
        EXPECT_EQ(map["k"], c.value) << c.what;
        std::vector<std::pair<std::string, std::string>> list;
        ASSERT_EQ(ReadIniSectionList(c.text, "[s]", list, 0, ';'), 1) << c.what;
        EXPECT_EQ(list[0].second, c.value) << c.what;
    }
}
