// Form control boxes and '<control>' boxes laid out against fixed font measures (FixedMeasure.h:
// every byte 10 pixels, ascent 12 and line height 16 at the default size): their sizes, reuse
// across layouts, the form's bindings and what is left when boxes go. No windows here.
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlSelectElement.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/document/tests/FixedMeasure.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlControlElement.h"
#include "vantro/document/HtmlFormControls.h"

namespace {

// Holds one document that a test can load and lay out repeatedly. The defaults and the measure are
// declared before the document, so both outlive it.
class FormControlsFixture : public ::testing::Test {
protected:
    FormControlsFixture() : document(defaults)
    {
        // Without margins the first box of a line starts at x = 0 and the whole width counts, so
        // the expected numbers need no correction.
        defaults.marginLeft = defaults.marginTop = defaults.marginRight = defaults.marginBottom = 0;
    }
    void Load(const char* html) { document.LoadString(html); }
    // The rectangle is one pixel wider than the line the tests reckon with: Layout(300) passes a
    // right edge of 301, and a control of 50% comes out 150 wide.
    void Layout(int width) { document.Layout(RECT{0, 0, width + 1, 400}, measure); }

    template <class T>
    std::vector<T*> Boxes()
    {
        // Looks at the document's direct children and keeps their order, so an index matches the
        // order in the HTML. The pointers remain the document's and are of no use once it drops
        // its boxes.
        std::vector<T*> found;
        for (int i = 0; i < document.Count(); ++i) {
            if (auto* box = dynamic_cast<T*>(document.Child(i)))
                found.push_back(box);
        }
        return found;
    }
    // Null when the page has no form. The form belongs to the content tree, not to the boxes.
    HtmlForm* FirstForm() { return document.Root()->FormCount() ? document.Root()->Form(0) : nullptr; }

    HtmlDefaults defaults;
    FixedMeasure measure;
    HtmlDocument document;
};

int Width(const HtmlSection* box)
{
    return box->rect.right - box->rect.left;
}

int Height(const HtmlSection* box)
{
    return box->rect.bottom - box->rect.top;
}

TEST_F(FormControlsFixture, EachFieldKindMeasuresItselfInItsFont)
{
    // The expected sizes are written as content plus frame, so a failing case shows which part is
    // off.
    struct Case {
        const char* html;
        HtmlSectionKind kind;
        int width;
        int height;
    };
    // The scroll bar is the system's (16 pixels without a window system).
    const int bar = HtmlScrollBarWidth();
    // An edit of size 5 is 5 * 10 + 12 = 62 wide and 16 + 6 = 22 high. The reset button has no
    // value and still measures 50, the width of a five-letter label of its own. A drop-down goes
    // by its widest option: bbbb gives 40, plus 12 and the scroll bar.
    const Case cases[] = {
        {"<input name=a size=5>", HtmlSectionKind::Edit, 5 * 10 + 12, 16 + 6},
        {"<input type=password size=3>", HtmlSectionKind::Edit, 3 * 10 + 12, 16 + 6},
        {"<input type=checkbox name=c>", HtmlSectionKind::Button, 12 + 2, 12 + 2},
        {"<input type=radio name=r>", HtmlSectionKind::Button, 12 + 2, 12 + 2},
        {"<input type=submit value=Go>", HtmlSectionKind::Button, 20 + 12, 16 + 8},
        {"<input type=reset>", HtmlSectionKind::Button, 50 + 12, 16 + 8},
        {"<textarea cols=4 rows=3>x</textarea>", HtmlSectionKind::Edit, 4 * 10 + 12 + bar, 3 * 16 + 4},
        {"<select><option>aa</option><option>bbbb</option></select>", HtmlSectionKind::Combo, 40 + 12 + bar, 16 + 8},
        {"<select multiple size=3><option>x</option><option>yy</option></select>", HtmlSectionKind::ListBox,
         20 + 12 + bar, 3 * 16 + 4},
    };
    // The cases share one document, so the counts of one box, one focus item and one binding also
    // show that nothing of the previous case was left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        Load((std::string("<form>") + c.html + "</form>").c_str());
        Layout(500);
        const auto boxes = Boxes<HtmlWindowBox>();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->Kind(), c.kind);
        EXPECT_EQ(Width(boxes[0]), c.width);
        EXPECT_EQ(Height(boxes[0]), c.height);
        EXPECT_EQ(document.FocusCount(), 1u);
        EXPECT_EQ(FirstForm()->bindings.size(), 1u);
    }
}

