/*
 * Checks how script text is cut into tokens, filed under script names and handed out, and how
 * key=value lists are read. Take selects a script and pops until the list is empty, turning each
 * token into a string of its kind and text. The table uses a fresh lexer for each case; a later
 * test keeps one lexer across several selections, where order matters because popping consumes
 * tokens.
 */
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "behavior/CLex.h"
#include "testing/gtest.h"

namespace {

using FsmScript::CLex;

// Tokens as "<kind>:<text>", taken off the script's list; "no script" when it is not there.
std::vector<std::string> Take(CLex& lex, const std::string& script)
{
    if (!lex.SelectScript(script))
        return {"no script"};
    // Stays empty for a script that exists but is used up, unlike the answer for an unknown name.
    std::vector<std::string> tokens;
    for (FsmScript::TokenPtr token = lex.PopToken(); token; token = lex.PopToken())
        tokens.push_back(std::to_string(token->kind) + ":" + token->text);
    return tokens;
}

struct LexCase {
    const char* what;
    std::string text;
    // An empty name asks for the tokens that stand before the first named header.
    std::string script;
    std::vector<std::string> tokens;
};

// Failures name the case.
void PrintTo(const LexCase& c, std::ostream* os)
{
    *os << c.what;
}

class LexLines : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexLines, GiveTheirTokens)
{
    CLex lex(GetParam().text);
    EXPECT_EQ(Take(lex, GetParam().script), GetParam().tokens) << GetParam().what;
}

// A line ends at CR LF. Its first character sets the kind and is cut off ({ 0, } 1, # 2, % 4),
// other text is kind 5 and stays whole, and a blank followed by param= opens a parameter of kind
// 3. So "#say param=actor=0 param= param=text=hi" gives 2:say, 3:actor=0 and 3:text=hi.
INSTANTIATE_TEST_SUITE_P(
    Table, LexLines,
    ::testing::Values(
        LexCase{"kinds by first character",
                "{ start\r\n#say\r\n%pct\r\n}}\r\nYes",
                "",
                {"0: start", "2:say", "4:pct", "1:}", "5:Yes"}},
        LexCase{"parameters, an empty one dropped",
                "#say param=actor=0 param= param=text=hi",
                "",
                {"2:say", "3:actor=0", "3:text=hi"}},
        LexCase{"no blank before param=", "#sayparam=actor=0", "", {"2:sayparam=actor=0"}},
        LexCase{"LF alone ends no line", "#say param=a\n{ param=b\n}", "", {"2:say", "3:a\n{", "3:b\n}"}},
        LexCase{"comments and blank lines",
                "  // note\r\n   \r\n\r\n\t#say // not a comment\r\n/\r\n//",
                "",
                {"2:say // not a comment", "5:/"}},
        LexCase{"lines are trimmed", "  \t#say param=  x  \t\r\n  }  ", "", {"2:say", "3:x", "1:"}},
        LexCase{"'@' words that are not headers are text",
                "@names\r\n@name:\r\n@other param=x",
                "",
                {"5:@names", "5:@name:", "5:@other", "3:x"}},
        LexCase{"header without a name", "#a\r\n@name\r\n@name param=", "", {"2:a", "6:name", "6:name"}},
        LexCase{
            "file information", "@fileinfo param=a param=b\r\n@name param=s\r\n#x", "", {"7:fileinfo", "3:a", "3:b"}},
        LexCase{"header with a condition",
                "@name param=greet param=regexp=hour > 8 param=x\r\n#hi\r\n}",
                "greet",
                {"2:hi", "1:"}},
        LexCase{"first of two scripts of one name", "@name param=s\r\n#one\r\n@name param=s\r\n#two", "s", {"2:one"}},
        LexCase{"database header before the script's own",
                "@name param=s param=regexp=null\r\n@name param=s\r\n#x",
                "s",
                {"2:x"}},
        LexCase{"header right after a header", "@name param=a\r\n@name param=b\r\n#x", "a", {"no script"}},
        LexCase{"names are case-sensitive", "@name param=Greet\r\n#x", "greet", {"no script"}},
        LexCase{"a blank name", "@name param=   param=c\r\n#x", "", {"2:x"}},
        LexCase{
            "GBK bytes pass through", "#say param=text=\xc4\xe3\xba\xc3", "", {"2:say", "3:text=\xc4\xe3\xba\xc3"}}));

TEST(LexTest, ScriptsAreServedByNameAndConsumedOnce)
{
    CLex lex("#before\r\n}\r\n@name param=one\r\n#a\r\n@name param=two\r\n#b param=x\r\n}");
    ASSERT_TRUE(lex.SelectScript("two"));
    ASSERT_TRUE(lex.PeekToken());
    EXPECT_EQ(lex.PeekToken()->text, "b");
    EXPECT_EQ(lex.PeekToken()->text, "b");  // peeking takes nothing
    // Script two was only peeked at, so switching away leaves its list whole, as the Take of two
    // below shows.
    EXPECT_EQ(Take(lex, "one"), (std::vector<std::string>{"2:a"}));
    EXPECT_EQ(Take(lex, ""), (std::vector<std::string>{"2:before", "1:"}));
    EXPECT_EQ(Take(lex, "two"), (std::vector<std::string>{"2:b", "3:x", "1:"}));
    // Selected again, the script has no tokens left.
    EXPECT_TRUE(lex.SelectScript("two"));
    EXPECT_FALSE(lex.PopToken());
    EXPECT_FALSE(lex.SelectScript("three"));
    EXPECT_FALSE(lex.PeekToken());
}

TEST(LexTest, TransitionScriptOfTheServer)
{
    // The blank after _tran is not part of the name, and the inner block comes out flat, its
    // braces as ordinary tokens in line order.
    CLex lex(
        "@name param=_tran \r\n#say param=actor=0 param=action=stand,rotate=90\r\n{\r\n"
        "#say param=actor=1 param=action=sit,rotate=-45\r\n{\r\nholder\r\n}\r\n}");
    EXPECT_EQ(Take(lex, "_tran"),
              (std::vector<std::string>{"2:say", "3:actor=0", "3:action=stand,rotate=90", "0:", "2:say", "3:actor=1",
                                        "3:action=sit,rotate=-45", "0:", "5:holder", "1:", "1:"}));
}

TEST(LexTest, KeyValueLists)
{
    // A pair needs one key and one value. In the third list only a==b survives: c= and =d lack a
    // side, e=f=g has three parts and h has no equals sign. A repeated key keeps its last value.
    struct Case {
        std::string text;
        std::map<std::string, std::string> pairs;
    } cases[] = {
        {"action=walk,rotate=90", {{"action", "walk"}, {"rotate", "90"}}},
        {" a = 1 , a=2 ", {{"a", "2"}}},
        {"a==b,c=,=d,e=f=g,,h", {{"a", "b"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> map;
        EXPECT_EQ(FsmScript::ParseKeyValueList(c.text, map), static_cast<int>(c.pairs.size())) << c.text;
        EXPECT_EQ(map, c.pairs) << c.text;
    }
    std::map<std::string, std::string> kept{{"x", "1"}};
    // The map is not emptied first and the result is its size, not the number of pairs read: x
    // from before plus y makes 2.
    EXPECT_EQ(FsmScript::ParseKeyValueList("y=2", kept), 2);
}

}  // namespace
