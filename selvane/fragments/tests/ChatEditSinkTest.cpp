/*
 * Checks chat markup in both directions: fragments read into a control, and a control's content
 * written back as markup. Reading runs ChatHtmlReader and ChatEditSink over a fragment into a
 * RecordingTarget, which keeps runs and picture paths in call order, so a test can state the look
 * of each run. The writer tests mostly compare the produced strings, and one feeds them back
 * through Reading to see that typed text and format survive the round trip.
 */
#include "selvane/fragments/ChatEditSink.h"

#include <string>
#include <vector>

#include "selvane/fragments/ChatFragmentWriter.h"
#include "testing/gtest.h"

namespace {

using Selvane::ChatFormat;

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Reduces the control to a list of runs with their look, line breaks and pictures.
class RecordingTarget : public Selvane::ChatRunTarget {
public:
    struct Run {
        std::string text;
        // The colour and size start at values no test expects, so a format call the sink leaves
        // out shows up as a failure.
        uint32_t colour = 0xFFFFFFFF;
        int size = -1;
        std::string face;
        bool bold = false;
        bool link = false;
    };
    std::vector<Run> runs;
    std::vector<std::string> images;

    void AppendRun(const std::u16string& text) override
    {
        Run run;
        run.text = Narrow(text);
        runs.push_back(run);
    }
    void SetRunColour(uint32_t colour) override { runs.back().colour = colour; }
    void SetRunSize(int points) override { runs.back().size = points; }
    void SetRunFace(const std::u16string& face) override { runs.back().face = Narrow(face); }
    void SetRunBold(bool bold) override { runs.back().bold = bold; }
    void SetRunLink(bool link) override { runs.back().link = link; }
    bool InsertImage(const std::u16string& path) override
    {
        images.push_back(Narrow(path));
        Run run;
        run.text = "[img]";
        runs.push_back(run);
        return true;
    }
};

struct Reading {
    RecordingTarget target;
    ChatFormat defaults;
    ChatFormat current;
    std::u16string folder = u"faces\\";

    explicit Reading(const std::u16string& fragment)
    {
        // Unlike ChatFormat's own 0, this colour cannot be mistaken for the black that a bad
        // colour value gives.
        defaults.colour = 0x00112233;
        defaults.size = 10;
        defaults.face = u"Tahoma";
        current = defaults;
        // The sink works on references to these members and is gone when the constructor ends;
        // current then holds the format the fragment left behind.
        Selvane::ChatEditSink sink(target, current, defaults, folder);
        Selvane::ChatHtmlReader(sink).Read(fragment);
    }
};

TEST(ChatEditSink, FontElementColoursItsRunThenTheDefaultReturns)
{
    Reading r(u"<font color=\"#ff0000\" size=\"14\" face=\"Verdana\">red</font> plain");
    ASSERT_EQ(r.target.runs.size(), 2u);
    EXPECT_EQ(r.target.runs[0].text, "red");
    EXPECT_EQ(r.target.runs[0].colour, 0x000000FFu);
    EXPECT_EQ(r.target.runs[0].size, 14);
    EXPECT_EQ(r.target.runs[0].face, "Verdana");
    EXPECT_EQ(r.target.runs[1].text, " plain");
    EXPECT_EQ(r.target.runs[1].colour, 0x00112233u);
    EXPECT_EQ(r.target.runs[1].size, 10);
    EXPECT_EQ(r.target.runs[1].face, "Tahoma");
}

TEST(ChatEditSink, ColourValuesThatAreNoHexTripleGiveBlack)
{
    // "#1a2b3" leaves one digit for the third group, which counts as 03 and lands in the blue
    // byte: 0x00032B1A. With fewer than three groups the result is black, even when the first
    // group is a number.
    struct {
        const char16_t* fragment;
        uint32_t colour;
    } cases[] = {
        {u"<font color=red>x", 0u},
        {u"<font color=\"#0000c8\">x", 0x00C80000u},
        {u"<font color=\"#f00\">x", 0u},  // groups of up to two digits: f0, 0, then none
        {u"<font color=\"#1a2b3c\">x", 0x003C2B1Au},
        {u"<font color=\"#12\">x", 0u},
        {u"<font color=\"#1a2b3\">x", 0x00032B1Au},
    };
    for (const auto& c : cases) {
        Reading r(c.fragment);
        ASSERT_EQ(r.target.runs.size(), 1u);
        EXPECT_EQ(r.target.runs[0].colour, c.colour) << Narrow(c.fragment);
    }
}

TEST(ChatEditSink, BoldHasNoStack)
{
    Reading r(u"<font size=12><b>x</b>y</font>");
    ASSERT_EQ(r.target.runs.size(), 2u);
    EXPECT_TRUE(r.target.runs[0].bold);
    EXPECT_EQ(r.target.runs[0].size, 12);
    EXPECT_FALSE(r.target.runs[1].bold);
    EXPECT_EQ(r.target.runs[1].size, 12);

    // An upper-case end tag changes nothing: the weight stays at 900.
    Reading upper(u"<B>w</B> more");
    EXPECT_EQ(upper.current.weight, 900);
    ASSERT_EQ(upper.target.runs.size(), 2u);
    EXPECT_TRUE(upper.target.runs[1].bold);
}

TEST(ChatEditSink, WeightAndSizeReadTheLeadingNumber)
{
    // A size without a leading number becomes 0 rather than keeping the default 10, and weight 700
    // already counts as bold.
    Reading r(u"<font size=\"abc\" weight=\"700px\">x");
    EXPECT_EQ(r.current.size, 0);
    EXPECT_EQ(r.current.weight, 700);
    ASSERT_EQ(r.target.runs.size(), 1u);
    EXPECT_TRUE(r.target.runs[0].bold);
}

TEST(ChatEditSink, LinksLineBreaksAndText)
{
    // "<br/>" sends a start and an end event and "<br>" only a start, yet each must give exactly
    // one line break.
    Reading r(u"go <a href=\"http://x\">here</a> now<br/>next<br>end");
    std::vector<std::string> texts;
    for (const auto& run : r.target.runs)
        texts.push_back(run.text + (run.link ? "*" : ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"go ", "here*", " now", "\r\n", "next", "\r\n", "end"}));
}

