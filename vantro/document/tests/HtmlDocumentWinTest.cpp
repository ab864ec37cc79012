// Documents drawn into 32-bit DIBs and the hover tip as a real window (Wine build).
#include <windows.h>

#include <memory>
#include <string>

#include "testing/gtest.h"
#include "vantro/document/HtmlBackgroundBox.h"
#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlGdiCache.h"
#include "vantro/paint/tests/Canvas.h"
#include "vantro/document/HtmlTipWindow.h"

namespace {

// Pixels of the rectangle that are not the colour.
int PixelsOtherThan(const Canvas& canvas, const RECT& r, uint32_t rgb)
{
    // Right and bottom are excluded, as in GDI rectangles, so an empty rectangle counts 0.
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // The canvas gives a pixel as 0xRRGGBB, whereas a COLORREF has red in its low byte.
            // The colour passed in must therefore be written as in HTML, not with RGB().
            if (canvas.At(x, y) != rgb)
                ++count;
        }
    }
    return count;
}

// Loading, layout and drawing all happen in the constructor, so a test only has to look at the
// boxes and pixels that are left. The canvas starts out white, which tells an unpainted pixel from
// one painted in the green default background.
struct Drawn {
    explicit Drawn(const char* html, bool transparent = false) : document(defaults), canvas(200, 80, 0xFFFFFF)
    {
        CreateGdiCaches();
        // The document has already been constructed from the defaults when these are filled in.
        // The green background expected below depends on the document seeing changes made to them
        // afterwards.
        defaults.faceName.Assign("Arial");
        defaults.backColor = RGB(0, 255, 0);
        document.LoadString(html);
        document.SetTransparent(transparent);
        // Covers the whole 200 by 80 canvas, the same area as the layout rectangle, so no box
        // inside the page falls outside the update area.
        RECT update = {0, 0, 200, 80};
        HtmlDC dc(&update, canvas.dc(), false);
        // Measures through the same device context that is drawn to, so the text boxes get the
        // size of the glyphs that end up in them.
        HtmlDCMeasure measure(dc);
        document.Layout(RECT{0, 0, 200, 80}, measure);
        document.Draw(dc);
    }
    HtmlTextBox* FirstText()
    {
        // Goes by child order and gives null when the page has no text box, which is why the
        // callers assert before using the result. The box stays the document's.
        for (int i = 0; i < document.Count(); ++i) {
            if (auto* box = dynamic_cast<HtmlTextBox*>(document.Child(i)))
                return box;
        }
        return nullptr;
    }
    // The order of the members matters: the document is constructed from the defaults, so they
    // must be declared first, and they are then also destroyed after it.
    HtmlDefaults defaults;
    HtmlDocument document;
    Canvas canvas;
};

TEST(HtmlDocumentWin, DrawingPaintsTheBackgroundAndTheText)
{
    Drawn drawn("<font color=#000080>abc</font>");
    HtmlTextBox* text = drawn.FirstText();
    ASSERT_NE(text, nullptr);
    // The text changed pixels of its box; the margin shows the background colour.
    EXPECT_GT(PixelsOtherThan(drawn.canvas, text->rect, 0x00FF00), 5);
    // One pixel near the top left and the very last one of the canvas, 199 by 79, since the
    // rectangle excludes 200 and 80. Together they show that the background reaches both corners.
    EXPECT_EQ(drawn.canvas.At(1, 1), 0x00FF00u);
    EXPECT_EQ(drawn.canvas.At(199, 79), 0x00FF00u);
}

TEST(HtmlDocumentWin, ATransparentDocumentDrawsOnlyItsBoxes)
{
    // The green default background is set here too. White at the corner therefore means that the
    // background was left out, not that it has no colour.
    Drawn drawn("abc", true);
    HtmlTextBox* text = drawn.FirstText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(drawn.canvas.At(1, 1), 0xFFFFFFu);
    EXPECT_GT(PixelsOtherThan(drawn.canvas, text->rect, 0xFFFFFF), 5);
}

