// Hand-built flows laid out against fixed font measures: every byte is 10 pixels wide; sizes 1-4
// have ascent 12 and line height 16, sizes 5-7 ascent 20 and line height 26.
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/document/tests/FixedMeasure.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlLinkElement.h"
#include "vantro/document/HtmlRuleElement.h"

namespace {

// A document whose root flow is built by the test, with no margins.
class LayoutFixture : public ::testing::Test {
protected:
    // Members are built in declaration order, so defaults exists by the time it is handed to
    // document here.
    LayoutFixture() : document(defaults)
    {
        // The raw pointer in flow has to be taken before the move, because root is null
        // afterwards. The document then owns the flow, and the tests go on changing it through the
        // borrowed pointer.
        auto root = std::make_unique<HtmlContent>(defaults);
        root->marginLeft = root->marginTop = root->marginRight = root->marginBottom = 0;
        flow = root.get();
        document.SetRoot(std::move(root));
    }

    // The flow takes over the new paragraph, so a test must not delete it. The spacings before and
    // after count half lines, 8 pixels each at the small sizes. Alignment 1 puts a line at the
    // left, 2 in the centre and 3 at the right.
    HtmlParagraph* Paragraph(int before = 0, int after = 0, int alignment = 1)
    {
        auto* paragraph = new HtmlParagraph(before, after, alignment);
        flow->AppendParagraph(paragraph);
        return paragraph;
    }

    // Appends one run of text that is not preformatted. A link passed here is just noted on the
    // element. It must already stand in the paragraph, which Link sees to, so call Link before the
    // text that belongs to it.
    HtmlTextElement* Text(HtmlParagraph* paragraph, const char* text, int size = 3, HtmlLinkElement* link = nullptr)
    {
        HtmlFontStyle style;
        style.face.Assign("Face");
        style.size = size;
        auto* element = new HtmlTextElement(HtmlString(text), flow->InternFontStyle(style), 1, 0, false, 0, false);
        element->linkElement = link;
        paragraph->AddElement(element);
        return element;
    }

    // Adds the link element to the paragraph ahead of its text and returns it, so that several
    // runs or pictures can point to the same link. The element makes no box of its own, so it does
    // not shift the indexes given to Box.
    HtmlLinkElement* Link(HtmlParagraph* paragraph, const char* href)
    {
        auto* link = new HtmlLinkElement;
        link->href.Assign(href);
        paragraph->AddElement(link);
        return link;
    }

    // Lays out so the line runs from x = 0 to x = width.
    void Layout(int width) { document.Layout(RECT{0, 0, width + 1, 400}, measure); }

    // The index counts every child of the document, pictures and rules included. A child that is
    // not a text box gives null, which BoxText turns into "(none)" but which a direct use of the
    // rect would dereference.
    HtmlTextBox* Box(int i) { return dynamic_cast<HtmlTextBox*>(document.Child(i)); }
    std::string BoxText(int i) { return Box(i) ? Box(i)->text.Text() : "(none)"; }

