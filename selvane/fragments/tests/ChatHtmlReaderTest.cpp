/*
 * Runs the chat HTML reader over small fragments and compares the callbacks it makes with an
 * expected string. A recording sink passed to the reader turns each callback into a short text and
 * appends it to one log, so a single comparison checks the order of events, their content and
 * where text was split into runs. The table of fragments shares one test body; separate tests
 * cover an explicit length, stopping through the abort flag and the entity helper by itself. The
 * log and the countdown are not reset, so each test builds a fresh sink.
 */
#include "selvane/fragments/ChatHtmlReader.h"

#include <string>

#include "testing/gtest.h"

namespace {

using Selvane::ChatHtmlReader;
using Selvane::ChatHtmlTag;

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\u" + std::to_string(static_cast<int>(c));
        }
    }
    return out;
}

// Writes every event as a short text: C(run) S(name attr=value …) E(name) M(comment), with B and Z
// for the begin and end of the fragment.
class RecordingSink : public Selvane::ChatHtmlSink {
public:
    std::string log;
    // How many events may pass before the next one sets abort; a negative value lets reading run
    // to the end.
    int stopAfter = -1;

    void BeginParse(void*, bool& abort) override { Add("B", abort); }
    void StartTag(const ChatHtmlTag& tag, void*, bool& abort) override
    {
        std::string text = "S(" + Narrow(tag.name);
        for (const auto& attribute : tag.attributes) {
            // The equals sign is written even for an attribute without a value, so <font disabled>
            // gives S(font disabled=).
            text += " " + Narrow(attribute.name) + "=" + Narrow(attribute.value);
        }
        Add(text + ")", abort);
    }
    void EndTag(const ChatHtmlTag& tag, void*, bool& abort) override { Add("E(" + Narrow(tag.name) + ")", abort); }
    void Characters(const std::u16string& text, void*, bool& abort) override { Add("C(" + Narrow(text) + ")", abort); }
    void Comment(const std::u16string& text, void*, bool& abort) override { Add("M(" + Narrow(text) + ")", abort); }
    void EndParse(void*, bool& abort) override { Add("Z", abort); }

private:
    // Logs first and counts afterwards, so the event that aborts is itself in the log. With
    // stopAfter at 2 the count goes to 1, 0 and -1, and the third event sets abort.
    void Add(const std::string& event, bool& abort)
    {
        log += event;
        if (stopAfter >= 0 && --stopAfter < 0)
            abort = true;
    }
};

struct ReaderCase {
    const char16_t* fragment;
    const char* events;
};

class ChatHtmlReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ChatHtmlReaderCases, DeliversTheEvents)
{
    RecordingSink sink;
    ChatHtmlReader reader(sink);
    reader.Read(GetParam().fragment);
    // The fragment is printed on failure, since the logs alone do not tell which table entry they
    // came from.
    EXPECT_EQ(sink.log, GetParam().events) << Narrow(GetParam().fragment);
}

