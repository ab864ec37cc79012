// The layout and the boxes against a real drawing context and real windows (Wine build).
#include <windows.h>

#include <memory>

#include "testing/gtest.h"
#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/document/HtmlTextElement.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlGdiCache.h"
#include "vantro/paint/tests/Canvas.h"
#include "vantro/document/HtmlLinkElement.h"

namespace {

// Holds a document whose content is built by hand, so these tests need no parser. The content
// starts with one paragraph, which Text() relies on because it adds to the current paragraph.
struct Flow {
    explicit Flow(HtmlDefaults& defaults) : document(defaults)
    {
        auto made = std::make_unique<HtmlContent>(defaults);
        // The plain pointer has to be taken before the move into SetRoot, which leaves made null.
        // From then on the document owns the content and root only refers to it.
        root = made.get();
        root->AppendParagraph(new HtmlParagraph(0, 0, 1));
        document.SetRoot(std::move(made));
    }
    // Interns the style in the content, so repeated calls with the same face and size can share
    // one font record. The link is only pointed to: the caller must add the link element to the
    // paragraph separately.
    HtmlTextElement* Text(const char* text, HtmlLinkElement* link = nullptr)
    {
        HtmlFontStyle style;
        style.face.Assign("Arial");
        style.size = 5;
        auto* element =
            new HtmlTextElement(HtmlString(text), root->InternFontStyle(style), 1, RGB(0, 0, 0), false, 0, false);
        element->linkElement = link;
        root->CurrentParagraph()->AddElement(element);
        return element;
    }
    HtmlDocument document;
    HtmlContent* root;
};

// Scans the rectangle half-open, so the right column and bottom row are left out and an empty
// rectangle finds nothing. The colour is given as 0xRRGGBB: RGB(255, 0, 0), which as a COLORREF is
// 0x0000FF, is looked for as 0xFF0000.
bool AnyPixel(const Canvas& canvas, const RECT& r, uint32_t rgb)
{
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (canvas.At(x, y) == rgb)
                return true;
        }
    }
    return false;
}

TEST(HtmlLayoutWin, TextBoxesAreMeasuredAndAHoveredLinkDrawsInItsHoverColour)
{
    CreateGdiCaches();
    HtmlDefaults defaults;
    Flow flow(defaults);
    auto* link = new HtmlLinkElement;
    link->href.Assign("go");
    link->hoverColor = RGB(255, 0, 0);
    flow.root->CurrentParagraph()->AddElement(link);
    flow.Text("Hello", link);

    Canvas canvas(200, 60);
    RECT update = {0, 0, 200, 60};
    {
        // The inner block ends the drawing context before the content is dropped and the caches
        // are destroyed below.
        HtmlDC dc(&update, canvas.dc(), false);
        HtmlDCMeasure measure(dc);
        flow.document.Layout(RECT{0, 0, 200, 60}, measure);
        // The paragraph holds two elements, the link and its text, but only the text produces a
        // box.
        ASSERT_EQ(flow.document.Count(), 1);
        auto* box = dynamic_cast<HtmlTextBox*>(flow.document.Child(0));
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->rect.right - box->rect.left, 10);
        EXPECT_EQ(box->rect.bottom - box->rect.top, dc.font->lineHeight);
        EXPECT_EQ(box->rect.left, defaults.marginLeft);

        flow.document.Draw(dc);
        // Before the mouse enters, the text has its own colour, RGB(0, 0, 0), so black is found
        // and the hover red is not.
        EXPECT_FALSE(AnyPixel(canvas, box->rect, 0xFF0000));
        EXPECT_TRUE(AnyPixel(canvas, box->rect, 0x000000));
        box->OnMouseEnter();
        // Wiping to white means that pixels found afterwards come from the second draw alone.
        canvas.Fill(0xFFFFFF);
        flow.document.Draw(dc);
        EXPECT_TRUE(AnyPixel(canvas, box->rect, 0xFF0000));
        box->OnMouseLeave();
    }
    // The document itself lives until the end of the test, after the caches are gone, so its
    // content is taken away while they still exist.
    flow.document.SetRoot(nullptr);
    DestroyGdiCaches();
}

// Records the notifications its window receives.
struct NotifyLog {
    int count = 0;
    UINT code = 0;
    UINT_PTR from = 0;
};
// Global because the window procedure has no other way to reach the test. It must be reset before
// each count.
NotifyLog g_notifies;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        ++g_notifies.count;
        g_notifies.code = header->code;
        g_notifies.from = header->idFrom;
        // WM_NOTIFY carries the sender's id twice, in wParam and in the header, and the two have
        // to agree.
        EXPECT_EQ(wParam, header->idFrom);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The outermost section, standing in for the control window.
class WindowHost : public HtmlBoxContainer {
public:
    explicit WindowHost(HWND window) : window_(window) {}
    HWND GetWindow() override { return window_; }

private:
    HWND window_;
};

