// Documents loaded from text and files, laid out against fixed font measures (see
// FixedMeasure.h): the margins, scrolling and anchors, lists, rules, tables with their column
// widths, and form submission.
#include <memory>
#include <string>
#include <vector>

#include "testing/TempFolder.h"
#include "testing/gtest.h"
#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlBackgroundBox.h"
#include "vantro/document/HtmlColumnWidths.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/document/HtmlTableElement.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/document/tests/FixedMeasure.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/paint/HtmlTextFile.h"
#include "vantro/document/HtmlListElement.h"
#include "vantro/document/HtmlRuleElement.h"

namespace {

// A document that records where it was sent.
class RecordingDocument : public HtmlDocument {
public:
    using HtmlDocument::HtmlDocument;
    // Copies the address as text, so the record stays usable after the link and its tree are gone.
    void Navigate(HtmlLink* link) override { navigated.push_back(link->href.Text()); }
    std::vector<std::string> navigated;
};

class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture() : document(defaults) {}

    // Without margins, so the line runs from x = 0 to x = width.
    void Load(const char* html)
    {
        // The document sees changes made to defaults after it was built, so zeroing the margins
        // here works on the existing document. Tests of the margins themselves call LoadString
        // directly and keep the default ones.
        defaults.marginLeft = defaults.marginTop = defaults.marginRight = defaults.marginBottom = 0;
        document.LoadString(html);
    }
    // The rectangle is one pixel wider than the line wanted: Layout(400) passes a right edge of
    // 401, and a full-width rule then ends at x = 400. The height is the view's, which the
    // scrolling tests set to 100 to make the content overflow.
    void Layout(int width, int height = 400) { document.Layout(RECT{0, 0, width + 1, height}, measure); }