TEST_F(FormControlsFixture, HiddenFileAndImageFieldsPlaceNothingButHiddenStillSubmits)
{
    // The file and image fields yield neither a box nor a pair, so the hidden field's pair is the
    // only one collected.
    Load("<form><input type=hidden name=k value=v><input type=file><input type=image></form>");
    Layout(300);
    EXPECT_TRUE(Boxes<HtmlWindowBox>().empty());
    std::vector<HtmlFormPair> pairs;
    FirstForm()->Collect(pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_STREQ(pairs[0].value.Text(), "v");
}

TEST_F(FormControlsFixture, AControlThatDoesNotFitStartsANewLine)
{
    // The text takes 10 * 10 = 100 pixels and the edit 10 * 10 + 12 = 112. Together they need 212
    // of the 150 available, but the edit alone fits on a line of its own.
    Load("<form>abcdefghij<input size=10></form>");
    Layout(150);
    const auto boxes = Boxes<HtmlWindowBox>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->rect.left, 0);
    EXPECT_GT(boxes[0]->rect.top, 0);
}

TEST_F(FormControlsFixture, ReLayoutReusesEveryBoxAndRegistersEachBindingOnce)
{
    Load(
        "<form><input name=a><input type=checkbox name=b checked><select name=s><option>one</option></select>"
        "<control control-class=Nothing id=7></control></form>");
    Layout(800);
    // Pointers to the boxes of the first layout. Comparing them later proves that the same objects
    // came back in the same order, not just boxes that look alike.
    const auto first = Boxes<HtmlWindowBox>();
    ASSERT_EQ(first.size(), 4u);
    for (int width : {300, 120, 800})
        Layout(width);
    const auto again = Boxes<HtmlWindowBox>();
    EXPECT_EQ(again, first);
    // A box that was set aside for reuse but not taken again would still be counted here.
    EXPECT_EQ(document.RecycledCount(), 0);
    // The custom control belongs to no form.
    EXPECT_EQ(FirstForm()->bindings.size(), 3u);
    // The custom control is a focus item like the three fields, though it has no binding. Four
    // layouts that each registered the fields again would have left 12 bindings instead of 3.
    EXPECT_EQ(document.FocusCount(), 4u);
}

TEST_F(FormControlsFixture, BoxesThatGoLeaveTheirFormSoAResetTouchesNoFreedBox)
{
    Load("<form><input name=a><input type=checkbox name=b checked><select name=s><option>one</option></select></form>");
    Layout(400);
    // The form is part of the content tree, which Clear(true) leaves alone, so the pointer is
    // still good after the boxes are gone.
    HtmlForm* form = FirstForm();
    ASSERT_EQ(form->bindings.size(), 3u);
    // Every box and every recycled box is destroyed while the tree and its form live.
    document.Clear(true);
    // A box takes itself off its form's list when it is destroyed. The three calls below walk that
    // list and would otherwise reach freed boxes.
    EXPECT_TRUE(form->bindings.empty());
    form->ResetAll();
    form->StoreAll();
    form->UncheckGroup("b");
}

TEST_F(FormControlsFixture, ACheckBoxResetGoesBackToItsStateWhenTheBoxWasMade)
{
    Load("<form><input type=checkbox name=b checked></form>");
    Layout(400);
    auto* element = Boxes<HtmlButtonSection>().at(0)->element;
    // Changes the element behind the box's back. The reset has to bring back the state the box
    // remembered when it was made, so it can't simply read the element again.
    element->checked = false;
    FirstForm()->ResetAll();
    EXPECT_TRUE(element->checked);
}