    // Must stay above document, which is constructed from it.
    HtmlDefaults defaults;
    FixedMeasure measure;
    HtmlDocument document;
    // Not owned. It points into the root held by document, so a test that sets another root must
    // set this again before calling Paragraph or Text.
    HtmlContent* flow;
};

TEST_F(LayoutFixture, AWordThatDoesNotFitStartsTheNextLine)
{
    // The whole text is 7 bytes, 70 pixels against a line of 55, so it breaks at the space. The
    // space belongs to neither box: the first ends at 30 and the second starts at 0.
    Text(Paragraph(), "aaa bbb");
    Layout(55);
    ASSERT_EQ(document.Count(), 2);
    EXPECT_EQ(BoxText(0), "aaa");
    EXPECT_EQ(Box(0)->rect.left, 0);
    EXPECT_EQ(Box(0)->rect.right, 30);
    EXPECT_EQ(BoxText(1), "bbb");
    EXPECT_EQ(Box(1)->rect.left, 0);
    EXPECT_EQ(Box(1)->rect.top, 16);
}

TEST_F(LayoutFixture, AWordWiderThanTheLineOverflowsWhereItStarts)
{
    // The first word needs 100 pixels of a 55 pixel line. It is already at the line's start, so
    // moving it down would gain nothing; it is placed whole and the next word goes to a new line.
    Text(Paragraph(), "abcdefghij xy");
    Layout(55);
    ASSERT_EQ(document.Count(), 2);
    EXPECT_EQ(BoxText(0), "abcdefghij");
    EXPECT_EQ(Box(0)->rect.right, 100);
    EXPECT_EQ(BoxText(1), "xy");
    EXPECT_EQ(Box(1)->rect.top, 16);
}

TEST_F(LayoutFixture, ARunThatDoesNotFitBehindAnotherMovesWhole)
{
    // The runs take 30 and 50 pixels, 80 in all on a line of 55. There is no space between them,
    // yet the boundary between two elements serves as a break, and the second run is not split to
    // fill the remaining 25 pixels.
    HtmlParagraph* p = Paragraph();
    Text(p, "abc");
    Text(p, "defgh");
    Layout(55);
    ASSERT_EQ(document.Count(), 2);
    EXPECT_EQ(BoxText(1), "defgh");
    EXPECT_EQ(Box(1)->rect.left, 0);
    EXPECT_EQ(Box(1)->rect.top, 16);
}

TEST_F(LayoutFixture, AlignmentShiftsTheLineBySlack)
{
    // The slack is the line width less the text width. For "ab" that is 55 - 20 = 35, and for the
    // ten-letter word 55 - 100 = -45, which must count as 0 or the text would start left of the
    // line.
    struct Case {
        int alignment;
        const char* text;
        int left;
    } cases[] = {
        {1, "ab", 0},         {2, "ab", 17},         // slack 35: half, truncated
        {3, "ab", 35},        {3, "abcdefghij", 0},  // wider than the line: never a negative shift
        {2, "abcdefghij", 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh root, since otherwise its paragraph would follow those of the
        // earlier cases and Box(0) would still be the first case's box. The flow pointer is moved
        // along because Paragraph and Text build through it.
        auto root = std::make_unique<HtmlContent>(defaults);
        root->marginLeft = root->marginTop = root->marginRight = root->marginBottom = 0;
        flow = root.get();
        document.SetRoot(std::move(root));
        Text(Paragraph(0, 0, c.alignment), c.text);
        Layout(55);
        ASSERT_GE(document.Count(), 1);
        EXPECT_EQ(Box(0)->rect.left, c.left) << c.alignment << " " << c.text;
    }
}

TEST_F(LayoutFixture, ParagraphsAreSpacedByHalfLines)
{
    // The space after one paragraph and the space before the next add up; the larger one does not
    // swallow the other.
    Text(Paragraph(1, 1), "a");
    Text(Paragraph(1, 1), "b");
    Text(Paragraph(0, 0), "c");
    Layout(100);
    ASSERT_EQ(document.Count(), 3);
    EXPECT_EQ(Box(0)->rect.top, 0);   // the first paragraph of a flow gets no space before
    EXPECT_EQ(Box(1)->rect.top, 32);  // 16 + 8 after + 8 before
    EXPECT_EQ(Box(2)->rect.top, 56);  // 48 + 8 after the second
}

TEST_F(LayoutFixture, BlankParagraphsTakeNoSpace)
{
    // Neither the paragraph holding a lone space nor the one without elements makes a box, and
    // their spacing of 4 half lines on each side is dropped too. So "b" lands at 16 + 8 + 8 = 32,
    // as if it followed "a" directly.
    Text(Paragraph(1, 1), "a");
    Text(Paragraph(4, 4), " ");
    Paragraph(4, 4);
    Text(Paragraph(1, 1), "b");
    Layout(100);
    ASSERT_EQ(document.Count(), 2);
    EXPECT_EQ(Box(1)->rect.top, 32);
}

TEST_F(LayoutFixture, BoxesOfALineShareOneBaseline)
{
    // The size 6 run sets the line's ascent to 20, so the small boxes are lowered by 20 - 12 = 8.
    // They end at 8 + 16 = 24, above the tall box's bottom at 26, which is where the next line
    // starts.
    HtmlParagraph* p = Paragraph();
    Text(p, "a");
    Text(p, "B", 6);
    Text(p, "c");
    Text(Paragraph(), "d");
    Layout(100);
    ASSERT_EQ(document.Count(), 4);
    EXPECT_EQ(Box(0)->rect.top, 8);  // ascent 12 under a largest ascent of 20
    EXPECT_EQ(Box(1)->rect.top, 0);
    EXPECT_EQ(Box(2)->rect.top, 8);
    EXPECT_EQ(Box(3)->rect.top, 26);  // the line ends at the tallest box's bottom
}

TEST_F(LayoutFixture, SuperscriptAndSubscriptMoveTheAscent)
{
    // The element is laid out straight into a context, without a paragraph, so that the line's
    // largest ascent can be read before the line is finished.
    HtmlLayoutContext context(&document, measure, 0, 0, 100, 0, false, 2, nullptr, nullptr);
    struct Case {
        int sup;
        int sub;
        // With the plain ascent at 12, superscript adds 4 to what the line needs above its
        // baseline and subscript takes 4 away.
        int ascent;
    } cases[] = {{1, 0, 16}, {0, 1, 8}, {0, 0, 12}};
    for (const Case& c : cases) {
        HtmlFontStyle style;
        style.face.Assign("Face");
        style.superscript = c.sup;
        style.subscript = c.sub;
        HtmlTextElement element(HtmlString("x"), flow->InternFontStyle(style), 1, 0, false, 0, false);
        // Each case needs a line of its own. The largest ascent is kept per line, so the 16 of the
        // superscript case would otherwise hide the 8 of the subscript case.
        context.NewLine(true);
        element.Layout(context);
        EXPECT_EQ(context.maxAscent, c.ascent);
    }
}

TEST_F(LayoutFixture, PreformattedTextBreaksOnlyAtCrLf)
{
    // The elements are built by hand because the Text helper passes false for the last argument,
    // the one that marks text as preformatted.
    HtmlFontStyle style;
    style.face.Assign("Face");
    HtmlFontStyle* font = flow->InternFontStyle(style);
    HtmlParagraph* p = Paragraph();
    p->AddElement(new HtmlTextElement(HtmlString("a\r\nb c"), font, 1, 0, false, 0, true));
    p->AddElement(new HtmlTextElement(HtmlString("d\ne"), font, 1, 0, false, 0, true));
    Layout(15);
    ASSERT_EQ(document.Count(), 4);
    EXPECT_EQ(BoxText(0), "a");
    EXPECT_EQ(BoxText(1), "b c");  // no wrapping although the line is narrower
    // The line after a CR LF is expected at 12, the ascent of this size, and not at 16 as after a
    // wrapped line.
    EXPECT_EQ(Box(1)->rect.top, 12);
    EXPECT_EQ(BoxText(2), "d");
    EXPECT_EQ(BoxText(3), "e");  // a lone LF ends a piece, not the line
    EXPECT_EQ(Box(3)->rect.top, Box(2)->rect.top);
    EXPECT_EQ(Box(3)->rect.left, Box(2)->rect.right);
}

TEST_F(LayoutFixture, LeftFloatIndentsLinesUntilItsBottom)
{
    // The fifth argument, 1, floats the picture to the left, and a gap of 5 pixels follows it, so
    // lines start at 35. Two words with their space take 50 of the 60 pixels left, while a third
    // would need 80.
    HtmlParagraph* p = Paragraph();
    p->AddElement(new HtmlImageElement(30, 40, 0, HtmlString("pic"), 1, nullptr, HtmlString(), 0));
    Text(p, "aa bb cc dd ee ff gg");
    Layout(95);  // 60 pixels beside the float: two words a line
    ASSERT_EQ(document.Count(), 5);
    const RECT& picture = document.Child(0)->rect;
    EXPECT_EQ(picture.left, 0);
    EXPECT_EQ(picture.right, 30);
    EXPECT_EQ(picture.bottom, 40);
    // Lines at y 0, 16 and 32 start right of the picture and its gap; the line at 48 is past it.
    EXPECT_EQ(BoxText(1), "aa bb");
    EXPECT_EQ(Box(1)->rect.left, 35);
    EXPECT_EQ(Box(2)->rect.left, 35);
    EXPECT_EQ(Box(3)->rect.left, 35);
    EXPECT_EQ(Box(3)->rect.top, 32);
    EXPECT_EQ(BoxText(4), "gg");
    EXPECT_EQ(Box(4)->rect.left, 0);
    EXPECT_EQ(Box(4)->rect.top, 48);
}

TEST_F(LayoutFixture, RightFloatNarrowsTheLineAndClearMovesBelowIt)
{
    // The picture floats to the right with 3, at 100 - 30 = 70. The break with 2 moves on to the
    // float's bottom at 40, where a plain break would have gone to 16.
    HtmlParagraph* p = Paragraph();
    p->AddElement(new HtmlImageElement(30, 40, 0, HtmlString("pic"), 3, nullptr, HtmlString(), 0));
    Text(p, "ab");
    p->AddElement(new HtmlBreakElement(2));
    Text(p, "cd");
    Layout(100);
    ASSERT_EQ(document.Count(), 3);
    EXPECT_EQ(document.Child(0)->rect.left, 70);
    EXPECT_EQ(Box(1)->rect.top, 0);
    EXPECT_EQ(Box(2)->rect.top, 40);
    EXPECT_EQ(Box(2)->rect.left, 0);
}

TEST_F(LayoutFixture, ClearLeftWithoutFloatsStaysOnTheLine)
{
    // There is no left float to pass, so a break with 1 leaves the vertical position alone.
    // Compare the plain break with 0 in the next test, which ends the line.
    HtmlParagraph* p = Paragraph();
    Text(p, "ab");
    p->AddElement(new HtmlBreakElement(1));
    Text(p, "cd");
    Layout(100);
    ASSERT_EQ(document.Count(), 2);
    EXPECT_EQ(Box(1)->rect.top, 0);
    EXPECT_EQ(Box(1)->rect.left, 0);  // the pen goes back to the line's left, the line stays
}

TEST_F(LayoutFixture, ConsecutiveBreaksLeaveEmptyLines)
{
    // The first break ends the line of "a" at 16. The second finds an empty line, which still
    // takes a full line height, so "b" starts at 32.
    HtmlParagraph* p = Paragraph();
    Text(p, "a");
    p->AddElement(new HtmlBreakElement(0));
    p->AddElement(new HtmlBreakElement(0));
    Text(p, "b");
    Layout(100);
    ASSERT_EQ(document.Count(), 2);
    EXPECT_EQ(Box(1)->rect.top, 32);
}

TEST_F(LayoutFixture, FloatReachingExactlyToTheLineBottomStays)
{
    // Floats are pushed by hand as an inner edge and a bottom. With the line bottom at 16, the
    // left float ending at 16 still narrows the new line, while the right one ending at 15 is
    // dropped and the line's right edge goes back to 100.
    HtmlLayoutContext context(&document, measure, 0, 0, 100, 0, false, 2, nullptr, nullptr);
    context.PushLeftFloat(30, 16);
    context.PushRightFloat(80, 15);
    // No box has been placed that would move the line's bottom, so it is set directly.
    context.lineBottom = 16;
    context.NewLine(false);
    EXPECT_EQ(context.lineLeft, 30);
    EXPECT_EQ(context.lineRight, 100);
    EXPECT_EQ(context.rightFloats.size(), 0u);
    // Ending the block releases the float that NewLine had kept, so that it cannot indent whatever
    // follows.
    context.EndBlock();
    EXPECT_EQ(context.y, 16);
    EXPECT_TRUE(context.leftFloats.empty());
}

TEST_F(LayoutFixture, ContentSizeCountsTheMargins)
{
    // Margins are read at layout, so changing them after the root was set is enough. The content
    // width is that of the widest line plus both margins, 40 here, and not the 100 pixels on
    // offer.
    flow->marginLeft = flow->marginTop = flow->marginRight = flow->marginBottom = 5;
    Text(Paragraph(), "abc");
    Layout(100);
    EXPECT_EQ(document.ContentWidth(), 30 + 10);
    EXPECT_EQ(document.ContentHeight(), 16 + 10);
    EXPECT_EQ(Box(0)->rect.left, 5);
}

TEST_F(LayoutFixture, TheBoxesOfAWrappedLinkHoverTogether)
{
    HtmlParagraph* p = Paragraph();
    HtmlLinkElement* link = Link(p, "go:here");
    // The link's text wraps into boxes 0 and 1. The run "after" would need 30 + 50 = 80 pixels
    // behind "bbb", so it becomes box 2 on a third line, outside the link.
    Text(p, "aaa bbb", 3, link);
    Text(p, "after");
    Layout(55);
    ASSERT_EQ(document.LinkCount(), 1u);
    HtmlLink* made = document.Link(0);
    ASSERT_EQ(made->boxes.size(), 2u);
    EXPECT_EQ(Box(2)->link, nullptr);
    for (HtmlItemSection* box : made->boxes) {
        EXPECT_STREQ(box->title.Text(), "go:here");  // no title: the target is the tooltip
        EXPECT_EQ(box->cursor, HtmlSection::kHandCursor);
    }

    // Entering one fragment has to light all the boxes of its link, and leaving it has to put them
    // all out, or a wrapped link would be highlighted in part.
    made->boxes[1]->OnMouseEnter();
    EXPECT_TRUE(made->boxes[0]->hover);
    EXPECT_TRUE(made->boxes[1]->hover);
    EXPECT_FALSE(Box(2)->hover);
    made->boxes[1]->OnMouseLeave();
    EXPECT_FALSE(made->boxes[0]->hover);
    EXPECT_EQ(LinkOfBox(&document, made->boxes[0]), made);
    EXPECT_EQ(LinkOfBox(&document, Box(2)), nullptr);
    // A box without a link still yields a hover colour, so callers need not test for a link first.
    EXPECT_EQ(HoverColour(Box(2)), RGB(29, 49, 149));
}

TEST_F(LayoutFixture, LinkElementOfTheSameLinkKeepsTheLinkAcrossElements)
{
    HtmlParagraph* p = Paragraph();
    HtmlLinkElement* link = Link(p, "x");
    // Two runs of different sizes name the same link element, so they share one link with two
    // boxes and do not start a second one.
    Text(p, "a", 3, link);
    Text(p, "b", 5, link);
    HtmlLinkElement* anchor = Link(p, "");
    anchor->name.Assign("here");
    Text(p, "c", 3, anchor);
    Layout(100);
    ASSERT_EQ(document.LinkCount(), 1u);
    EXPECT_EQ(document.Link(0)->boxes.size(), 2u);
    EXPECT_EQ(Box(2)->link, nullptr);  // a name without href ends the link
    // Starts at values no anchor here can have, so the check of x below fails if FindAnchor does
    // not fill in the point.
    POINT at = {-1, -1};
    // The lookup skips a leading # and ignores case. The anchor lies at x = 20, behind the two 10
    // pixel boxes placed before it.
    EXPECT_TRUE(document.FindAnchor("#HERE", &at));
    EXPECT_EQ(at.x, 20);
    // The name "top" is found although no element here carries it.
    EXPECT_TRUE(document.FindAnchor("top", &at));
    EXPECT_FALSE(document.FindAnchor("elsewhere", &at));
}

TEST_F(LayoutFixture, TabWrapsFromTheLastFocusItemToTheFirst)
{
    HtmlParagraph* p = Paragraph();
    for (const char* href : {"one", "two", "three"}) {
        HtmlLinkElement* link = Link(p, href);
        Text(p, href, 3, link);
    }
    Layout(400);
    ASSERT_EQ(document.FocusCount(), 3u);
    HtmlFocusItem* first = document.FocusAt(0);
    HtmlFocusItem* last = document.FocusAt(2);

    // CanTabForward tells whether there is an item beyond the focused one, without wrapping, and
    // it is false while nothing is focused. NextItem does wrap, so it succeeds in both situations
    // where CanTabForward says no.
    EXPECT_FALSE(document.CanTabForward());
    EXPECT_TRUE(document.NextItem());  // nothing focused: the first
    EXPECT_EQ(document.FocusedItem(), first);
    EXPECT_FALSE(document.CanTabBackward());
    EXPECT_TRUE(document.NextItem());
    EXPECT_TRUE(document.NextItem());
    EXPECT_EQ(document.FocusedItem(), last);
    EXPECT_TRUE(last->HasFocus());
    EXPECT_FALSE(document.CanTabForward());
    EXPECT_TRUE(document.NextItem());
    EXPECT_EQ(document.FocusedItem(), first);
    EXPECT_FALSE(last->HasFocus());
    EXPECT_TRUE(document.PreviousItem());  // Shift+Tab on the first wraps to the last
    EXPECT_EQ(document.FocusedItem(), last);
    EXPECT_FALSE(document.NextInGroup());  // links form no groups

    // The boxes of the focused link report the focus; a re-layout forgets it.
    auto* box = dynamic_cast<HtmlItemSection*>(document.Child(document.Count() - 1));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->HasFocus());
    Layout(400);
    EXPECT_EQ(document.FocusedItem(), nullptr);
}

TEST_F(LayoutFixture, OneFocusItemCannotTabForward)
{
    HtmlParagraph* p = Paragraph();
    // The arguments are evaluated before the body of Text runs, so the link element is in the
    // paragraph ahead of its text.
    Text(p, "x", 3, Link(p, "only"));
    Layout(100);
    // Giving the document the focus puts it on the first item. That item is also the last, so
    // there is nothing to tab to in either direction.
    document.SetHasFocus(true);
    EXPECT_EQ(document.FocusedItem(), document.FocusAt(0));
    EXPECT_FALSE(document.CanTabForward());
    EXPECT_FALSE(document.CanTabBackward());
}

TEST_F(LayoutFixture, PicturesKeepTheirSectionAcrossLayouts)
{
    HtmlParagraph* p = Paragraph();
    p->AddElement(new HtmlImageElement(20, 20, 0, HtmlString("pic"), 6, nullptr, HtmlString("alt text"), 7));
    Layout(100);
    ASSERT_EQ(document.Count(), 1);
    // The same address after the second layout shows that the section was parked and taken back,
    // not built again. A recycled count of 0 shows that it left the list when it was taken.
    HtmlSection* before = document.Child(0);
    EXPECT_STREQ(before->title.Text(), "alt text");
    Layout(60);
    ASSERT_EQ(document.Count(), 1);
    EXPECT_EQ(document.Child(0), before);
    EXPECT_EQ(document.RecycledCount(), 0);
}

TEST_F(LayoutFixture, DestroyingTheHoveredBoxLeavesNoReference)
{
    HtmlParagraph* p = Paragraph();
    Text(p, "x", 3, Link(p, "a"));
    Layout(100);
    // This state lives outside the document and holds plain pointers to boxes. A box that is
    // destroyed must therefore take itself out of it, or the next mouse message would reach freed
    // memory.
    HtmlSectionState& state = TheSectionState();
    state.hovered = document.Child(0);
    state.pressed = document.Child(0);
    document.Child(0)->OnMouseEnter();
    // Text boxes are not kept between layouts, so this destroys the box that is both hovered and
    // pressed.
    Layout(100);
    EXPECT_EQ(state.hovered, nullptr);
    EXPECT_EQ(state.pressed, nullptr);
}

TEST_F(LayoutFixture, RelayoutWhileALinkIsHoveredLeavesNoDanglingLink)
{
    HtmlParagraph* p = Paragraph();
    HtmlLinkElement* link = Link(p, "go");
    Text(p, "aaa bbb", 3, link);
    auto* image = new HtmlImageElement(20, 20, 0, HtmlString("pic"), 6, nullptr, HtmlString(), 3);
    // The picture joins the same link as the two text fragments, which makes it the link's third
    // box.
    image->linkElement = link;
    p->AddElement(image);
    Layout(55);
    ASSERT_EQ(document.Link(0)->boxes.size(), 3u);
    HtmlSectionState& state = TheSectionState();

    // The second fragment hovered while the layout is made anew: both fragments go, the first one
    // after the second has lit the whole link down.
    HtmlItemSection* second = document.Link(0)->boxes[1];
    state.hovered = second;
    second->OnMouseEnter();
    Layout(55);
    EXPECT_EQ(state.hovered, nullptr);

    // The picture waits in the recycle list between layouts and keeps no link that is gone.
    HtmlItemSection* picture = document.Link(0)->boxes[2];
    state.hovered = picture;
    picture->OnMouseEnter();
    document.Layout(RECT{0, 0, 0, 400}, measure);  // an empty area places nothing
    EXPECT_EQ(state.hovered, nullptr);
    EXPECT_EQ(document.RecycledCount(), 1);
    // The picture may still be read here because the recycle list keeps it alive. Its link is
    // gone, so the pointer must be null, HasFocus must cope with that, and the hand cursor must
    // have been put back.
    EXPECT_EQ(picture->link, nullptr);
    EXPECT_FALSE(picture->HasFocus());
    EXPECT_EQ(picture->cursor, HtmlSection::kArrowCursor);
}

TEST_F(LayoutFixture, RulesSpanTheirShareOfTheLine)
{
    HtmlParagraph* p = Paragraph();
    // A negative width is a percentage: -50 on a line of 400 gives 200 pixels, and alignment 3
    // moves them to the right half. The rule has a line to itself, so the text starts at its
    // bottom, 2.
    p->AddElement(new HtmlRuleElement(3, 2, -50, false, 0));
    Text(p, "a");
    Layout(400);
    ASSERT_EQ(document.Count(), 2);
    const RECT& rule = document.Child(0)->rect;
    EXPECT_EQ(rule.right - rule.left, 200);
    EXPECT_EQ(rule.left, 200);
    EXPECT_EQ(rule.bottom - rule.top, 2);
    EXPECT_EQ(Box(1)->rect.top, 2);
}

TEST_F(LayoutFixture, ARuleInAViewNarrowerThanItsMarginsIsEmpty)
{
    for (int alignment : {1, 2, 3}) {
        for (int width : {-50, -100}) {
            SCOPED_TRACE(std::to_string(alignment) + " " + std::to_string(width));
            // The margins take 60 of the 40 pixels, which leaves -20 for the line. A share of that
            // must come out as an empty width and not as a rect whose right lies left of its left;
            // the height stays 2.
            flow->marginLeft = flow->marginRight = 30;
            Paragraph()->AddElement(new HtmlRuleElement(alignment, 2, width, false, 0));
            Layout(40);
            ASSERT_GE(document.Count(), 1);
            // The flow is not replaced between passes, so the rules pile up and the newest one is
            // the last child.
            const RECT& rule = document.Child(document.Count() - 1)->rect;
            EXPECT_EQ(rule.right, rule.left);
            EXPECT_EQ(rule.bottom - rule.top, 2);
        }
    }
}

// A reusable box of a given kind that counts its destruction.
class CountedBox : public HtmlSection {
public:
    // The counter is borrowed and must outlive the box, since the destructor writes to it.
    CountedBox(HtmlSectionKind kind, int32_t boxKey, bool keep, int* deaths) : HtmlSection(kind), deaths_(deaths)
    {
        key = boxKey;
        reusable = keep;
    }
    ~CountedBox() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST(HtmlBoxContainer, RecycledBoxesComeBackOnlyAsTheirOwnKind)
{
    // Declared before the container so that it is still there if the container deletes boxes while
    // being destroyed.
    int deaths = 0;
    HtmlBoxContainer container;
    // All three boxes have the key 7, so a lookup can tell them apart by kind alone.
    auto* picture = new CountedBox(HtmlSectionKind::Image, 7, true, &deaths);
    auto* control = new CountedBox(HtmlSectionKind::Control, 7, true, &deaths);
    container.Add(new CountedBox(HtmlSectionKind::Text, 7, false, &deaths));
    container.Add(picture);
    container.Add(control);
    EXPECT_EQ(picture->parent, &container);
    // Clear with false deletes the text box, which is not reusable, and parks the other two. They
    // are no longer children but still belong to the container.
    container.Clear(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(container.Count(), 0);
    EXPECT_EQ(container.RecycledCount(), 2);

    EXPECT_EQ(container.TakeRecycled(7, HtmlSectionKind::Combo), nullptr);
    EXPECT_EQ(container.TakeRecycled(8, HtmlSectionKind::Image), nullptr);
    // Key and kind must both match, and a box that is found leaves the list and passes to the
    // caller. That is why a second request for the picture gives null and why the control is
    // deleted by hand below.
    EXPECT_EQ(container.TakeRecycled(7, HtmlSectionKind::Control), control);
    EXPECT_EQ(container.TakeRecycled(7, HtmlSectionKind::Image), picture);
    EXPECT_EQ(container.TakeRecycled(7, HtmlSectionKind::Image), nullptr);
    delete control;
    container.Add(picture);
    // The three deaths are the text box at the first Clear, the control deleted above and the
    // picture, which this call parks and the next one destroys.
    container.Clear(false);
    container.Clear(true);  // recycled boxes go too
    EXPECT_EQ(deaths, 3);
}

TEST(HtmlBoxContainer, ChildAtFindsTheFirstHitAndTransparencyReachesEveryChild)
{
    HtmlBoxContainer container;
    auto* first = new HtmlSection;
    auto* second = new HtmlSection;
    first->SetRect(RECT{0, 0, 10, 10});
    second->SetRect(RECT{5, 5, 20, 20});
    container.Add(first);
    container.Add(second);
    // Both rects contain (7, 7), and the child added first wins. The point (10, 4) lies on the
    // first one's right edge and above the second one's top at 5, so it hits neither.
    EXPECT_EQ(container.ChildAt(POINT{7, 7}), first);
    EXPECT_EQ(container.ChildAt(POINT{15, 15}), second);
    EXPECT_EQ(container.ChildAt(POINT{10, 4}), nullptr);  // right and bottom are outside
    container.SetTransparent(true);
    EXPECT_TRUE(first->transparent);
    EXPECT_TRUE(second->transparent);
}

TEST(HtmlSection, ButtonDownOnEmptySpacePressesTheContainer)
{
    HtmlBoxContainer container;
    container.SetRect(RECT{0, 0, 100, 100});
    auto* child = new HtmlSection;
    child->SetRect(RECT{0, 0, 10, 10});
    container.Add(child);
    // The point is inside the container but misses its child, so the container itself takes the
    // press. The later press at (5, 5) is passed on to the child.
    container.OnButtonDown(POINT{50, 50});
    EXPECT_TRUE(container.pressed);
    EXPECT_FALSE(child->pressed);
    container.OnButtonDown(POINT{5, 5});
    EXPECT_TRUE(child->pressed);
    container.CancelPress();
    EXPECT_FALSE(container.pressed);
}

}  // namespace