TEST(HtmlDocumentWin, BodyGradientsAndTableBevelsArePainted)
{
    // The gradient runs from pure red at x = 0 to blue at the right, and is sampled on row 40,
    // halfway down.
    Drawn drawn(
        "<body bgcolorleft=#FF0000 bgcolorright=#0000FF>"
        "<table border=4 bordercolorlight=#FFFF00 bordercolordark=#00FFFF><tr><td>x</table>");
    // Red on the left edge, blue towards the right.
    EXPECT_EQ(drawn.canvas.At(0, 40) & 0xFF0000, 0xFF0000u);
    // The last column need not be exactly the end colour, so the test allows a margin: blue above
    // 224 and red below 32 of 255.
    EXPECT_GT(drawn.canvas.At(199, 40) & 0xFF, 0xE0u);
    EXPECT_LT((drawn.canvas.At(199, 40) >> 16) & 0xFF, 0x20u);
    HtmlBackgroundBox* table = nullptr;
    // Stops at the first background box among the document's children and leaves the pointer null
    // if there is none.
    for (int i = 0; i < drawn.document.Count() && !table; ++i)
        table = dynamic_cast<HtmlBackgroundBox*>(drawn.document.Child(i));
    ASSERT_NE(table, nullptr);
    const RECT& r = table->rect;
    // RGB(255, 255, 0) is the number 0x00FFFF, while the canvas reports the same yellow as
    // 0xFFFF00. That is why this check and the pixel check below write the colour differently.
    ASSERT_EQ(table->lightColour, RGB(255, 255, 0));
    // A four-pixel bevel: light at the top left, dark at the bottom right.
    EXPECT_EQ(drawn.canvas.At(r.left + 1, r.top + 1), 0xFFFF00u);
    // With right and bottom excluded, the last pixel inside is at minus 1. Minus 2 is the second
    // pixel of the bevel, the mirror image of plus 1 at the top left.
    EXPECT_EQ(drawn.canvas.At(r.right - 2, r.bottom - 2), 0x00FFFFu);
}

TEST(HtmlDocumentWin, ResourcesOfEitherTypeLoadAndAMissingOneKeepsTheDocument)
{
    HtmlDefaults defaults;
    HtmlDocument document(defaults);
    // A null name gives the module of the running executable, so the test program itself must be
    // linked with the WIDEPAGE and RAWPAGE resources and must have none called NOPAGE.
    HMODULE module = GetModuleHandleA(nullptr);
    ASSERT_TRUE(document.LoadResource(module, "WIDEPAGE"));
    EXPECT_STREQ(document.Source().Text(), "<b>typed</b>");
    ASSERT_TRUE(document.LoadResource(module, "RAWPAGE"));
    EXPECT_STREQ(document.Source().Text(), "<i>raw</i>");
    // Remembered before the failing load: the same pointer and the same source afterwards show
    // that the tree was neither replaced nor parsed again.
    HtmlContent* root = document.Root();
    EXPECT_FALSE(document.LoadResource(module, "NOPAGE"));
    EXPECT_EQ(document.Root(), root);
    EXPECT_STREQ(document.Source().Text(), "<i>raw</i>");
}

// A control window as the sections see it: a real window and a timer book.
class TipHost : public HtmlBoxContainer {
public:
    explicit TipHost(HWND window) : window_(window) {}
    HWND GetWindow() override { return window_; }
    // Hands out 1, 2, 3 and so on, so an id can't be confused with the -1 that marks a section
    // without a timer. No real timer runs; a test plays the tick by calling OnTimer itself.
    int StartTimer(HtmlSection*, int ms) override
    {
        lastDelay = ms;
        return ++started;
    }
    void StopTimer(int) override { ++stopped; }
    int started = 0;
    int stopped = 0;
    int lastDelay = 0;

private:
    HWND window_;
};