TEST(HtmlLayoutWin, ClickOnEmptySpaceNotifiesTheWindowsParentAndAPlainTextBoxDoesNot)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VantroClickParent";
    RegisterClassA(&wc);
    HWND parent =
        CreateWindowExA(0, "VantroClickParent", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(parent, nullptr);
    // For a child window the menu argument is its control id, so the 42 given here is the idFrom
    // expected from the notification.
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 100, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(42)), wc.hInstance, nullptr);
    ASSERT_NE(child, nullptr);

    HtmlDefaults defaults;
    WindowHost host(child);
    Flow flow(defaults);
    flow.document.parent = &host;
    // No layout runs in this test, so the box is made and placed by hand over the text element.
    auto* box = new HtmlTextBox(&flow.document, "x", 1, nullptr, *flow.Text("x"));
    box->SetRect(RECT{0, 0, 10, 10});
    flow.document.Add(box);
    flow.document.SetRect(RECT{0, 0, 100, 100});

    // Both points are in document coordinates: (5, 5) falls in the 10 by 10 box, while (50, 50) is
    // inside the document but outside the box.
    g_notifies = NotifyLog();
    box->OnButtonDown(POINT{5, 5});
    box->OnClick(POINT{5, 5});
    EXPECT_EQ(g_notifies.count, 0);

    flow.document.OnButtonDown(POINT{50, 50});
    flow.document.OnClick(POINT{50, 50});
    EXPECT_EQ(g_notifies.count, 1);
    EXPECT_EQ(g_notifies.code, static_cast<UINT>(HTMLN_CLICK));
    EXPECT_EQ(g_notifies.from, 42u);
    EXPECT_FALSE(flow.document.pressed);

    flow.document.parent = nullptr;
    // Destroying the parent destroys the child as well. The class can be unregistered only once no
    // window of it is left.
    DestroyWindow(parent);
    UnregisterClassA("VantroClickParent", wc.hInstance);
}

}  // namespace

namespace {

// What a layout could leave behind in a device context.
struct DCState {
    HGDIOBJ font, pen, brush, bitmap;
    int bkMode, mapMode, graphicsMode;
    COLORREF textColour, bkColour;
    UINT align;
    POINT origin;
    bool clipped;

    explicit DCState(HDC dc)
        : font(GetCurrentObject(dc, OBJ_FONT)),
          pen(GetCurrentObject(dc, OBJ_PEN)),
          brush(GetCurrentObject(dc, OBJ_BRUSH)),
          bitmap(GetCurrentObject(dc, OBJ_BITMAP)),
          bkMode(GetBkMode(dc)),
          mapMode(GetMapMode(dc)),
          graphicsMode(GetGraphicsMode(dc)),
          textColour(GetTextColor(dc)),
          bkColour(GetBkColor(dc)),
          align(GetTextAlign(dc)),
          origin{0, 0},
          clipped(false)
    {
        // The origin is returned through a pointer, so it is filled in here rather than in the
        // initialiser list.
        GetWindowOrgEx(dc, &origin);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn needs an existing region to copy into and returns 1 only if the context has a
        // clip region. Just its presence is recorded, not its shape.
        clipped = GetClipRgn(dc, region) == 1;
        DeleteObject(region);
    }
    // Objects are compared by handle, so an equal font under another handle counts as a change.
    bool operator==(const DCState& o) const
    {
        return font == o.font && pen == o.pen && brush == o.brush && bitmap == o.bitmap && bkMode == o.bkMode &&
               mapMode == o.mapMode && graphicsMode == o.graphicsMode && textColour == o.textColour &&
               bkColour == o.bkColour && align == o.align && origin.x == o.origin.x && origin.y == o.origin.y &&
               clipped == o.clipped;
    }
};

}  // namespace

// Measuring contexts do not save and restore the device context: laying out a page of every kind
// of box through one, on the caller's DC or device-independently, leaves the DC as it was.
TEST(HtmlLayoutWin, LayingOutLeavesTheDeviceContextAsItWas)
{
    CreateGdiCaches();
    const char page[] =
        "<body bgcolor=#FFFFE0 leftmargin=4><font face=\"宋体\" size=2 color=#333333>主人，<b>今天</b>天气真好"
        "<br><a href=\"yes\">好啊</a>　<i><u>下次吧</u></i></font><hr><h1>Big</h1><pre>fixed  text</pre>"
        "<table border=2 cellpadding=3 bgcolor=#808080><tr><td>a<td><font size=7>b</font></tr></table>"
        "<ul><li>one<li>two</ul><img src=\"missing.bmp\" width=20 height=10>"
        "<form><input type=text name=t value=x><select name=s><option>one<option>two</select>"
        "<textarea name=a>text</textarea><input type=submit value=Go></form></body>";
    Canvas canvas(300, 300);
    // The text colour 1, 2, 3 occurs nowhere in the page, so a colour left behind by the layout
    // would show in the comparison.
    SetBkMode(canvas.dc(), OPAQUE);
    SetTextColor(canvas.dc(), RGB(1, 2, 3));
    const DCState before(canvas.dc());
    for (bool independent : {false, true}) {
        SCOPED_TRACE(independent);
        HtmlDefaults defaults;
        HtmlDocument document(defaults);
        document.LoadString(page);
        // One document is laid out three times, very wide, very narrow and in between, so laying
        // out again over existing boxes is covered too.
        for (int width : {12288, 40, 280}) {
            HtmlDC dc(nullptr, canvas.dc(), independent);
            HtmlDCMeasure measure(dc);
            document.Layout(RECT{0, 0, width, 5}, measure);
            // The rectangle is only 5 high, so a height above 20 must come from the content.
            EXPECT_GT(document.ContentHeight(), 20);
        }
        // By now each HtmlDC of the inner loop has been destroyed, so whatever its destructor does
        // to the context is compared as well.
        EXPECT_TRUE(DCState(canvas.dc()) == before);
    }
}
