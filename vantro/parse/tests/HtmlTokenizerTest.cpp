/*
 * Checks the tokenizer by comparing the exact sequence of events it raises. Recorder overrides the
 * events and writes each as a short line, and Events runs one text through it and returns the
 * lines. FakeIncludes serves included texts from memory and notes each request, so the tests can
 * tell a refused name from a failed load. The numbers in the expected lines are tag and attribute
 * ids, which come from the parser tables the fixture builds first.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "vantro/parse/HtmlParserTables.h"
#include "vantro/parse/HtmlTokenizer.h"

namespace {

// Included texts by name; records what was asked for.
class FakeIncludes : public HtmlIncludeLoader {
public:
    std::map<std::string, std::string> resources;
    std::map<std::string, std::string> files;
    // Every request in order, with resources marked by "RES:" and files by their bare path.
    std::vector<std::string> asked;

    bool LoadResource(const char* name, HtmlString& text) override
    {
        // Noted before the lookup, so requests that fail are counted too.
        asked.push_back(std::string("RES:") + name);
        return Find(resources, name, text);
    }
    bool LoadFile(const char* relativePath, HtmlString& text) override
    {
        asked.push_back(relativePath);
        return Find(files, relativePath, text);
    }

private:
    static bool Find(const std::map<std::string, std::string>& texts, const char* name, HtmlString& text)
    {
        const auto found = texts.find(name);
        if (found == texts.end())
            return false;
        // The size is passed on explicitly, so zero bytes inside a text reach the tokenizer
        // instead of ending the text.
        text.AssignBytes(found->second.data(), static_cast<uint32_t>(found->second.size()));
        return true;
    }
};

// The events as lines: "text" runs of adjacent bytes, "<id a=v ...>" begin tags with attribute
// ids and values, "</id>" end tags, "!comment" comments, and "end" for the end of input.
class Recorder : public HtmlTokenizer {
public:
    // The text must outlive the recorder.
    Recorder(const std::string& text, HtmlIncludeLoader* includes = nullptr)
        : HtmlTokenizer(text.data(), static_cast<uint32_t>(text.size()), includes)
    {
    }

    std::vector<std::string> events;
    // The PRE state as it was when the input ran out.
    bool preAtEnd = false;

protected:
    void OnBeginTag(int id, const HtmlAttributeList& attributes) override
    {
        // The values are views that end with this event, so they are copied into the line.
        std::string line = "<" + std::to_string(id);
        for (const HtmlAttribute& a : attributes)
            line += " " + std::to_string(a.id) + "=" + std::string(a.Value());
        events.push_back(line + ">");
    }
    void OnEndTag(int id) override { events.push_back("</" + std::to_string(id) + ">"); }
    void OnComment(const char* text, uint32_t length) override
    {
        events.push_back("!" + std::string(text, length));
        // The base class carries out the include, so without this call no include would be read.
        // Recording first puts the comment's line ahead of everything the included text raises.
        HtmlTokenizer::OnComment(text, length);
    }
    void OnChar(char byte) override
    {
        // The first byte after another kind of event opens a new line. The leading quote mark
        // keeps text apart from the lines of other events.
        if (events.empty() || events.back().compare(0, 1, "'") != 0)
            events.push_back("'");
        events.back() += byte;
    }
    void OnEndOfInput() override
    {
        preAtEnd = IsPreformatted();
        events.push_back("end");
    }
};

// The tokenizer reads the text without copying it; a temporary string passed here lives until the
// call has returned, which is long enough.
std::vector<std::string> Events(const std::string& text, HtmlIncludeLoader* includes = nullptr)
{
    Recorder recorder(text, includes);
    EXPECT_TRUE(recorder.Run());
    return recorder.events;
}

using Lines = std::vector<std::string>;

class Tokenizer : public ::testing::Test {
protected:
    // Names are looked up in these shared tables, and with empty ones no tag would be recognised.
    void SetUp() override { BuildParserTables(); }
};

TEST_F(Tokenizer, TextAndTagEvents)
{
    struct Case {
        const char* text;
        Lines expected;
    };
    // A run of spaces and line breaks gives one space, and the run continues across a tag: in "x
    // <b> y" the second space is dropped. An unknown tag raises nothing, so in "1 < 2 and 3 > 2"
    // everything between the angle brackets vanishes. A '>' ends the tag even inside quotes, but a
    // '<' inside the tag first needs a '>' of its own. An unquoted value ends at a space, not at a
    // tab. The end of the input closes an open tag.
    const Case cases[] = {
        {"", {"end"}},
        {"a  \r\n b", {"'a b", "end"}},
        {"x <b> y", {"'x ", "<3>", "'y", "end"}},
        {"x </b> y", {"'x ", "</3>", "'y", "end"}},
        {"x </b>  y", {"'x ", "</3>", "'y", "end"}},
        {"x</b> y", {"'x", "</3>", "' y", "end"}},
        {"<input> x", {"<45>", "' x", "end"}},
        {"a</td> b", {"'a", "</8>", "'b", "end"}},
        {"1 < 2 and 3 > 2", {"'1 2", "end"}},
        {"<td width=5 nowrap>", {"<8 6=5 16=>", "end"}},
        {"<font color=\"#ff0000\" face='a b' size=+1\tx>t", {"<2 12=#ff0000 13=a b 5=+1\tx>", "'t", "end"}},
        {"<img SRC = \"a>b\">c", {"<7 11=a>", "'b\">c", "end"}},
        {"<a href=x href=y onclick=z>", {"<16 9=x 9=y 0=z>", "end"}},
        {"<a title=\"x<y\">z\">w", {"<16 10=x<y 0=>", "'w", "end"}},
        {"< / b >x", {"</3>", "'x", "end"}},
        {"<br/>x", {"'x", "end"}},
        {"<BR>x", {"<15>", "'x", "end"}},
        {"<!DOCTYPE html>x", {"<41 0=>", "'x", "end"}},
        {"<!-- a > b -->c", {"! a > b ", "'c", "end"}},
        {"<!---->c", {"!--", "'c", "end"}},
        {"a<b", {"'a", "<3>", "end"}},
        {"a<b c=\"d", {"'a", "<3 0=d>", "end"}},
        {"表<b>格", {"'表", "<3>", "'格", "end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Events(c.text)) << c.text;
}

TEST_F(Tokenizer, Entities)
{
    struct Case {
        const char* text;
        Lines expected;
    };
    // A decoded '<' is text and never opens a tag. The semicolon may be missing, and an unknown
    // name stays as written. Numbers are decimal and keep their low byte: 20013 is 0x4E2D, which
    // leaves 0x2D, a '-', and 256 leaves 0, which is dropped. A decoded space or line feed joins a
    // run of spaces like a typed one.
    const Case cases[] = {
        {"&LT;b&gt;", {"'<b>", "end"}},
        {"&lt;b>x", {"'<b>x", "end"}},
        {"&nbsp x", {"' x", "end"}},
        {"a&nbsp;&nbsp;b", {"'a b", "end"}},
        {"&bogus;", {"'&bogus;", "end"}},
        {"&amp", {"'&", "end"}},
        {"&amp&lt;", {"'&lt;", "end"}},
        {"&&amp;", {"'&&", "end"}},
        {"&;", {"'&;", "end"}},
        {"&#65;&#66", {"'AB", "end"}},
        {"&#20013;", {"'-", "end"}},
        {"&#60;b>", {"'<b>", "end"}},
        {"&copy;&cent;", {"'?\xA2", "end"}},
        {"&#10;x", {"' x", "end"}},
        {"&abcdefghijklmnop;", {"'&abcdefghijklmnop;", "end"}},
        // Zero bytes never reach the text.
        {"a&#0;b&#x41;c&#256;d", {"'abcd", "end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Events(c.text)) << c.text;
}

TEST_F(Tokenizer, ZeroBytesInTheInputAreLeftOut)
{
    // The length of 8 is given because the literal holds zero bytes. The one inside the tag is
    // dropped as well, so the name is still "b".
    const std::string text("a\0b<b\0>c", 8);
    EXPECT_EQ((Lines{"'ab", "<3>", "'c", "end"}), Events(text));
}

TEST_F(Tokenizer, PreformattedTextPassesEveryByte)
{
    // CR, LF, tab and repeated spaces all pass inside PRE; after the end tag the two spaces become
    // one again.
    EXPECT_EQ((Lines{"<31>", "'a  \r\n\t b", "</31>", "' c", "end"}), Events("<pre>a  \r\n\t b</pre>  c"));
    // Not a stack: the first end tag ends the mode.
    EXPECT_EQ((Lines{"<31>", "<31>", "'a ", "</31>", "'b c", "end"}), Events("<pre><xmp>a </pre>b  c"));
    // Entities still decode in PRE, and a tag right after one keeps the space.
    EXPECT_EQ((Lines{"<31>", "'&\t", "<3>", "' x", "end"}), Events("<pre>&amp;\t<b> x"));
}

TEST_F(Tokenizer, TextAreaIsRawText)
{
    // A begin tag inside TEXTAREA comes out as text, while end tags still raise their events, here
    // the one for "b".
    EXPECT_EQ((Lines{"<47>", "'<b>x", "</3>", "</47>", "end"}), Events("<textarea><b>x</b></textarea>"));
    EXPECT_EQ((Lines{"<47 8=t>", "' a\r\n  <font x>b", "</47>", "'c", "end"}),
              Events("<textarea name=t> a\r\n  <font x>b</textarea>c"));
    // A named string, because it must outlive the recorder that reads it.
    const std::string text = "<textarea>x";
    Recorder open(text);
    open.Run();
    // Nothing closes the TEXTAREA, so the mode still holds when the input ends.
    EXPECT_TRUE(open.preAtEnd);
}

TEST_F(Tokenizer, IncludesReadResourcesAndFilesAndResume)
{
    FakeIncludes includes;
    // The page includes a file, which in turn includes a resource. Each text resumes after its
    // comment, so 'y' comes last. Spaces around '=' and around the name are accepted, and the
    // loader gets the trimmed name.
    includes.resources["head"] = "<b>R</b>";
    includes.files["part/a.htm"] = "A&amp;<!-- #include virtual=\"RES:head\" -->";
    const Lines events = Events("x<!--#include virtual = \" part/a.htm \" -->y", &includes);
    EXPECT_EQ((Lines{"'x", "!#include virtual = \" part/a.htm \" ", "'A&", "! #include virtual=\"RES:head\" ", "<3>",
                     "'R", "</3>", "'y", "end"}),
              events);
    EXPECT_EQ((Lines{"part/a.htm", "RES:head"}), includes.asked);
}

TEST_F(Tokenizer, AFailedIncludeShowsTheFailureText)
{
    FakeIncludes includes;
    // The failure text is markup read like an included text, so it raises tag events of its own
    // before the page goes on with 'b'. The second case also shows that virtual="..." alone is
    // enough for an include.
    EXPECT_EQ((Lines{"'a", "!#include virtual=\"missing.htm\"", "<14>", "<3>", "<32>",
                     "'could not load include file 'missing.htm'", "</32>", "</3>", "</14>", "'b", "end"}),
              Events("a<!--#include virtual=\"missing.htm\"-->b", &includes));
    // Without a loader as well.
    EXPECT_EQ((Lines{"!virtual=\"x\"", "<14>", "<3>", "<32>", "'could not load include file 'x'", "</32>", "</3>",
                     "</14>", "end"}),
              Events("<!--virtual=\"x\"-->"));
}

TEST_F(Tokenizer, CommentsWithoutADirectiveAreIgnored)
{
    FakeIncludes includes;
    // No value, no quotes, no closing quote, the name in capitals, and another attribute: none of
    // these names a text to read.
    const char* texts[] = {"<!-- virtual -->", "<!-- virtual=x -->", "<!-- virtual=\"x -->", "<!-- VIRTUAL=\"x\" -->",
                           "<!-- file=\"x\" -->"};
    for (const char* text : texts) {
        const Lines events = Events(text, &includes);
        EXPECT_EQ("end", events.back()) << text;
        // Just the comment and the end; a failed include would have added the failure text.
        EXPECT_EQ(2u, events.size()) << text;
    }
    EXPECT_TRUE(includes.asked.empty());
}

TEST_F(Tokenizer, IncludesStayInsideTheBaseFolder)
{
    const std::pair<const char*, bool> names[] = {
        {"a.htm", true},
        {"sub/a.htm", true},
        {"sub\\a.htm", true},
        {"./a.htm", true},
        {"a..b.htm", true},
        {"表格.htm", true},
        {"", false},
        {"/etc/passwd", false},
        {"\\\\host\\share", false},
        {"C:\\boot.ini", false},
        {"c:a.htm", false},
        {"../a.htm", false},
        {"sub/../../a", false},
        {"sub\\..\\a", false},
        {"..", false},
        {"sub/. ./a", false},
        {"sub/.../a", false},
        {"a.htm:stream", false},
        {"file://x", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(n.second, HtmlTokenizer::IsSafeIncludeName(n.first)) << n.first;

    FakeIncludes includes;
    // The loader does have a text under this name, so only the name check can keep it out; the
    // empty request list shows that the loader was not called.
    includes.files["../secret"] = "leak";
    const Lines events = Events("<!--#include virtual=\"../secret\"-->", &includes);
    EXPECT_TRUE(includes.asked.empty());
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "'could not load include file '../secret'"));
}

TEST_F(Tokenizer, IncludeDepthIsBounded)
{
    FakeIncludes includes;
    // The page loads the file once and each copy loads the next, up to 8 nested texts. The ninth
    // include is refused before the loader is asked, so the text is eight 's', the failure text,
    // then eight 'e' as the levels resume.
    includes.files["self.htm"] = "s<!--#include virtual=\"self.htm\"-->e";
    const Lines events = Events("<!--#include virtual=\"self.htm\"-->", &includes);
    EXPECT_EQ(HtmlTokenizer::kMaxIncludeDepth, includes.asked.size());
    std::string text;
    for (const std::string& line : events) {
        // Joins the text lines without their quote mark, leaving out tags and comments.
        if (line[0] == '\'')
            text += line.substr(1);
    }
    EXPECT_EQ(std::string(HtmlTokenizer::kMaxIncludeDepth, 's') + "could not load include file 'self.htm'" +
                  std::string(HtmlTokenizer::kMaxIncludeDepth, 'e'),
              text);
}

TEST_F(Tokenizer, ZeroBytesOfAnIncludedResourceAreLeftOut)
{
    FakeIncludes includes;
    // The length of 5 keeps the three zero bytes in the string. They are dropped on reading, and
    // the end of the included text raises no event, so "ab" and 'y' form one run.
    includes.resources["R"] = std::string("ab\0\0\0", 5);
    EXPECT_EQ((Lines{"'x", "!#include virtual=\"RES:R\"", "'aby", "end"}),
              Events("x<!--#include virtual=\"RES:R\"-->y", &includes));
}

TEST_F(Tokenizer, ATagMaySpanTheEndOfAnInclude)
{
    FakeIncludes includes;
    // The included text ends inside the tag, and reading goes on in the page with " size=1>", so
    // one tag carries both attributes.
    includes.files["open.htm"] = "a<font color=red";
    EXPECT_EQ((Lines{"!#include virtual=\"open.htm\"", "'a", "<2 12=red 5=1>", "'b", "end"}),
              Events("<!--#include virtual=\"open.htm\"--> size=1>b", &includes));
}

}  // namespace