    // Collects the text boxes in the order of the document's list, which several tests rely on.
    // The pointers are borrowed from the document, so fetch them again after another layout or
    // load.
    std::vector<HtmlTextBox*> TextBoxes()
    {
        std::vector<HtmlTextBox*> boxes;
        for (int i = 0; i < document.Count(); ++i) {
            if (auto* box = dynamic_cast<HtmlTextBox*>(document.Child(i)))
                boxes.push_back(box);
        }
        return boxes;
    }
    // Compares a box's whole text and returns the first match, or null when there is none, so a
    // word that shares its box with other words is not found.
    HtmlTextBox* BoxWithText(const char* text)
    {
        for (HtmlTextBox* box : TextBoxes()) {
            if (std::string(box->text.Text()) == text)
                return box;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> BoxesOf()
    {
        std::vector<T*> found;
        for (int i = 0; i < document.Count(); ++i) {
            if (auto* box = dynamic_cast<T*>(document.Child(i)))
                found.push_back(box);
        }
        return found;
    }
    // Looks only at the elements directly in the root's paragraphs and does not descend into
    // cells, so it finds the first outermost table; null without a tree or a table.
    HtmlTableElement* FirstTable()
    {
        HtmlContent* root = document.Root();
        for (size_t i = 0; root && i < root->ParagraphCount(); ++i) {
            HtmlParagraph* paragraph = root->Paragraph(i);
            for (size_t k = 0; k < paragraph->Count(); ++k) {
                if (auto* table = dynamic_cast<HtmlTableElement*>(paragraph->At(k)))
                    return table;
            }
        }
        return nullptr;
    }

    // Must stay above document: the document is built on it and goes on reading it, so it has to
    // be constructed first and destroyed last.
    HtmlDefaults defaults;
    FixedMeasure measure;
    RecordingDocument document;
};

TEST_F(DocumentFixture, OneLineMeasuresItsTextPlusTheMargins)
{
    document.LoadString("abc");
    ASSERT_NE(document.Root(), nullptr);
    document.Layout(RECT{0, 0, 200, 100}, measure);
    // Default margins of 5: one line of 16, three bytes of 10.
    EXPECT_EQ(document.ContentHeight(), 16 + 10);
    EXPECT_EQ(document.ContentWidth(), 30 + 10);
    ASSERT_EQ(TextBoxes().size(), 1u);
    EXPECT_EQ(TextBoxes()[0]->rect.left, 5);
    EXPECT_EQ(TextBoxes()[0]->rect.top, 5);
}

TEST_F(DocumentFixture, NoWidthOrNoTreeLaysOutNothing)
{
    document.Layout(RECT{0, 0, 200, 100}, measure);
    EXPECT_EQ(document.ContentHeight(), 0);
    document.LoadString("abc");
    // Left and right are both 10, so the width is zero although neither edge is. The tree exists
    // now, yet no box may be made and even the default margins must not count towards the content
    // width.
    document.Layout(RECT{10, 0, 10, 100}, measure);
    EXPECT_EQ(document.Count(), 0);
    EXPECT_EQ(document.ContentWidth(), 0);
}

TEST_F(DocumentFixture, AppendedTextContinuesTheTree)
{
    Load("<b>one</b> ");
    document.AppendString("two");
    // The source grows by exactly the appended text, with the space that ended the first part kept
    // between the two.
    EXPECT_EQ(std::string(document.Source().Text()), "<b>one</b> two");
    Layout(300);
    EXPECT_NE(BoxWithText("one"), nullptr);
    EXPECT_NE(BoxWithText("two"), nullptr);
}

TEST_F(DocumentFixture, ReloadingItsOwnSourceKeepsTheText)
{
    Load("<b>again</b>");
    // Both calls pass a pointer into the very buffer they are about to replace or extend, so the
    // text has to survive its own source being changed under it.
    document.LoadText(document.Source().Text(), document.Source().Length(), nullptr);
    document.AppendString(document.Source().Text());
    EXPECT_EQ(std::string(document.Source().Text()), "<b>again</b><b>again</b>");
    Layout(300);
    EXPECT_EQ(TextBoxes().size(), 2u);
}

TEST_F(DocumentFixture, MarginsAndTitleComeFromTheTree)
{
    int l, t, r, b;
    document.GetMargins(&l, &t, &r, &b);
    EXPECT_EQ(l, defaults.marginLeft);
    document.LoadString("<title>T</title><body leftmargin=7>x");
    // Margins set by hand win over the body's: 1 + 2 + 3 + 4 = 10, whereas a surviving leftmargin
    // of 7 would make the sum 16.
    document.SetMargins(1, 2, 3, 4);
    document.GetMargins(&l, &t, &r, &b);
    EXPECT_EQ(l + t + r + b, 10);
    EXPECT_EQ(std::string(document.GetTitle().Text()), "T");
}

TEST(HtmlTextFile, Utf16IsToldFromNarrowText)
{
    // Texts with zero bytes carry an explicit length, since a plain literal would end at the first
    // zero. A byte-order mark alone is enough to count as UTF-16; without one, zeros in the second
    // byte of each pair count, while "\0a\0b", with the zeros first, is taken as narrow.
    const struct {
        std::string bytes;
        bool utf16;
    } cases[] = {
        {std::string("\xFF\xFE", 2), true}, {std::string("a\0b\0c\0", 6), true}, {"abcd", false},
        {"\xC4\xE3\xBA\xC3", false},  // GBK
        {std::string("\0a\0b", 4), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeUtf16(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.utf16) << c.bytes;
}

// The folder as the library names it: the program's path under Wine, the C library's natively.
std::string Base(const TempFolder& folder)
{
#ifdef _WIN32
    return folder.Path();
#else
    return folder.Native();
#endif
}

TEST_F(DocumentFixture, FilesLoadAndUtf16FilesBecomeUtf8)
{
    TempFolder folder;
    folder.WriteFile("empty.htm", "");
    // A byte-order mark, "a", U+4F60 and a surrogate pair (U+1F600).
    folder.WriteFile("wide.htm", std::string("\xFF\xFE"
                                             "a\0\x60\x4F\x3D\xD8\x00\xDE",
                                             10));
    folder.WriteFile("narrow.htm", "<b>\xC4\xE3</b>");

    EXPECT_FALSE(document.LoadFile((Base(folder) + "missing.htm").c_str()));
    // An existing but empty file fails just like a missing one.
    EXPECT_FALSE(document.LoadFile((Base(folder) + "empty.htm").c_str()));
    ASSERT_TRUE(document.LoadFile((Base(folder) + "wide.htm").c_str()));
    // The ten bytes are FF FE, 61 00, 60 4F, 3D D8 and 00 DE. The mark is kept and becomes EF BB
    // BF, "a" stays one byte, U+4F60 takes three, and the pair D83D DE00 is joined into U+1F600
    // before it is written as four bytes; converting each half alone would give six.
    EXPECT_EQ(std::string(document.Source().Text()),
              "\xEF\xBB\xBF"
              "a\xE4\xBD\xA0\xF0\x9F\x98\x80");
    ASSERT_TRUE(document.LoadFile((Base(folder) + "narrow.htm").c_str()));
    // Narrow text is kept byte for byte, whatever its encoding.
    EXPECT_EQ(std::string(document.Source().Text()), "<b>\xC4\xE3</b>");

    // An empty name succeeds where an empty file fails: it replaces the earlier document with a
    // tree that holds nothing to lay out.
    EXPECT_TRUE(document.LoadFile(""));
    ASSERT_NE(document.Root(), nullptr);
    Layout(200);
    EXPECT_EQ(document.Count(), 0);
}

TEST_F(DocumentFixture, IncludedUtf16FilesAreReadAsUtf8)
{
    TempFolder folder;
    // The included file starts with its own byte-order mark, so its encoding has to be told apart
    // from that of the narrow file including it.
    folder.WriteFile("part.htm", std::string("\xFF\xFEo\0k\0", 6));
    folder.WriteFile("main.htm", "<!--#include virtual=\"part.htm\"-->");
    ASSERT_TRUE(document.LoadFile((Base(folder) + "main.htm").c_str()));
    Layout(300);
    std::string all;
    for (HtmlTextBox* box : TextBoxes())
        all += box->text.Text();
    // Searches the joined text of the boxes, so the result does not depend on how the line is
    // split into boxes or on what precedes the word.
    EXPECT_NE(all.find("ok"), std::string::npos) << all;
}

std::string Lines(int count)
{
    std::string html;
    for (int i = 0; i < count; ++i)
        html += "x<br>";
    return html;
}

TEST_F(DocumentFixture, ScrollingMovesTheBoxesAndStopsAtTheEnd)
{
    Load(Lines(40).c_str());
    Layout(200, 100);
    // The largest scroll position: content height minus the view's 100. Forty lines of 16 pixels
    // give about 640, so about 540 can be scrolled.
    const int overflow = document.ContentHeight() - 100;
    // Makes sure the scroll by 300 below is not cut short by the end of the content.
    ASSERT_GT(overflow, 300);
    const int firstTop = document.Child(0)->rect.top;
    document.ScrollBy(0, 300);
    EXPECT_EQ(document.ScrollY(), 300);
    // Boxes are kept in view coordinates, so scrolling down by 300 moves each rectangle up by 300
    // instead of shifting an origin at paint time.
    EXPECT_EQ(document.Child(0)->rect.top, firstTop - 300);
    document.ScrollBy(0, 100000);
    EXPECT_EQ(document.ScrollY(), overflow);
    EXPECT_EQ(document.Child(0)->rect.top, firstTop - overflow);
    document.ScrollBy(0, -100000);
    EXPECT_EQ(document.ScrollY(), 0);
    EXPECT_EQ(document.Child(0)->rect.top, firstTop);
}

TEST_F(DocumentFixture, ARelayoutKeepsTheViewWhereTheContentAllows)
{
    Load(Lines(40).c_str());
    Layout(200, 100);
    document.ScrollToY(50);
    // Narrower, but a line holding a single "x" does not wrap, so the content stays as tall and
    // position 50 can still be reached.
    Layout(150, 100);
    EXPECT_EQ(document.ScrollY(), 50);
    // One line fits the view of 100, so the largest scroll position becomes 0 and the kept 50 has
    // to be pulled back.
    Load("x");
    Layout(150, 100);
    EXPECT_EQ(document.ScrollY(), 0);
}

TEST_F(DocumentFixture, AnchorsScrollTheViewToThem)
{
    // The thirty lines after the anchor, about 480 pixels, let it reach the top of the view; with
    // fewer than a view's height below it, the scroll would stop at the end of the content.
    Load((Lines(30) + "<a name=here>h</a>" + Lines(30)).c_str());
    Layout(200, 100);
    POINT at;
    // Taken while the view is at the top, where the anchor's y in the view equals the scroll
    // position that brings it there.
    ASSERT_TRUE(document.FindAnchor("#here", &at));
    document.GoToAnchor("#here");
    EXPECT_EQ(document.ScrollY(), at.y);
    // An unknown name leaves the view where it is.
    document.GoToAnchor("nowhere");
    EXPECT_EQ(document.ScrollY(), at.y);
    // Works although the page defines no anchor of that name.
    document.GoToAnchor("#top");
    EXPECT_EQ(document.ScrollY(), 0);
}

TEST_F(DocumentFixture, TheFocusedItemIsScrolledIntoViewOnlyWhenHidden)
{
    Load(("<a href=a>first</a><br>" + Lines(30) + "<a href=b>last</a>").c_str());
    Layout(200, 100);
    ASSERT_EQ(document.FocusCount(), 2u);
    document.SetFocus(document.FocusAt(0), true);
    EXPECT_EQ(document.ScrollY(), 0);
    // The last link lies some 31 lines down, near y = 496, far below the view of 100. The view
    // scrolls only as far as needed, so the link ends at the bottom edge and not at the top.
    document.SetFocus(document.FocusAt(1), true);
    RECT r;
    document.FocusAt(1)->GetRect(&r);
    EXPECT_GT(document.ScrollY(), 0);
    EXPECT_EQ(r.bottom, 100);  // its bottom at the view's bottom
    // The first link is now above the view, so this time the scroll goes up, all the way to 0.
    document.SetFocus(document.FocusAt(0), true);
    EXPECT_EQ(document.ScrollY(), 0);
}

TEST_F(DocumentFixture, OrderedListMarkersAreRightAlignedInTheirColumn)
{
    std::string html = "<ol>";
    for (int i = 0; i < 12; ++i)
        html += "<li>item";
    Load((html + "</ol>").c_str());
    Layout(300);
    std::vector<HtmlTextBox*> markers;
    for (HtmlTextBox* box : TextBoxes()) {
        // Markers are text boxes like the items, so they are told apart only by their text.
        if (std::string(box->text.Text()) != "item")
            markers.push_back(box);
    }
    ASSERT_EQ(markers.size(), 12u);
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(std::string(markers[i]->text.Text()), std::to_string(i + 1) + ".");
        EXPECT_EQ(markers[i]->rect.right, markers[0]->rect.right) << i;
        EXPECT_GT(markers[i]->rect.top, i ? markers[i - 1]->rect.top : -1);
    }
    // The column is as wide as "12." and the items start a gap after it.
    EXPECT_EQ(markers[11]->rect.right - markers[11]->rect.left, 30);
    // "1." is two bytes of 10 pixels. Ending at 30 like "12.", it starts at x = 10, which is what
    // aligns the dots.
    EXPECT_EQ(markers[0]->rect.right - markers[0]->rect.left, 20);
    EXPECT_EQ(markers[0]->rect.right, 30);
    // Half of listIndentA, read as thousandths of an inch, at the 96 pixels per inch of
    // FixedMeasure. HtmlMulDiv is used here too, so that the test rounds as the library does.
    const int gap = HtmlMulDiv(g_htmlDefaults.listIndentA / 2, 96, 1000);
    EXPECT_EQ(BoxWithText("item")->rect.left, 30 + gap);
}

TEST_F(DocumentFixture, ListItemsNumberFromTheirValueAndKind)
{
    Load(
        "<ol><li>x<li value=5>x<li>x</ol><ol type=i><li>x<li>x<li>x<li>x</ol><ul type=square><li>x</ul>"
        "<ol type=square><li>x</ol><ul type=\"\"><li>x</ul>");
    Layout(300);
    std::string markers;
    for (HtmlTextBox* box : TextBoxes()) {
        if (std::string(box->text.Text()) != "x")
            markers += std::string(box->text.Text()) + " ";
    }
    // A value of 5 sets the item's number and the next one counts on to 6, while each new list
    // starts again at 1. An ordered list ignores type=square and stays decimal; the unordered
    // lists use one-byte marks, the empty type giving a different one from square.
    EXPECT_EQ(markers, "1. 5. 6. i ii iii iv \xE0 1. \xB0 ");
}

TEST(HtmlMarkerText, NumbersBecomeLettersAndNumeralsThatFitTheMarker)
{
    // Letters run on after z: 26 would be "z", 27 is "aa", 28 "ab". Zero gives "A" in letters but
    // an empty text in numerals. 3888 is MMMDCCCLXXXVIII, fifteen letters, of which eleven are
    // kept; four billion would need four million M's, so the writing has to stop at the limit. The
    // largest 32-bit number with its dot is exactly eleven characters and fits uncut.
    const struct {
        HtmlMarkerKind kind;
        uint32_t number;
        const char* text;
    } cases[] = {
        {HtmlMarkerKind::Decimal, 12, "12."},
        {HtmlMarkerKind::LowerAlpha, 27, "aa"},
        {HtmlMarkerKind::LowerAlpha, 28, "ab"},
        {HtmlMarkerKind::UpperAlpha, 0, "A"},
        {HtmlMarkerKind::UpperRoman, 4, "IV"},
        {HtmlMarkerKind::UpperRoman, 1994, "MCMXCIV"},
        {HtmlMarkerKind::UpperRoman, 0, ""},
        // Fifteen letters: cut to the eleven a marker holds.
        {HtmlMarkerKind::UpperRoman, 3888, "MMMDCCCLXXX"},
        {HtmlMarkerKind::LowerRoman, 3888, "mmmdccclxxx"},
        {HtmlMarkerKind::UpperRoman, 4000000000u, "MMMMMMMMMMM"},
        {HtmlMarkerKind::Decimal, 4294967295u, "4294967295."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(HtmlMarkerText(c.kind, c.number).Text()), c.text) << c.number;
}

TEST_F(DocumentFixture, AHalfWidthRuleAlignedRightEndsAtTheLineEnd)
{
    Load("<hr width=50% align=right><hr width=100 align=center size=5><hr>");
    Layout(400);
    std::vector<HtmlRuleSection*> rules = BoxesOf<HtmlRuleSection>();
    ASSERT_EQ(rules.size(), 3u);
    // Half of the 400-pixel line is 200, and right alignment puts it at 200 to 400. Without a size
    // attribute the rule is 2 pixels high.
    EXPECT_EQ(rules[0]->rect.left, 200);
    EXPECT_EQ(rules[0]->rect.right, 400);
    EXPECT_EQ(rules[0]->rect.bottom - rules[0]->rect.top, 2);
    // Centred: (400 - 100) / 2 = 150.
    EXPECT_EQ(rules[1]->rect.left, 150);
    EXPECT_EQ(rules[1]->rect.bottom - rules[1]->rect.top, 5);
    EXPECT_EQ(rules[2]->rect.left, 0);
    EXPECT_EQ(rules[2]->rect.right, 400);
}

TEST_F(DocumentFixture, ColumnWidthsFollowTheTableAndCellWidths)
{
    // Growth is shared evenly: at width 402 the natural 50 + 50 + 10 leave 292, so each column
    // gets 97 and the first the odd pixel, giving 148, 147 and 107. Fixed columns stay as they are
    // while another can grow, but never go below their longest word. Shrinking follows each
    // column's room above its minimum: 170 + 90 must lose 60, the rooms are 120 and 40, so the
    // losses are 45 and 15. Minimums win over a table width that is too small, which makes the
    // target exceed it.
    const struct {
        const char* name;
        const char* table;
        int available;
        std::vector<int> widths;
        // Equals the sum of widths, because the tables are loaded without spacing, padding or
        // border.
        int target;
    } cases[] = {
        {"natural fit", "<table><tr><td>aaaaa<td>bb</table>", 400, {50, 20}, 70},
        {"natural fit of wrapped rows", "<table><tr><td>aa bb<td>c<tr><td>a<td>ccc ddd</table>", 400, {50, 70}, 120},
        {"too wide: minimums", "<table><tr><td>aaaa bbbb<td>cc</table>", 60, {40, 20}, 60},
        {"growth shared", "<table width=400><tr><td>aaaaa<td>bbbbb</table>", 800, {200, 200}, 400},
        {"odd rest to the first", "<table width=402><tr><td>aaaaa<td>bbbbb<td>c</table>", 800, {148, 147, 107}, 402},
        {"fixed cell", "<table width=400><tr><td width=100>aaaaa<td>bbbbb</table>", 800, {100, 300}, 400},
        {"fixed below minimum", "<table width=400><tr><td width=10>aaaaa<td>bbbbb</table>", 800, {50, 350}, 400},
        {"percent cell", "<table width=400><tr><td width=25%>a<td>b</table>", 800, {100, 300}, 400},
        {"every column fixed", "<table width=300><tr><td width=100>a<td width=100>b</table>", 800, {150, 150}, 300},
        {"shrink in proportion",
         "<table width=200><tr><td width=170>aaaaa<td width=90>bbbbb</table>",
         800,
         {125, 75},
         200},
        {"minimums exceed the table", "<table width=50><tr><td>aaaaa<td>bbbbb</table>", 800, {50, 50}, 100},
        {"percent table", "<table width=50%><tr><td>a<td>b</table>", 400, {100, 100}, 200},
        {"nowrap minimum is one line", "<table width=10><tr><td nowrap>aa bb cc<td>dd ee</table>", 800, {80, 20}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips the six characters of "<table" and puts the zeroed attributes in their place, so
        // "<table width=400>" becomes "<table cellspacing=0 cellpadding=0 border=0 width=400>".
        // Each case's table must therefore start with exactly "<table".
        Load((std::string("<table cellspacing=0 cellpadding=0 border=0") + (c.table + 6)).c_str());
        HtmlTableElement* table = FirstTable();
        ASSERT_NE(table, nullptr);
        HtmlLayoutContext context(&document, measure, 0, 0, c.available, 0, false, 2, nullptr, nullptr);
        // No document layout runs here: building the solver and asking for its target is enough to
        // leave the column widths in the table's finalWidths, where they are read below.
        HtmlColumnWidths widths(*table, context);
        EXPECT_EQ(widths.TargetWidth(), c.target);
        EXPECT_EQ(std::vector<int>(table->finalWidths.begin(), table->finalWidths.end()), c.widths);
    }
}

TEST_F(DocumentFixture, TheOverheadOfSpacingPaddingAndBorderCounts)
{
    Load("<table cellspacing=2 cellpadding=3 border=1><tr><td>aa<td>bbb</table>");
    HtmlTableElement* table = FirstTable();
    ASSERT_NE(table, nullptr);
    HtmlLayoutContext context(&document, measure, 0, 0, 400, 0, false, 2, nullptr, nullptr);
    HtmlColumnWidths widths(*table, context);
    // 2 × 3 spacings + 2 × (1 + 2 × 3) + 2 × 2 for the cells' edges.
    EXPECT_EQ(widths.TargetWidth(), 50 + 6 + 14 + 4);
    Layout(400);
    // The cells' boxes and the table box: the table as wide as the solver said.
    std::vector<HtmlBackgroundBox*> boxes = BoxesOf<HtmlBackgroundBox>();
    ASSERT_EQ(boxes.size(), 3u);
    // The table's own box comes before those of its cells. Its width is 74: 20 for "aa", 30 for
    // "bbb" and 24 of overhead.
    EXPECT_EQ(boxes[0]->rect.right - boxes[0]->rect.left, widths.TargetWidth());
    EXPECT_EQ(boxes[0]->bevelWidth, 1);
    EXPECT_EQ(boxes[1]->bevelWidth, 1);
}

TEST_F(DocumentFixture, TablesWithoutCellsPlaceNothing)
{
    // One table has a row without cells, the other no row at all; a width or a border alone must
    // not produce a box.
    for (const char* html : {"<table width=100%><tr></table>", "<table border=2></table>"}) {
        Load(html);
        Layout(300);
        EXPECT_EQ(document.Count(), 0) << html;
    }
}

TEST_F(DocumentFixture, ALeftTableFloatsAndTextRunsBesideIt)
{
    Load(
        "<table align=left border=3 cellspacing=0 cellpadding=0><tr><td>aa<tr><td>b<tr><td>c</table>"
        "xx yy zz");
    Layout(100);
    std::vector<HtmlBackgroundBox*> boxes = BoxesOf<HtmlBackgroundBox>();
    ASSERT_FALSE(boxes.empty());
    // Copied, so the comparisons below use the table's place as laid out.
    const RECT table = boxes[0]->rect;
    EXPECT_EQ(boxes[0]->bevelWidth, 3);
    HtmlTextBox* first = nullptr;
    for (HtmlTextBox* box : TextBoxes()) {
        // Only the first two letters are compared, as the box may hold more words of the line. The
        // cells' texts begin differently and are passed over.
        if (!first && std::string(box->text.Text()).substr(0, 2) == "xx")
            first = box;
    }
    ASSERT_NE(first, nullptr);
    // A floating table takes no line of its own: the text starts level with its top and to the
    // right of it.
    EXPECT_EQ(first->rect.top, table.top);
    EXPECT_GE(first->rect.left, table.right);
    // Once below the table the text starts at the left edge again.
    HtmlTextBox* last = TextBoxes().back();
    if (last->rect.top >= table.bottom)
        EXPECT_EQ(last->rect.left, 0);
    else
        EXPECT_GE(last->rect.left, table.right);
}

TEST_F(DocumentFixture, CellsAlignTheirContentInTheRow)
{
    // The fourth cell's four lines of 16 pixels make the row 64 high. The one-line cells then show
    // the difference: bottom puts "a" at 48 to 64, top puts "t" at 0 to 16, and middle puts "m"
    // between them.
    Load(
        "<table cellspacing=0 cellpadding=0><tr><td valign=bottom>a<td valign=middle>m<td valign=top>t<td>b<br>c<br>"
        "d<br>e</table>");
    Layout(300);
    // Cells with neither border nor background get no background box.
    EXPECT_TRUE(BoxesOf<HtmlBackgroundBox>().empty());
    HtmlTextBox* a = BoxWithText("a");
    HtmlTextBox* m = BoxWithText("m");
    HtmlTextBox* t = BoxWithText("t");
    HtmlTextBox* e = BoxWithText("e");
    ASSERT_TRUE(a && m && t && e);
    EXPECT_EQ(a->rect.bottom, e->rect.bottom);
    EXPECT_EQ(t->rect.top, BoxWithText("b")->rect.top);
    EXPECT_GT(m->rect.top, t->rect.top);
    EXPECT_LT(m->rect.bottom, a->rect.bottom);
}

TEST(UrlEncodeForm, LettersAndDigitsStayEverythingElseIsEscaped)
{
    EXPECT_EQ(std::string(UrlEncodeForm("a b&c").Text()), "a+b%26c");
    // Each byte is escaped on its own with lower-case digits: B0 becomes %b0, and even the hyphen,
    // 2D, becomes %2d. Only the space has a special form, the plus sign.
    EXPECT_EQ(std::string(UrlEncodeForm("\xB0Z9-").Text()), "%b0Z9%2d");
    EXPECT_EQ(std::string(UrlEncodeForm("").Text()), "");
}

// Globals, because the submit callback is a plain function that cannot reach the test's fixture.
std::vector<std::string> g_submitted;
int g_submitCalls = 0;

// Stores "method|action|name|user value" first and then one "name=value" for each pair, in order.
// The texts are copied into strings so they can be compared after the call; earlier records are
// cleared, while the call count is left to the test.
int WINAPI RecordSubmit(HWND, const HtmlSubmitRecord* record, int userValue)
{
    ++g_submitCalls;
    g_submitted.clear();
    g_submitted.push_back(std::string(record->method) + "|" + record->action + "|" + record->name + "|" +
                          std::to_string(userValue));
    for (uint32_t i = 0; i < record->count; ++i)
        g_submitted.push_back(std::string(record->pairs[i].name) + "=" + record->pairs[i].value);
    return 0;
}

TEST_F(DocumentFixture, GetFormsGoToTheirActionWithTheFieldsAsQuery)
{
    // The first form has no method and is treated like the second, which says get. Its unticked
    // checkbox and its disabled field must be left out of the query, while the hidden field is
    // sent.
    Load(
        "<form name=ask action=page.htm><input name=q value=\"x y\"><input type=checkbox name=c value=1>"
        "<input type=hidden name=k value=v><input name=off value=z disabled></form>"
        "<form name=Empty action=go.htm method=get></form>");
    // Form names match without regard to case: "ASK" finds ask, and "empty" finds Empty.
    EXPECT_TRUE(SubmitFormByName(document, "ASK", "OK"));
    EXPECT_TRUE(SubmitFormByName(document, "empty", "a b"));
    EXPECT_FALSE(SubmitFormByName(document, "other", "OK"));
    // Fields keep their order in the form and the submit pair comes last. Its value is encoded
    // like the others, so "a b" becomes a+b, and it starts the query when the form has no fields.
    EXPECT_EQ(document.navigated, (std::vector<std::string>{"page.htm?q=x+y&k=v&submit=OK", "go.htm?submit=a+b"}));
}

TEST_F(DocumentFixture, OtherFormsGoToTheCallbackWithTheSubmitPairLast)
{
    Load(
        "<form name=f action=act method=POST><input name=q value=1><input type=password name=p value=s></form>"
        "<form name=g></form>");
    g_submitCalls = 0;
    // The result tells whether the form was found, not whether anything was sent, so it is true
    // even without a callback.
    EXPECT_TRUE(SubmitFormByName(document, "f", "OK"));
    EXPECT_EQ(g_submitCalls, 0);  // no callback: nothing happens
    defaults.submitCallback = RecordSubmit;
    defaults.userValue = 7;
    EXPECT_TRUE(SubmitFormByName(document, "f", "OK"));
    EXPECT_EQ(g_submitCalls, 1);
    EXPECT_EQ(g_submitted, (std::vector<std::string>{"POST|act|f|7", "q=1", "p=s", "submit=OK"}));
    EXPECT_TRUE(document.navigated.empty());
    // A form without fields still counts as found.
    EXPECT_TRUE(ResetFormByName(document, "g"));
    EXPECT_FALSE(ResetFormByName(document, "h"));

    // A document that was never loaded has no tree to search, and the lookup must cope with that.
    RecordingDocument empty(defaults);
    EXPECT_FALSE(SubmitFormByName(empty, "f", "OK"));
}

// Frames of given delays, 10 × 10 pixels.
class FramesPicture final : public HtmlPicture {
public:
    explicit FramesPicture(std::vector<int> delays) : delays_(std::move(delays)) {}
    bool WINAPI Draw(int, HDC, int, int) override { return true; }
    bool WINAPI Stretch(int, HDC, int, int, int, int) override { return true; }
    unsigned WINAPI FrameCount() override { return static_cast<unsigned>(delays_.size()); }
    const int* WINAPI Size() override { return size_; }
    int WINAPI FrameDelay(int frame) override { return delays_[static_cast<size_t>(frame)]; }
    // Deletes the object, so a picture must be made with new and not used after its holder
    // releases it.
    void WINAPI Release() override { delete this; }

private:
    std::vector<int> delays_;
    int size_[2] = {10, 10};
};

// What stands above a document in a window: it keeps the timers.
class TimerHost : public HtmlBoxContainer {
public:
    // Starts no real timer: it records the delay and hands out ids from 1 upwards, so an id never
    // equals the -1 that stands for no timer. The tests fire the timers themselves through
    // OnTimer.
    int StartTimer(HtmlSection*, int ms) override
    {
        delays.push_back(ms);
        return ++lastId;
    }
    void StopTimer(int id) override { stopped.push_back(id); }
    std::vector<int> delays;
    std::vector<int> stopped;
    int lastId = 0;
};

TEST(HtmlAnimation, TheBackgroundPictureStepsThroughItsFramesOnItsTimer)
{
    HtmlDefaults defaults;
    TimerHost host;
    auto* document = new HtmlDocument(defaults);
    host.Add(document);
    auto root = std::make_unique<HtmlContent>(defaults);
    // Set before SetRoot, since that call starts the animation with the first frame's delay of
    // 100.
    root->backgroundPicture = new FramesPicture({100, 200, 300});
    document->SetRoot(std::move(root));
    EXPECT_EQ(host.delays, std::vector<int>{100});
    const int first = document->AnimationTimer();
    // Each firing stops the timer that fired, moves to the next frame and starts a new timer with
    // that frame's delay, here 200. The id changes each time, so the calls below ask for it again.
    document->OnTimer(first);
    EXPECT_EQ(document->AnimationFrame(), 1);
    EXPECT_EQ(host.delays, (std::vector<int>{100, 200}));
    document->OnTimer(document->AnimationTimer());
    document->OnTimer(document->AnimationTimer());
    EXPECT_EQ(document->AnimationFrame(), 0);  // wrapped
    // One stop for each of the three firings: 0 to 1, 1 to 2 and 2 back to 0.
    EXPECT_EQ(host.stopped.size(), 3u);
    // A transparent document stands still; a load stops the timer.
    document->SetTransparent(true);
    document->OnTimer(document->AnimationTimer());
    EXPECT_EQ(document->AnimationFrame(), 0);
    // Read again after the firing above, so that the comparison after the load uses the id in
    // force at that moment.
    const int running = document->AnimationTimer();
    document->LoadString("text");
    EXPECT_EQ(host.stopped.back(), running);
    EXPECT_EQ(document->AnimationTimer(), -1);

    // Still frames start no timer.
    auto still = std::make_unique<HtmlContent>(defaults);
    still->backgroundPicture = new FramesPicture({0, 0});
    const size_t started = host.delays.size();
    document->SetRoot(std::move(still));
    EXPECT_EQ(host.delays.size(), started);
}

TEST(HtmlAnimation, APictureBoxKeepsItsFrameAndTimerAcrossLayouts)
{
    HtmlDefaults defaults;
    defaults.marginLeft = defaults.marginTop = defaults.marginRight = defaults.marginBottom = 0;
    TimerHost host;
    auto* document = new HtmlDocument(defaults);
    host.Add(document);
    auto root = std::make_unique<HtmlContent>(defaults);
    auto* picture = new FramesPicture({50, 60});
    root->AddPicture("anim", picture);
    auto* paragraph = new HtmlParagraph(0, 0, 1);
    root->AppendParagraph(paragraph);
    // The element is given the same picture object that was added to the tree under the name
    // "anim"; there is one picture, not two.
    paragraph->AddElement(new HtmlImageElement(0, 0, 0, HtmlString("anim"), 6, picture, HtmlString("alt"), 1));
    document->SetRoot(std::move(root));
    FixedMeasure measure;
    document->Layout(RECT{0, 0, 100, 100}, measure);
    ASSERT_EQ(document->Count(), 1);
    auto* box = dynamic_cast<HtmlImageSection*>(document->Child(0));
    ASSERT_NE(box, nullptr);
    // The box starts its timer when it is laid out, with the first frame's delay.
    EXPECT_EQ(host.delays, std::vector<int>{50});
    // Moves the box to frame 1 and starts the timer for its 60.
    box->OnTimer(box->animationTimer);
    EXPECT_EQ(box->frame, 1);
    EXPECT_EQ(std::string(box->Title().Text()), "alt");

    document->Layout(RECT{0, 0, 60, 100}, measure);
    ASSERT_EQ(document->Count(), 1);
    // The second layout brings back the same box object. Its frame and timer live in the box, so a
    // new one would restart the animation at frame 0 whenever the window is resized.
    EXPECT_EQ(document->Child(0), box);
    EXPECT_EQ(box->frame, 1);
    // No third entry: the timer started for frame 1 runs on, and the layout must not start another
    // beside it.
    EXPECT_EQ(host.delays, (std::vector<int>{50, 60}));
}

}  // namespace