// An empty fragment gives no events, not even B and Z, while one of white space alone gives both.
// Broken markup usually comes through as literal text, as <b without its bracket does, but <>
// vanishes and still splits the run around it. The value 65601 is 65536 + 65, so its low 16 bits
// are 65, the letter A.
INSTANTIATE_TEST_SUITE_P(
    Fragments, ChatHtmlReaderCases,
    ::testing::Values(
        ReaderCase{u"", ""}, ReaderCase{u"  \r\n", "BZ"},
        // Character references
        ReaderCase{u"&lt;b&gt;", "BC(<b>)Z"}, ReaderCase{u"&AMP;&#65;&#x41;&#X42;", "BC(&AAB)Z"},
        ReaderCase{u"a&nbsp;b", "BC(a&nbsp;b)Z"}, ReaderCase{u"a & b", "BC(a & b)Z"},
        ReaderCase{u"x&#65 y;z", "BC(xAz)Z"}, ReaderCase{u"&#;x", "BC(&#;x)Z"}, ReaderCase{u"&#q1;", "BC(&#q1;)Z"},
        ReaderCase{u"&a;", "BC(&a;)Z"}, ReaderCase{u"a&#x;b", "BC(ab)Z"},
        ReaderCase{u"&#65601;", "BC(A)Z"},  // cut to 16 bits
        // White space at the ends, next to tags and inside runs
        ReaderCase{u"  a <b> c  ", "BC(a )S(b)C( c)Z"}, ReaderCase{u"a\tb\r\nc", "BC(a\tb\r\nc)Z"},
        // Tags
        ReaderCase{u"<B>w</B>", "BS(B)C(w)E(B)Z"}, ReaderCase{u"x</b >", "BC(x</b >)Z"},
        ReaderCase{u"<br/><br>", "BS(br)E(br)S(br)Z"}, ReaderCase{u"<br />", "BS(br)E(br)Z"},
        ReaderCase{u"<>x", "BC(x)Z"}, ReaderCase{u"a<>b", "BC(a)C(b)Z"}, ReaderCase{u"a < b", "BC(a < b)Z"},
        ReaderCase{u"1<2", "BC(1<2)Z"}, ReaderCase{u"<b", "BC(<b)Z"}, ReaderCase{u"<b*>x", "BC(<b*>x)Z"},
        ReaderCase{u"<x-y.z:w_1>", "BS(x-y.z:w_1)Z"},
        ReaderCase{u"<unknown a=1>t</unknown>", "BS(unknown a=1)C(t)E(unknown)Z"},
        // Attributes
        ReaderCase{u"<font size=12 color=\"#ff0000\" face='A B'>", "BS(font size=12 color=#ff0000 face=A B)Z"},
        ReaderCase{u"<img src=\"a.gif\" src=\"b.gif\"/>", "BS(img src=a.gif src=b.gif)E(img)Z"},
        ReaderCase{u"<a href = \"u\">", "BC(<a href = \"u\">)Z"}, ReaderCase{u"<a href= \"u\">", "BS(a href=u)Z"},
        ReaderCase{u"<font face=\" a\tb\r\nc &amp; \">", "BS(font face=a b c &)Z"},
        ReaderCase{u"<font face=\"Tahoma>hello", "BC(<font face=\"Tahoma>hello)Z"},
        ReaderCase{u"<font size=", "BC(<font size=)Z"}, ReaderCase{u"<font size=1", "BC(<font size=1)Z"},
        ReaderCase{u"<font disabled>", "BS(font disabled=)Z"}, ReaderCase{u"<font 1=2>x", "BS(font)C(x)Z"},
        ReaderCase{u"<img src=a/b>", "BC(<img src=a/b>)Z"}, ReaderCase{u"<font =x", "BC(<font =x)Z"},
        // Comments
        ReaderCase{u"<!-- note -->text", "BM( note )C(text)Z"}, ReaderCase{u"<img src=\"a\"><!---->", "BS(img src=a)Z"},
        ReaderCase{u"a<!-- open", "BC(a)M( open)Z"}, ReaderCase{u"a<!-- x -- y>b", "BC(a<!-- x -- y>b)Z"},
        ReaderCase{u"a<!-- x --  >b", "BC(a)M( x )C(b)Z"},
        // Non-ASCII text passes unchanged
        ReaderCase{u"\u4f60<b>\u597d</b>", "BC(\\u20320)S(b)C(\\u22909)E(b)Z"}));

TEST(ChatHtmlReader, StopsAtAnEmbeddedNul)
{
    RecordingSink sink;
    ChatHtmlReader reader(sink);
    const char16_t text[] = u"ab\0<b>cd";
    // The length of 8 leaves out the literal's terminator but counts the NUL inside. Read returns
    // the 2 units before that NUL, and the sink still gets its closing Z.
    EXPECT_EQ(reader.Read(text, sizeof text / sizeof text[0] - 1), 2u);
    EXPECT_EQ(sink.log, "BC(ab)Z");
}

TEST(ChatHtmlReader, TheSinkCanStopReading)
{
    RecordingSink sink;
    sink.stopAfter = 2;
    ChatHtmlReader reader(sink);
    // B, C(a) and S(b) use up the countdown; after the abort not even Z is delivered.
    reader.Read(u"a<b>c</b>d");
    EXPECT_EQ(sink.log, "BC(a)S(b)");
}

TEST(ChatHtmlReader, ResolveEntityReportsWhatItConsumed)
{
    // Of the 10 units given, only the 6 of the reference count as consumed, so a caller can go on
    // at "rest".
    auto [consumed, character] = Selvane::ResolveEntity(u"&quot;rest", 10);
    EXPECT_EQ(consumed, 6u);
    EXPECT_EQ(character, u'"');
    EXPECT_EQ(Selvane::ResolveEntity(u"&apos;", 6).second, u'\'');
    // A consumed count of 0 means that no complete reference was found, here because the semicolon
    // is absent.
    EXPECT_EQ(Selvane::ResolveEntity(u"&lt", 3).first, 0u);
    EXPECT_EQ(Selvane::ResolveEntity(u"&lt;", 3).first, 0u);  // the ';' lies beyond the length
}

}  // namespace