// Each test gets a hidden popup window, a container that answers with that window, and one titled
// box in it. The tip and the pressed section live in the shared section state, which outlasts a
// test and so has to be emptied in TearDown.
class HoverTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateGdiCaches();
        // The tip is a window of this class, so the class must exist before a test lets one open.
        ASSERT_TRUE(RegisterTipWindowClass(GetModuleHandleA(nullptr)));
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        host = std::make_unique<TipHost>(window);
        box = new HtmlItemSection(nullptr, HtmlSectionKind::Other);
        box->SetTitle(HtmlString("<b>tip</b> text"));
        box->SetRect(RECT{0, 0, 20, 20});
        host->Add(box);
    }
    void TearDown() override
    {
        // Works from the inside out: the pressed section is forgotten and the tip destroyed while
        // the box it belongs to still exists, then the container goes, and its window last.
        // DestroyTip leaves the tip open while Ctrl is held, so a test that sets Ctrl has to
        // release it before it ends.
        HtmlSectionState& state = TheSectionState();
        state.pressed = nullptr;
        DestroyTip();
        host.reset();
        DestroyWindow(window);
    }
    static void Pump()
    {
        // Handles what is waiting for any window of this thread and returns when the queue is
        // empty, without waiting for more.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    HWND window = nullptr;
    std::unique_ptr<TipHost> host;
    HtmlItemSection* box = nullptr;
};

TEST_F(HoverTip, ShowsTheTitleOnceThePointerRestsAndGoesWithTheLeave)
{
    HtmlSectionState& state = TheSectionState();
    box->OnMouseEnter();
    // -1 means that no timer runs. Without this check the ticks below would be played with an id
    // that was never handed out.
    ASSERT_NE(box->tipTimer, -1);
    EXPECT_EQ(host->lastDelay, kTipDelay);
    const int timer = box->tipTimer;

    // Still moving, or a button held: the timer keeps waiting.
    state.lastMouseMove = HtmlMessageTime();
    box->OnTimer(timer);
    EXPECT_EQ(state.tipWindow, nullptr);
    // Moving the last mouse move two delays into the past stands for a resting pointer, so the
    // test needs no sleep. The pressed section is then the one thing that holds the tip back.
    state.lastMouseMove = HtmlMessageTime() - 2 * kTipDelay;
    state.pressed = box;
    box->OnTimer(timer);
    EXPECT_EQ(state.tipWindow, nullptr);
    state.pressed = nullptr;
    EXPECT_EQ(box->tipTimer, timer);

    // The third tick finds the pointer at rest and no button held. It opens the tip and ends the
    // timer, so the id goes back to -1.
    box->OnTimer(timer);
    ASSERT_NE(state.tipWindow, nullptr);
    EXPECT_EQ(state.tipOwner, box);
    EXPECT_EQ(box->tipTimer, -1);
    // The handle is kept in a local because the tip object is gone after the leave, when the test
    // still asks whether the window exists.
    HWND tip = state.tipWindow->Window();
    ASSERT_TRUE(IsWindow(tip));
    EXPECT_TRUE(IsWindowVisible(tip));
    char name[64] = {};
    GetClassNameA(tip, name, sizeof name);
    EXPECT_STREQ(name, kTipWindowClass);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), window);
    // Its document holds the title as HTML.
    HtmlDocument* document = state.tipWindow->Document();
    bool bold = false;
    // Bold markup puts the word tip in a text box of its own, apart from the rest of the title.
    // The flag stays false if no such box is found, so plain text or literal tags would fail the
    // test.
    for (int i = 0; i < document->Count(); ++i) {
        auto* text = dynamic_cast<HtmlTextBox*>(document->Child(i));
        if (text && std::string(text->text.Text()) == "tip")
            bold = text->font && text->font->weight == 700;
    }
    EXPECT_TRUE(bold);
    Pump();

    box->OnMouseLeave();
    EXPECT_EQ(state.tipWindow, nullptr);
    EXPECT_FALSE(IsWindow(tip));
}