TEST_F(FormControlsFixture, ALaterDocumentDestroysTheOldBoxesBeforeTheirForms)
{
    Load("<form><input name=a></form>");
    Layout(400);
    // Loaded while the boxes of the first page still exist. Since a box signs off from its form as
    // it goes, the old form must still be there at that moment.
    Load("<p>other</p>");
    Layout(400);
    EXPECT_TRUE(Boxes<HtmlWindowBox>().empty());
}

TEST(ParseSizeWithUnit, ReadsTheNumberAndItsUnit)
{
    struct Case {
        const char* value;
        int number;
        int32_t unit;
    };
    // Units are read in either case and after leading blanks. A negative or empty value gives 0
    // pixels, and an unknown unit such as em counts as pixels. A number too large for an int stops
    // at 2147483647 with its unit still read.
    const Case cases[] = {
        {"120", 120, HtmlSizeUnit::Pixels},      {"50%", 50, HtmlSizeUnit::Percent},
        {"10pt", 10, HtmlSizeUnit::Points},      {"10PT", 10, HtmlSizeUnit::Points},
        {" 4dlu", 4, HtmlSizeUnit::DialogUnits}, {"4DLU", 4, HtmlSizeUnit::DialogUnits},
        {"-5", 0, HtmlSizeUnit::Pixels},         {"", 0, HtmlSizeUnit::Pixels},
        {"7em", 7, HtmlSizeUnit::Pixels},        {"99999999999%", 2147483647, HtmlSizeUnit::Percent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Set anew for each case, so a unit the function failed to write can't pass with the value
        // from the case before.
        int32_t unit = -1;
        EXPECT_EQ(ParseSizeWithUnit(c.value, &unit), c.number);
        EXPECT_EQ(unit, c.unit);
    }
}

TEST_F(FormControlsFixture, ACustomControlTakesItsSizeInItsUnits)
{
    struct Case {
        const char* attributes;
        int width;
        int height;
    };
    // The line is 300 pixels; 96 pixels per inch; the system's dialog base units (8 by 16 without
    // a window system); without a height the control is one line of its font (12 pixels at the
    // default size).
    const long units = HtmlDialogBaseUnits();
    // The low word holds the horizontal base unit and the high word the vertical one.
    const int unitX = static_cast<int>(units & 0xFFFF);
    const int unitY = static_cast<int>((units >> 16) & 0xFFFF);
    // 36pt at 96 pixels per inch is 36 * 96 / 72 = 48 pixels, and 18pt is 24. With base units of 8
    // by 16, 10dlu by 8dlu gives 80 by 14. A width of 400% is cut to the 300 pixels of the line.
    const Case cases[] = {
        {"width=50% height=20", 150, 20},   {"width=120", 120, 12},
        {"width=36pt height=18pt", 48, 24}, {"width=10dlu height=8dlu", 10 * unitX, (unitY - 2) * 8 / 8},
        {"width=400% height=5", 300, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Load((std::string("<control control-class=Nothing ") + c.attributes + "></control>").c_str());
        Layout(300);
        const auto boxes = Boxes<HtmlControlSection>();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Width(boxes[0]), c.width);
        EXPECT_EQ(Height(boxes[0]), c.height);
    }
}

TEST_F(FormControlsFixture, ATallCustomControlDoesNotMakeItsLineTaller)
{
    Load("<control control-class=Nothing width=20 height=100></control>abc<br>def");
    Layout(300);
    // Stays null if no box holds exactly this word, so the assertion below catches a page that was
    // split differently.
    const HtmlTextBox* def = nullptr;
    for (auto* box : Boxes<HtmlTextBox>()) {
        if (std::string(box->text.Text()) == "def")
            def = box;
    }
    ASSERT_NE(def, nullptr);
    // The control is 100 pixels high, so a second line that starts above 100 shows that the line
    // did not grow to the control's height.
    EXPECT_LT(def->rect.top, 100);
}

}  // namespace
