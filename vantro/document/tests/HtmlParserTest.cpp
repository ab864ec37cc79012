/*
 * Parses short HTML snippets and checks the content tree that comes out. Build() runs the parser
 * and hands over the tree. Most structural checks compare its DumpTree() text with an expected
 * string, while the others fetch an element by position with ElementAt() and read its fields. A
 * single set of defaults serves all the parses, so expected faces can be read from the same object
 * the parser used. A few tests call helpers such as ParseInputType() or HtmlMarkerText() directly,
 * without parsing.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "testing/TempFolder.h"
#include "testing/gtest.h"
#include "vantro/document/HtmlSelectElement.h"
#include "vantro/document/HtmlTableElement.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlParser.h"
#include "vantro/document/tests/HtmlTreeDump.h"
#include "vantro/document/HtmlControlElement.h"
#include "vantro/document/HtmlForm.h"
#include "vantro/document/HtmlLinkElement.h"
#include "vantro/document/HtmlListElement.h"
#include "vantro/document/HtmlRuleElement.h"

namespace {

// Constructed on first use and kept until the program ends, so it outlives the trees built from
// it.
HtmlDefaults& Defaults()
{
    static HtmlDefaults defaults;
    return defaults;
}

// Parse(nullptr) makes a new root flow and returns it as a plain pointer, which the unique_ptr
// takes over. The parser gets a pointer and a length, so text has to stay alive while it runs.
std::unique_ptr<HtmlContent> Build(const std::string& text, const char* baseFolder = nullptr)
{
    HtmlParser parser(text.data(), static_cast<uint32_t>(text.size()), nullptr, baseFolder, Defaults());
    return std::unique_ptr<HtmlContent>(parser.Parse(nullptr));
}

std::string Dump(const std::string& text)
{
    // The tree is a temporary that lives until DumpTree() has returned its own string.
    return DumpTree(*Build(text));
}

// Gives null both for a position outside the flow and for an element of another type, so callers
// assert on the result before using it.
template <typename T>
T* ElementAt(const HtmlContent& flow, size_t paragraph, size_t element)
{
    // The paragraph index is tested first, so Paragraph() is not called with an index past the
    // end.
    if (paragraph >= flow.ParagraphCount() || element >= flow.Paragraph(paragraph)->Count())
        return nullptr;
    return dynamic_cast<T*>(flow.Paragraph(paragraph)->At(element));
}

struct TreeCase {
    const char* name;
    const char* html;
    const char* tree;
};

class BuilderTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(BuilderTree, BuildsTheCanonicalTree)
{
    // The snippet is printed on failure, since the dump alone does not show what was parsed.
    EXPECT_EQ(Dump(GetParam().html), GetParam().tree) << GetParam().html;
}

// In the expected text, "p 1/1 align=1" gives a paragraph's space before, space after and
// alignment. Colours are printed as COLORREF values with blue in the high byte, so yellow, red 255
// and green 255, reads 00FFFF and red reads 0000FF. A list, quote or table that is closed is
// followed by a new paragraph, which is why those trees end in a bare "p" line; in
// ItemWithoutListOpensOne the list stays open and that line is missing.
const TreeCase kTrees[] = {
    {"Empty", "", "p 1/1 align=1\n"},
    {"SpanKeepsTheBoldAround", "<b>x<span>y</span>z</b>",
     "p 1/1 align=1\n  text \"x\" size=3 bold\n  text \"y\" size=3 bold\n  text \"z\" size=3 bold\n"},
    {"UnbalancedEndTagPopsNothing", "</b></b>a", "p 1/1 align=1\n  text \"a\" size=3\n"},
    {"ListItemsCloseEachOther", "<ul><li>a<li>b</ul>",
     "p 0/0 align=1\n"
     "  ul marker=5\n"
     "    li\n      p 0/0 align=1\n        text \"a\" size=3\n"
     "    li\n      p 0/0 align=1\n        text \"b\" size=3\n"
     "p 0/0 align=1\n"},
    {"ItemWithoutListOpensOne", "<li>a",
     "p 0/0 align=1\n  ul marker=5\n    li\n      p 0/0 align=1\n        text \"a\" size=3\n"},
    {"TextBeforeTheFirstItemStaysALeadFlow", "<ol>x<li value=5>y</ol>",
     "p 0/0 align=1\n"
     "  ol marker=0\n"
     "    lead\n      p 0/0 align=1\n        text \"x\" size=3\n"
     "    li value=5\n      p 0/0 align=1\n        text \"y\" size=3\n"
     "p 0/0 align=1\n"},
    {"DefinitionFirstTurnsTheFirstItem", "<dl><dd>x</dl>",
     "p 0/0 align=1\n  dl\n    dd\n      p 0/0 align=1\n        text \"x\" size=3\n"
     "p 0/0 align=1\n"},
    {"CellOutsideARowIsDropped", "<table><td>x</td></table>",
     "p 0/0 align=1\n  table align=5 light=FFFFFF dark=808080\n  text \"x\" size=3\np 0/0 align=1\n"},
    {"RowColourIsTheCellsUnlessItsOwn", "<table><tr bgcolor=yellow><td>a<td bgcolor=red>b<td valign=bogus>c</table>",
     "p 0/0 align=1\n"
     "  table align=5 light=FFFFFF dark=808080\n"
     "    tr valign=5 bg=00FFFF\n"
     "      td valign=5 bg=00FFFF\n        p 0/0 align=1\n          text \"a\" size=3\n"
     "      td valign=5 bg=0000FF\n        p 0/0 align=1\n          text \"b\" size=3\n"
     "      td valign=5 bg=00FFFF\n        p 0/0 align=1\n          text \"c\" size=3\n"
     "p 0/0 align=1\n"},
    {"EdgeColourGivenFirstIsKept", "<table bordercolorlight=red bordercolor=blue></table>",
     "p 0/0 align=1\n  table align=5 light=0000FF dark=FF0000\np 0/0 align=1\n"},
    {"StrayCellEndLeavesNoOtherFlow", "<blockquote>a</td>b</blockquote>",
     "p 0/0 align=1\n  quote\n    p 0/0 align=1\n      text \"ab\" size=3\n"
     "p 0/0 align=1\n"},
    {"CenteredHeading", "<center><h1>x</h1></center>", "p 1/1 align=2\n  text \"x\" size=6 bold\np 0/0 align=1\n"},
    {"HeadingAlignAttribute", "<h2 align=center>x</h2>", "p 1/1 align=2\n  text \"x\" size=5 bold\np 0/0 align=1\n"},
    {"RuleDefaults", "<hr size=0 width=0>", "p 1/1 align=1\n  hr align=1 size=3 width=-100\np 1/1 align=1\n"},
    {"LinkColoursAndUnderlinesItsText", "<a href=x>one</a>z",
     "p 1/1 align=1\n  link href=\"x\"\n  text \"one\" size=3 underline colour=66078D linked\n"
     "  text \"z\" size=3\n"},
    {"AnchorWithoutHrefLinksNothing", "<a name=n>one</a>",
     "p 1/1 align=1\n  link href=\"\" name=\"n\"\n  text \"one\" size=3\n"},
    {"OptionTextOnlyFromItsEndTag", "<select><option>A<option>B</select>",
     "p 1/1 align=1\n  select id=0\n    option value=\"\" text=\"\"\n    option value=\"\" text=\"\"\n"
     "  text \"AB\" size=3 fixed\n"},
    {"OptionValueTrimmedAndTextTaken", "<option value=\" x \">Y</option><option> Z </option>",
     "p 1/1 align=1\n  select id=0\n    option value=\"x\" text=\"Y\"\n    option value=\"Z\" text=\"Z\"\n"},
    {"SubmitShowsItsWordUnlessGivenAValue", "<form><input type=submit><input value=Go type=submit></form><input>",
     "p 0/0 align=1\n  input type=5 id=0 value=\"Submit\" form\n  input type=5 id=1 value=\"Go\" form\n"
     "p 0/0 align=1\n  input type=1 id=2 value=\"\"\n"},
    {"SuperscriptShrinks", "<font size=12pt>a<sup>b</sup></font>",
     "p 1/1 align=1\n  text \"a\" size=-12\n  text \"b\" size=-8 sup=1\n"},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BuilderTree, ::testing::ValuesIn(kTrees),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// Text is held back until something flushes it. The "a" is still pending when the title ends, so
// it joins the title as "aT" and does not appear in the flow.
TEST(HtmlParser, TitleTakesThePendingTextAndStyleTextIsDropped)
{
    auto root = Build("a<title>T</title>b");
    EXPECT_STREQ(root->title.Text(), "aT");
    EXPECT_EQ(DumpTree(*root), "p 1/1 align=1\n  text \"b\" size=3\n");

    // The style's end drops all pending text, so "abc" goes along with the rules.
    EXPECT_EQ(Dump("abc<style>p { x }</style>"), "p 1/1 align=1\n");
}

// The http-equiv attribute is not needed, case does not matter, and blanks around the equals sign
// are accepted. An unrecognised name such as koi8-r gives 1, as does content without a charset. An
// empty charset in a later meta leaves the 136 of the earlier one in place.
TEST(HtmlParser, CharsetMetaSetsTheFlowsCharacterSet)
{
    struct Case {
        const char* html;
        int charset;
    } cases[] = {
        {"<meta http-equiv=Content-Type content=\"text/html; charset=GB2312\">", 134},
        {"<meta content=\"charset=gb\">", 134},
        {"<meta content=\"CHARSET = big5\">", 136},
        {"<meta content=\"charset=koi8-r\">", 1},
        {"<meta content=\"charset=windows-1251\">", 204},
        {"<meta content=\"charset=big5\"><meta content=\"charset=\">", 136},
        {"<meta content=\"text/html\">", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Build(c.html)->charset, c.charset) << c.html;
}

// Only the start of the value counts, in either case: "LEFTISH" works as left and "ALLx" as all.
// Anything else, the empty value included, gives 0.
TEST(HtmlParser, BreakClearModes)
{
    struct Case {
        const char* value;
        int clear;
    } cases[] = {{"left", 1}, {"LEFTISH", 1}, {"right", 2}, {"all", 3}, {"ALLx", 3}, {"none", 0}, {"", 0}};
    for (const Case& c : cases) {
        auto root = Build(std::string("<br clear=\"") + c.value + "\">");
        auto* br = ElementAt<HtmlBreakElement>(*root, 0, 0);
        ASSERT_NE(br, nullptr) << c.value;
        EXPECT_EQ(br->clear, c.clear) << c.value;
    }
}

TEST(HtmlParser, FontSizeIsCappedAndUnknownFacesFallBack)
{
    auto root = Build("<font size=+9 face=\"NoSuchFace\">a</font>");
    auto* text = ElementAt<HtmlTextElement>(*root, 0, 0);
    ASSERT_NE(text, nullptr);
    // Text starts at size 3, so +9 would make 12; it is held at 7.
    EXPECT_EQ(text->font->size, 7);
    EXPECT_STREQ(text->font->face.Text(), Defaults().faceName.Text());

    // A list of faces none of which is installed keeps the face it had.
    root = Build("<tt><font face=\"Nope, Neither\">a</font></tt>");
    // Assigning root freed the first tree, so text pointed to a destroyed element and must be
    // fetched again.
    text = ElementAt<HtmlTextElement>(*root, 0, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->font->face.Text(), Defaults().fixedFaceName.Text());
}

// Fonts are compared by pointer. Two bold runs with plain text between them must still get the
// same record, so it is found again by value and not merely kept from the run before.
TEST(HtmlParser, EqualStylesShareOneRecord)
{
    auto root =
        Build("<b>a</b>x<b>b</b><font face=\"Times New Roman\">c</font><font face=\"times new roman\">d</font>");
    auto* first = ElementAt<HtmlTextElement>(*root, 0, 0);
    auto* plain = ElementAt<HtmlTextElement>(*root, 0, 1);
    auto* second = ElementAt<HtmlTextElement>(*root, 0, 2);
    ASSERT_TRUE(first && plain && second);
    EXPECT_EQ(first->font, second->font);
    EXPECT_NE(first->font, plain->font);
    // Faces compare byte for byte: another letter case is another record. Neither face is
    // installed natively, so both fall back to the default; under Wine the face list decides.
    EXPECT_LE(root->FontStyleCount(), 4u);
    // Two records are the bold and the plain one, when both named faces fall back. Four is the
    // case where each spelling of the face adds its own.
    EXPECT_GE(root->FontStyleCount(), 2u);

    // Interning directly bypasses the lookup of installed faces, so this half gives the same
    // result on any system.
    HtmlContent flow(Defaults());
    HtmlFontStyle lower;
    lower.face.Assign("arial");
    HtmlFontStyle upper;
    upper.face.Assign("ARIAL");
    HtmlFontStyle* a = flow.InternFontStyle(lower);
    EXPECT_EQ(flow.InternFontStyle(lower), a);
    EXPECT_NE(flow.InternFontStyle(upper), a);
    EXPECT_EQ(flow.FontStyleCount(), 2u);
}

// The tab always becomes eight spaces and is not aligned to a column: after the single "a", a tab
// stop at eight would have needed only seven.
TEST(HtmlParser, TabInsidePreBecomesEightSpaces)
{
    auto root = Build("<pre>a\tb</pre>");
    HtmlTextElement* text = nullptr;
    // The search stops at the first paragraph that begins with text, so the test does not depend
    // on which paragraph the pre element opens.
    for (size_t p = 0; p < root->ParagraphCount() && !text; ++p)
        text = ElementAt<HtmlTextElement>(*root, p, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->text.Text(), "a        b");
    EXPECT_TRUE(text->preformatted);
    EXPECT_STREQ(text->font->face.Text(), Defaults().fixedFaceName.Text());
}

// "b" joins the paragraph of "a", and only the p tag starts a second one. The new parser begins
// with the plain style, so "b" is not bold although the text before it was.
TEST(HtmlParser, AppendContinuesTheLastParagraph)
{
    auto root = Build("<b>a</b>");
    const std::string more = "b<p>c";
    HtmlParser parser(more.data(), static_cast<uint32_t>(more.size()), nullptr, nullptr, Defaults());
    // Given an existing flow, Parse() returns that same pointer. Root still owns it, so the result
    // must not be wrapped in a second unique_ptr.
    EXPECT_EQ(parser.Parse(root.get()), root.get());
    EXPECT_EQ(DumpTree(*root),
              "p 1/1 align=1\n  text \"a\" size=3 bold\n  text \"b\" size=3\n"
              "p 1/1 align=1\n  text \"c\" size=3\n");
}

// One counter serves the different element types, so ids run from 0 to 4 in document order instead
// of restarting for each type.
TEST(HtmlParser, ReusableElementsTakeDistinctIds)
{
    auto root = Build("<img src=a.png><input><select></select><textarea></textarea><control>");
    const HtmlParagraph& p = *root->Paragraph(0);
    ASSERT_EQ(p.Count(), 5u);
    EXPECT_EQ(dynamic_cast<HtmlImageElement*>(p.At(0))->id, 0);
    EXPECT_EQ(dynamic_cast<HtmlInputElement*>(p.At(1))->id, 1);
    EXPECT_EQ(dynamic_cast<HtmlSelectElement*>(p.At(2))->id, 2);
    // A text area is an input element too, told apart by its type field.
    EXPECT_EQ(dynamic_cast<HtmlInputElement*>(p.At(3))->id, 3);
    EXPECT_EQ(dynamic_cast<HtmlControlElement*>(p.At(4))->id, 4);
}

// Counts the levels of flow below this one: 0 for a flow of plain text, 2 for a list item that
// holds a quote. Only quotes and lists are entered, which are the containers the nesting test
// uses.
size_t Depth(const HtmlContent& flow)
{
    size_t deepest = 0;
    for (size_t i = 0; i < flow.ParagraphCount(); ++i) {
        for (auto& element : flow.Paragraph(i)->elements) {
            if (auto* quote = dynamic_cast<HtmlQuoteElement*>(element.get()))
                deepest = std::max(deepest, 1 + Depth(quote->body));
            if (auto* list = dynamic_cast<HtmlListElement*>(element.get())) {
                for (auto& item : list->items)
                    deepest = std::max(deepest, 1 + Depth(*item));
            }
        }
    }
    return deepest;
}

TEST(HtmlParser, NestingIsBoundedAndTheDeepTextStaysInTheTree)
{
    std::string text;
    // Even steps open a list with an item and odd steps a quote, so both kinds of container meet
    // the depth limit.
    for (int i = 0; i < 3000; ++i)
        text += i % 2 ? "<blockquote>" : "<ul><li>";
    text += "deep";
    for (int i = 0; i < 3000; ++i)
        text += i % 2 ? "</blockquote>" : "</ul>";
    text += "after";
    auto root = Build(text);
    // Flows down to the deepest level hold content; the elements made there keep empty flows.
    EXPECT_EQ(Depth(*root), HtmlParser::kMaxFlowDepth + 1);
    // The place of the deep text is left open; it only has to survive somewhere in the tree.
    const std::string dump = DumpTree(*root);
    EXPECT_NE(dump.find("text \"deep\""), std::string::npos);
    // Every entry was left again: what follows lands in the root flow.
    auto* last = ElementAt<HtmlTextElement>(*root, root->ParagraphCount() - 1, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->text.Text(), "after");
}

TEST(HtmlParser, TextAreaTakesItsRawText)
{
    auto root = Build("<form name=f><textarea name=t rows=4>x <b>y</textarea></form>");
    ASSERT_EQ(root->FormCount(), 1u);
    HtmlForm& form = *root->Form(0);
    ASSERT_EQ(form.fields.size(), 1u);
    auto* area = dynamic_cast<HtmlInputElement*>(form.fields[0]);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->type, HtmlInputType::TextArea);
    EXPECT_EQ(area->rows, 4);
    // Begin tags inside a text area are its text; end tags of other elements still count as tags.
    EXPECT_STREQ(area->value.Text(), "x <b>y");
    EXPECT_STREQ(form.name.Text(), "f");
    // The form tag has no method attribute, so this is the default.
    EXPECT_STREQ(form.method.Text(), "GET");
}

// The included file is parsed as markup in place of the comment, so its bold text becomes an
// ordinary text element of the first paragraph.
TEST(HtmlParser, FileIncludesAreReadBelowTheBaseFolderOnly)
{
    TempFolder folder;
    folder.WriteFile("part.htm", "<b>inside</b>");
    const std::string text = "<!--#include virtual=\"part.htm\"-->";

#ifdef _WIN32
    const std::string base = folder.Path();
#else
    const std::string base = folder.Native();
#endif
    auto root = Build(text, base.c_str());
    auto* included = ElementAt<HtmlTextElement>(*root, 0, 0);
    ASSERT_NE(included, nullptr);
    EXPECT_STREQ(included->text.Text(), "inside");

    // Without a base folder the name is never tried against the current folder.
    EXPECT_EQ(DumpTree(*Build(text)).find("inside"), std::string::npos);
}

// The unchecked box "a" and the disabled field "d" give no pair, while the hidden "c" does. A
// multiple select gives one pair for each selected option, using the option's text where it has no
// value: "one" for the first and "3" for the third.
TEST(HtmlParser, FormsCollectTheirFieldsPairs)
{
    auto root = Build(
        "<form><input name=a type=checkbox><input name=b type=checkbox checked value=on>"
        "<input name=c type=hidden value=v><input name=d value=x disabled>"
        "<select name=s multiple><option selected>one</option><option>two</option><option selected value=3>x</select>"
        "</form>");
    ASSERT_EQ(root->FormCount(), 1u);
    std::vector<HtmlFormPair> pairs;
    root->Form(0)->Collect(pairs);
    std::string joined;
    for (const HtmlFormPair& pair : pairs)
        joined += std::string(pair.name.Text()) + "=" + pair.value.Text() + ";";
    EXPECT_EQ(joined, "b=on;c=v;s=one;s=3;");
}

// An unknown or empty type gives 1, the same type an input without the attribute gets.
TEST(HtmlParser, InputTypesAreKeywordsWithoutCase)
{
    struct Case {
        const char* type;
        int expected;
    } cases[] = {{"PASSWORD", 2}, {"password", 2}, {"Radio", 4}, {"hidden", 8}, {"bogus", 1}, {"", 1}};
    for (const Case& c : cases) {
        // Each case starts from a fresh element, so a type set by the case before cannot make it
        // pass.
        HtmlInputElement input(0, nullptr);
        ParseInputType(input, c.type);
        EXPECT_EQ(input.type, c.expected) << c.type;
    }
}

// Letters continue after z like column names: 28 is 26 + 2, giving "ab", and 27 gives "AA". Zero
// has no letter of its own and shows as "A", while the Roman form of zero is empty. 1994 splits
// into M, CM, XC and IV.
TEST(HtmlParser, MarkerTexts)
{
    struct Case {
        HtmlMarkerKind kind;
        uint32_t number;
        const char* text;
    } cases[] = {
        {HtmlMarkerKind::Decimal, 12, "12."},   {HtmlMarkerKind::LowerAlpha, 28, "ab"},
        {HtmlMarkerKind::UpperAlpha, 27, "AA"}, {HtmlMarkerKind::UpperAlpha, 0, "A"},
        {HtmlMarkerKind::UpperRoman, 4, "IV"},  {HtmlMarkerKind::UpperRoman, 1994, "MCMXCIV"},
        {HtmlMarkerKind::LowerRoman, 0, ""},    {HtmlMarkerKind::UpperRoman, 3888, "MMMDCCCLXXX"},
        {HtmlMarkerKind::Lozenge, 1, "\xE0"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(HtmlMarkerText(c.kind, c.number).Text(), c.text) << c.number;

    // A leading part of the word is enough, so both "ci" and "circles" select the ring.
    HtmlListElement ul(false);
    ul.SetType("square");
    EXPECT_EQ(ul.marker, HtmlMarkerKind::Lozenge);
    ul.SetType("ci");
    EXPECT_EQ(ul.marker, HtmlMarkerKind::Ring);
    ul.SetType("circles");
    EXPECT_EQ(ul.marker, HtmlMarkerKind::Ring);
    // An ordered list ignores the bullet words and keeps its decimal marker.
    HtmlListElement ol(true);
    ol.SetType("square");
    EXPECT_EQ(ol.marker, HtmlMarkerKind::Decimal);
    ol.SetType("I");
    EXPECT_EQ(ol.marker, HtmlMarkerKind::UpperRoman);
}

}  // namespace