TEST(ChatEditSink, PicturesComeOnlyFromTheEmoticonSetByName)
{
    // Of two src attributes the first counts. Sources with a drive, a share or a parent folder add
    // no picture, nor does an img without src, and the empty comment between the last two elements
    // sends no event.
    Reading r(
        u"<img src=\"smile.gif\" src=\"other.gif\">a<img src=\"C:\\secret\\x.bmp\">"
        u"<img src=\"..\\..\\x.gif\"><img src=\"\\\\host\\share\\y.gif\"><img src=\"../up.gif\">"
        u"<img src=\"wink_2.png\"><!----><img alt=x>");
    EXPECT_EQ(r.target.images, (std::vector<std::string>{"faces\\smile.gif", "faces\\wink_2.png"}));
}

TEST(ChatEditSink, EmoticonNames)
{
    // An extension may be missing, but a dot needs characters on both sides and may occur only
    // once; separators, colons, blanks and letters outside ASCII are refused.
    struct {
        const char16_t* name;
        bool ok;
    } cases[] = {{u"smile.gif", true}, {u"a-1_b", true},    {u"", false},          {u".gif", false},
                 {u"a.b.gif", false},  {u"a/b.gif", false}, {u"a\\b.gif", false},  {u"c:x.gif", false},
                 {u"x.", false},       {u"a b.gif", false}, {u"\u4f60.gif", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Selvane::IsEmoticonName(c.name), c.ok) << Narrow(c.name);
}

TEST(ChatFragmentWriter, WrapsTheBodyInTheCurrentFormat)
{
    ChatFormat format;
    format.size = 10;
    format.colour = 0x00C80000;
    format.weight = 400;
    format.face = u"Tahoma";
    EXPECT_EQ(Narrow(Selvane::ChatFragmentWriter::Wrap(u"hello", format)),
              "<font size=\"10\" color=\"#0000c8\" weight=\"400\" face=\"Tahoma\">hello</font>");
}

TEST(ChatFragmentWriter, PicturesStandWhereTheirPlaceholdersStood)
{
    using Selvane::ChatFragmentWriter;
    EXPECT_EQ(Narrow(ChatFragmentWriter::Body(u"a b c", {{1, u"x.gif"}, {3, u"y.gif"}})),
              "a<img src=\"x.gif\">b<img src=\"y.gif\">c");
    // Listed in any order; a picture outside the text is skipped.
    EXPECT_EQ(Narrow(ChatFragmentWriter::Body(u" ab ", {{3, u"q"}, {0, u"p"}, {9, u"z"}})),
              "<img src=\"p\">ab<img src=\"q\">");
}

TEST(ChatFragmentWriter, BodyIsTrimmedButInnerBreaksStay)
{
    using Selvane::ChatFragmentWriter;
    // The CRs here stand behind blanks, so the CR and LF trimming misses them; the blank trimming
    // takes them, as IsChatSpace counts CR too.
    EXPECT_EQ(Narrow(ChatFragmentWriter::Body(u" \rhello\r ", {})), "hello");
    EXPECT_EQ(Narrow(ChatFragmentWriter::Body(u"\r\n a\rb \r", {})), "a\rb");
    EXPECT_EQ(Narrow(ChatFragmentWriter::Body(u"", {})), "");
}

TEST(ChatFragmentWriter, WhatTheUserTypedReadsBackAsTheSameTextAndFormat)
{
    using Selvane::ChatFragmentWriter;
    // The texts have no blanks at their ends, since Body would trim those. The padded face does:
    // its end blanks travel as "&#32;" and its tab as "&#9;", which the reader resolves only after
    // trimming and folding the raw value.
    struct {
        const char16_t* text;
        const char16_t* face;
    } cases[] = {
        {u"<b>bold?</b> & <br> &amp; &lt;", u"Tahoma"},
        {u"say \"hi\" <img src=\"x.gif\">", u"My \"Font\" <b>"},
        {u"a&b", u" padded\tface & co "},
        {u"line\r\nnext", u"A&amp;B"},
    };
    for (const auto& c : cases) {
        ChatFormat format;
        format.colour = 0x00a0b0c0;
        format.size = 12;
        format.weight = 400;
        format.face = c.face;
        const std::u16string html = ChatFragmentWriter::Wrap(ChatFragmentWriter::Body(c.text, {}), format);
        Reading r(html);
        ASSERT_EQ(r.target.runs.size(), 1u) << Narrow(html);
        EXPECT_EQ(r.target.runs[0].text, Narrow(c.text)) << Narrow(html);
        EXPECT_EQ(r.target.runs[0].face, Narrow(c.face)) << Narrow(html);
        EXPECT_EQ(r.target.runs[0].colour, 0x00a0b0c0u);
        EXPECT_EQ(r.target.runs[0].size, 12);
        EXPECT_FALSE(r.target.runs[0].bold);
        EXPECT_TRUE(r.target.images.empty()) << Narrow(html);
    }
}

TEST(ChatFragmentWriter, PictureSourcesAreQuoted)
{
    EXPECT_EQ(Narrow(Selvane::ChatFragmentWriter::ImageElement(u"a\"b<c>&d")), "<img src=\"a&quot;b&lt;c&gt;&amp;d\">");
}

}  // namespace