// Holding Ctrl down in this thread's key state.
void SetCtrl(bool down)
{
    // Reads the state of all 256 keys, changes the one for Ctrl and writes the table back, so the
    // other keys keep their state. The high bit, 0x80, means down.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST_F(HoverTip, HoldingCtrlKeepsTheTipOpenAndClicksReachItsBoxes)
{
    HtmlSectionState& state = TheSectionState();
    // Replaces the title from SetUp before the pointer enters, since the tip is built from the
    // title when the timer fires.
    box->SetTitle(HtmlString("<a href=\"#top\">link</a>"));
    box->OnMouseEnter();
    state.lastMouseMove = HtmlMessageTime() - 2 * kTipDelay;
    box->OnTimer(box->tipTimer);
    ASSERT_NE(state.tipWindow, nullptr);
    HWND tip = state.tipWindow->Window();

    // With Ctrl down, neither an explicit DestroyTip nor the leave closes the tip, so the pointer
    // can move into it.
    SetCtrl(true);
    DestroyTip();
    box->OnMouseLeave();
    EXPECT_TRUE(IsWindow(tip));
    // The click lands on the link's box: it is pressed, not the tip closed.
    HtmlDocument* document = state.tipWindow->Document();
    ASSERT_GT(document->Count(), 0);
    // The box's rectangle is used as client coordinates of the tip window, and one pixel inside
    // its corner is sure to hit it. The copy serves both clicks.
    const RECT r = document->Child(0)->rect;
    SendMessageA(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 1, r.top + 1));
    EXPECT_TRUE(IsWindow(tip));
    EXPECT_EQ(state.pressed, document->Child(0));
    SendMessageA(tip, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 1, r.top + 1));
    EXPECT_EQ(state.pressed, nullptr);

    // The same click at the same place now closes the tip, so Ctrl alone decides between pressing
    // a link and dismissing the tip.
    SetCtrl(false);
    SendMessageA(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 1, r.top + 1));
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(state.tipWindow, nullptr);
}

TEST_F(HoverTip, ASectionWithoutTitleStartsNoTimer)
{
    box->SetTitle(HtmlString());
    box->OnMouseEnter();
    // Both are checked: the section holds no id, and the host was not even asked for a timer.
    EXPECT_EQ(box->tipTimer, -1);
    EXPECT_EQ(host->started, 0);
}

TEST_F(HoverTip, NearTheWorkAreaEdgesTheTipMovesLeftAndAbove)
{
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetPointWorkArea(10, 10, &work);
    // Two pixels from the bottom right corner there is no room below or to the right, so both
    // directions have to give way at once.
    const POINT p = {work.right - 2, work.bottom - 2};
    HtmlTipWindow* tip = box->CreateTip("a rather long tip text", p);
    ASSERT_NE(tip, nullptr);
    // CreateTip only returns the tip. Storing it in the shared state is what lets DestroyTip, here
    // and in TearDown, find it.
    TheSectionState().tipWindow = tip;
    RECT r;
    GetWindowRect(tip->Window(), &r);
    // With a work area of 1024 by 768 the pointer is at 1022, 766. The tip's right edge is then
    // expected at 1028, four pixels past the work area, and its bottom at 766, level with the
    // pointer.
    EXPECT_EQ(r.right, work.right + 4);
    EXPECT_EQ(r.bottom, p.y);
    EXPECT_LT(r.top, p.y);

    // Far from the edges it opens below and right of the pointer.
    DestroyTip();
    const POINT q = {work.left + 20, work.top + 20};
    tip = box->CreateTip("x", q);
    ASSERT_NE(tip, nullptr);
    TheSectionState().tipWindow = tip;
    GetWindowRect(tip->Window(), &r);
    // For a work area starting at 0, 0 the pointer is at 20, 20 and the tip opens at 24, 42.
    EXPECT_EQ(r.left, q.x + 4);
    EXPECT_EQ(r.top, q.y + 22);
}

}  // namespace
