// The program's own page behaviours in real HTML windows: clicks become page-element
// notifications and queued commands, toggle items report their state, focus changes become
// application events, and the drawing behaviours draw what they should.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/EventHandler.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "testing/TopDownDib.h"

namespace ui_test {
namespace {

// What a page window's owner receives, copied while the record is valid.
struct Received {
    WPARAM wParam;
    HWND host;
    int ctrlId;
    int code;
    std::u16string id;
    bool checked;
    HELEMENT element;
    size_t queuedBefore;  // commands already queued when the record arrived
};

COLORREF CellColour(int cell)
{
    // Cell 3 gives RGB(60, 200, 40). The largest cell used here, 12, gives a red of 240, which
    // still fits in a byte.
    return RGB(20 * cell, 200, 40);
}

// Stands in for the application behind the page behaviours. It installs itself as their host when
// it is made and removes itself when it ends, and what they ask of it lands in lists: commands
// through the dispatcher's handler, events, removed actors and drawn cells.
class RecordingHost : public PageBehaviorHost {
public:
    class Handler : public CmdDispatcher::CmdHandle {
    public:
        bool OnCmd(CmdObject* cmd) override
        {
            // Name and type are copied out, so the list does not depend on how long the command
            // object lives.
            seen.emplace_back(cmd->GetName(), cmd->GetType());
            return true;
        }
        bool Notify(const char*, int) override { return true; }
        std::vector<std::pair<std::string, int>> seen;
    };
    class Canvas : public WTLUIServer::UICanvasHelper {
    public:
        void DrawIcon(HDC, const RECT*, int, bool) override {}
        void DrawAvatar(HDC dc, const RECT* destination, int cell, bool) override
        {
            // A cell shows as a square of its own colour.
            HBRUSH brush = CreateSolidBrush(CellColour(cell));
            FillRect(dc, destination, brush);
            DeleteObject(brush);
            // The two lists grow together, so cells[i] was drawn into areas[i]; a test has to
            // clear both.
            cells.push_back(cell);
            areas.push_back(*destination);
        }
        std::vector<int> cells;
        std::vector<RECT> areas;
    };

    RecordingHost()
    {
        dispatcher.AddHandler(&handler);
        SetPageBehaviorHost(this);
    }
    ~RecordingHost() override { SetPageBehaviorHost(nullptr); }

    CmdDispatcher* GetCmdDispatcher() override { return &dispatcher; }
    void FireEvent(const char* name) override { events.push_back(name); }
    void RemoveActor(int actor) override { removedActors.push_back(actor); }
    std::unique_ptr<RowPictureHost> NewRowPicture() override { return nullptr; }
    WTLUIServer::UICanvasHelper* GetCanvasHelper() override { return &canvas; }

    // The queued commands, in order, after one tick.
    std::vector<std::pair<std::string, int>> Run()
    {
        // The old commands go first, so the result holds just those that this one tick runs. They
        // arrive through Handler::OnCmd.
        handler.seen.clear();
        dispatcher.Tick();
        return handler.seen;
    }

    CmdDispatcher dispatcher;
    Handler handler;
    Canvas canvas;
    std::vector<std::string> events;
    std::vector<int> removedActors;
};

// Set while a PageBehaviorsTest fixture exists and null otherwise; OnHtmlCommand then notes a
// queue length of 0.
RecordingHost* g_host = nullptr;

class BehaviorWindow : public CWinHtmlT<BehaviorWindow> {
public:
    using Base = CWinHtmlT<BehaviorWindow>;
    explicit BehaviorWindow(const char* page) : Base(page) { SetPosition(60, 60); }

    BEGIN_MSG_MAP(BehaviorWindow)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT, HELEMENT target, UINT cmd, UINT)
    {
        // An event passes an element twice, sinking and then bubbling. Skipping the sinking pass
        // counts each focus change once.
        if ((cmd & SINKING) == 0 && (cmd == kFocusGotEvent || cmd == kFocusLostEvent)) {
            LPCWSTR id = nullptr;
            HTMLayoutGetAttributeByName(target, "id", &id);
            focusEvents.emplace_back(cmd, htmlayout::U16ToAnsi(htmlayout::U16(id)));
        }
        // FALSE leaves the event unhandled; the window just listens.
        return FALSE;
    }

    HWND Page() const { return GetPageWindow()->m_hWnd; }

    std::vector<Received> received;
    std::vector<std::pair<UINT, std::string>> focusEvents;

private:
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // The length is read the moment the record arrives, which is how a test can tell that the
        // notification comes before the commands.
        const size_t queued = g_host ? g_host->dispatcher.QueueSize() : 0;
        // Menu items and ordinary elements both report with kElementDoubleClick but send different
        // structures, and the message does not say which. The test sets menuRecords, and that
        // decides the cast.
        if (wParam == kElementDoubleClick && menuRecords) {
            const auto* r = reinterpret_cast<const MenuItemNotify*>(lParam);
            received.push_back(
                {wParam, r->host, r->ctrlId, r->code, htmlayout::U16(r->id), r->checked, r->element, queued});
        } else {
            const auto* r = reinterpret_cast<const PageElementNotify*>(lParam);
            // This record has no checked state, so false is stored in its place.
            received.push_back({wParam, r->host, r->ctrlId, r->code, htmlayout::U16(r->id), false, r->element, queued});
            // The rest of the array is zero.
            for (int i = lstrlenW(r->id); i < kPageElementIdChars; ++i)
                if (r->id[i] != 0)
                    ++dirtyTail;
        }
        return 0;
    }

public:
    bool menuRecords = false;  // double-click-coded records are MenuItemNotify
    // Counts the non-zero characters that follow the id's end in the record. It stays 0 as long as
    // the sender clears the whole array.
    int dirtyTail = 0;
};

// One element for each situation: go has three command attributes and a tlk, the second has a
// command but no id, the third has empty attributes, and plain has no behaviour. Each block is 80
// by 16 pixels, so the centre of one does not touch another.
const char kBehaviorPage[] =
    "<html><head><style>\n"
    "#elem { image: url(skin/bg.png); client: 20 30 200 110; type: background }\n"
    "body { margin: 0 }\n"
    "div { display: block; width: 80px; height: 16px }\n"
    ".cmd { behavior: command }\n"
    ".item { behavior: menuItem }\n"
    ".focus { behavior: checkfocus }\n"
    "</style></head><body>\n"
    "<div id=go class=cmd command=petinfo dialogcommand=quitdlg protocolcommand=login tlk=hello>go</div>\n"
    "<div class=cmd command=anonymous>no id</div>\n"
    "<div id=empty class=cmd command=\"\" protocolcommand=\"\">empty</div>\n"
    "<div id=shell class=cmd shellcommand=\"cmd.exe /c echo\">shell</div>\n"
    "<div id=item class=item>item</div>\n"
    "<div id=f1 class=focus tabindex=1>one</div>\n"
    "<div id=f2 class=focus tabindex=2>two</div>\n"
    "<div id=plain>plain</div>\n"
    "</body></html>";

class PageBehaviorsTest : public ::testing::Test {
protected:
    // The fixture gets the page before the window is created, because the window loads behave.htm
    // by name as soon as it is made.
    PageBehaviorsTest() : fixture(std::vector<std::pair<std::string, std::string>>{{"behave.htm", kBehaviorPage}})
    {
        g_host = &host;
    }
    ~PageBehaviorsTest() override { g_host = nullptr; }

    void SetUp() override
    {
        ASSERT_NE(window.Create(nullptr, 0), nullptr);
        // Exactly one load: the page must be there already, and must not have been fetched twice.
        ASSERT_EQ(window.GetLoadCount(), 1);
    }
    void TearDown() override
    {
        if (window.m_hWnd && IsWindow(window.m_hWnd))
            window.DestroyWindow();
    }

    HELEMENT Element(const char* id)
    {
        HELEMENT root = nullptr;
        HTMLayoutGetRootElement(window.Page(), &root);
        std::vector<HELEMENT> found;
        CollectElementsById(found, root, id);
        // With several matches the first one counts; without a match the result is null.
        return found.empty() ? nullptr : found[0];
    }
    POINT CentreOf(HELEMENT he)
    {
        RECT rc{};
        // Positions are taken relative to the view, the same coordinates that the mouse messages
        // to the page window use.
        HTMLayoutGetElementLocation(he, &rc, VIEW_RELATIVE | BORDER_BOX);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    POINT CentreOf(const char* id) { return CentreOf(Element(id)); }
    void Mouse(UINT msg, POINT at, WPARAM keys = 0) { SendMessageA(window.Page(), msg, keys, At(at.x, at.y)); }
    void Click(POINT at)
    {
        // The button flag is set for the press and absent from the release, as in real mouse
        // messages.
        Mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, at);
    }
    bool IsCurrent(HELEMENT he)
    {
        UINT state = 0;
        HTMLayoutGetElementState(he, &state);
        return (state & STATE_CURRENT) != 0;
    }

    HtmlWindowFixture fixture;
    RecordingHost host;
    // Declared last, so it is destroyed first, while the host and the page files still exist.
    BehaviorWindow window{"behave.htm"};
};

TEST_F(PageBehaviorsTest, ClickSendsTheRecordThenQueuesEveryCommandOfItsType)
{
    Click(CentreOf("go"));
    // ASSERT, because the next line takes the first element of the list.
    ASSERT_EQ(window.received.size(), 1u);
    const Received& r = window.received[0];
    EXPECT_EQ(r.wParam, static_cast<WPARAM>(kElementClick));
    EXPECT_EQ(r.code, kElementClick);
    EXPECT_EQ(r.id, u"go");
    EXPECT_EQ(r.host, window.Page());
    EXPECT_EQ(r.ctrlId, GetDlgCtrlID(window.Page()));
    EXPECT_EQ(r.element, Element("go"));
    EXPECT_EQ(window.dirtyTail, 0);
    // The window hears of the click before any command is queued; they run on the next tick.
    EXPECT_EQ(r.queuedBefore, 0u);
    EXPECT_EQ(host.dispatcher.QueueSize(), 3u);
    // The number is the command's type: command gives 1, dialogcommand 8 and protocolcommand 2.
    const std::vector<std::pair<std::string, int>> expected{{"petinfo", 1}, {"quitdlg", 8}, {"login", 2}};
    EXPECT_EQ(host.Run(), expected);
    // The tlk text goes to FireEvent and takes no place in the queue, which held just the three
    // commands.
    EXPECT_EQ(host.events, std::vector<std::string>{"hello"});
    EXPECT_FALSE(IsCurrent(Element("go")));
}

TEST_F(PageBehaviorsTest, RightClickKeepsWParamButCarriesCodeTwo)
{
    const POINT at = CentreOf("go");
    Mouse(WM_RBUTTONDOWN, at, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, at);
    ASSERT_EQ(window.received.size(), 1u);
    // wParam is the same for both buttons, so a receiver has to look at code to tell a right click
    // from a left one.
    EXPECT_EQ(window.received[0].wParam, static_cast<WPARAM>(kElementClick));
    EXPECT_EQ(window.received[0].code, kElementRightClick);
    EXPECT_EQ(host.dispatcher.QueueSize(), 3u) << "the command attributes run on a right click too";
}

TEST_F(PageBehaviorsTest, ElementsWithoutIdOrWithEmptyAttributes)
{
    // Without an id: no record, but the command is queued.
    const htmlayout::dom::element anonymous =
        htmlayout::dom::element::root_element(window.Page()).find_first("div[command='anonymous']");
    ASSERT_TRUE(anonymous.is_valid());
    Click(CentreOf(anonymous));
    EXPECT_TRUE(window.received.empty());
    // Run also empties the queue, so the zero expected further down speaks of the element with
    // empty attributes alone.
    EXPECT_EQ(host.Run(), (std::vector<std::pair<std::string, int>>{{"anonymous", 1}}));
    // Empty command attributes queue nothing; the id still notifies.
    Click(CentreOf("empty"));
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].id, u"empty");
    EXPECT_EQ(host.dispatcher.QueueSize(), 0u);
    // A shell command that is no web address is refused; the click still notifies.
    Click(CentreOf("shell"));
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[1].id, u"shell");
}

TEST_F(PageBehaviorsTest, OnlyAPressAndReleaseOnTheElementCounts)
{
    HELEMENT go = Element("go");
    // Pressed on it, released outside: nothing, and it is no longer current.
    Mouse(WM_LBUTTONDOWN, CentreOf(go), MK_LBUTTON);
    EXPECT_TRUE(IsCurrent(go));
    Mouse(WM_LBUTTONUP, CentreOf("plain"));
    EXPECT_FALSE(IsCurrent(go));
    // Pressed elsewhere, released over it: it was never current.
    Mouse(WM_LBUTTONDOWN, CentreOf("plain"), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, CentreOf(go));
    // Covers both attempts above: neither half of a click sends a record, queues a command or
    // fires an event.
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(host.dispatcher.QueueSize(), 0u);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(PageBehaviorsTest, DoubleClickSendsClickThenDoubleClickAndNoSecondCommand)
{
    const POINT at = CentreOf("go");
    Mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, at);
    // Windows sends this in place of the second press. The release after it adds no third record,
    // because the element is no longer current.
    Mouse(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, at);
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].wParam, static_cast<WPARAM>(kElementClick));
    EXPECT_EQ(window.received[1].wParam, static_cast<WPARAM>(kElementDoubleClick));
    EXPECT_EQ(window.received[1].code, kElementDoubleClick);
    EXPECT_EQ(window.received[1].id, u"go");
    // Three and not six: the command attributes ran for the first click and were left alone by the
    // double click.
    EXPECT_EQ(host.dispatcher.QueueSize(), 3u) << "only the first click runs the command attributes";
    EXPECT_FALSE(IsCurrent(Element("go")));
}

TEST_F(PageBehaviorsTest, LongIdArrivesCutTo2047Characters)
{
    const std::u16string longId(3000, u'x');
    // The element is held by handle, since a search for the id "go" finds nothing once the id has
    // been changed.
    const htmlayout::dom::element go(Element("go"));
    HTMLayoutSetAttributeByName(go, "id", htmlayout::W(longId));
    Click(CentreOf(go));
    ASSERT_EQ(window.received.size(), 1u);
    // 2047 characters and the terminating zero make 2048; the other 953 of the 3000 are dropped.
    EXPECT_EQ(window.received[0].id, longId.substr(0, 2047));
    EXPECT_EQ(window.dirtyTail, 0);
}

TEST_F(PageBehaviorsTest, MenuItemTogglesOnEveryReleaseAndReportsClicksInside)
{
    // Must be set before the first click, or the records would be read as PageElementNotify.
    window.menuRecords = true;
    HELEMENT item = Element("item");
    auto checked = [&] {
        UINT state = 0;
        HTMLayoutGetElementState(item, &state);
        return (state & STATE_CHECKED) != 0;
    };
    Click(CentreOf(item));
    Click(CentreOf(item));
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].wParam, static_cast<WPARAM>(kElementDoubleClick));
    EXPECT_EQ(window.received[0].code, kElementDoubleClick);
    EXPECT_EQ(window.received[0].id, u"item");
    // The record carries the state after the toggle: the first click turns the item on, the second
    // turns it off.
    EXPECT_TRUE(window.received[0].checked);
    EXPECT_FALSE(window.received[1].checked);
    EXPECT_FALSE(checked());
    // Released outside: the state still flips, nothing is sent.
    Mouse(WM_LBUTTONDOWN, CentreOf(item), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, CentreOf("plain"));
    EXPECT_TRUE(checked());
    EXPECT_EQ(window.received.size(), 2u);
    EXPECT_EQ(host.dispatcher.QueueSize(), 0u);
}

TEST_F(PageBehaviorsTest, FocusChangesBecomeApplicationEvents)
{
    window.ShowWindow(SW_SHOWNOACTIVATE);
    Click(CentreOf("f1"));
    Click(CentreOf("f2"));
    // The old element loses the focus before the new one gets it. There is no loss for f2, because
    // nothing takes the focus from it.
    const std::vector<std::pair<UINT, std::string>> expected{
        {kFocusGotEvent, "f1"}, {kFocusLostEvent, "f1"}, {kFocusGotEvent, "f2"}};
    EXPECT_EQ(window.focusEvents, expected);
}

TEST_F(PageBehaviorsTest, IconDrawsTheCellOfItsValueOnEveryLayer)
{
    // The behaviour is fetched by name and called directly, so the element needs no binding in the
    // page's styles.
    htmlayout::behavior* icon = htmlayout::behavior::find("felbixicon");
    ASSERT_NE(icon, nullptr);
    HELEMENT he = Element("plain");
    // The DC keeps its default bitmap; the test reads the recorded calls and not the pixels.
    HDC dc = CreateCompatibleDC(nullptr);
    // Text that is no number and a missing value both fall back to cell 0, and "12" shows that
    // more than one digit is read.
    const struct {
        const wchar_t* value;
        int cell;
    } cases[] = {{L"3", 3}, {L"abc", 0}, {nullptr, 0}, {L"12", 12}};
    for (const auto& c : cases) {
        HTMLayoutSetAttributeByName(he, "value", c.value);
        for (UINT layer : {DRAW_BACKGROUND, DRAW_CONTENT, DRAW_FOREGROUND}) {
            DRAW_PARAMS p{layer, dc, RECT{4, 5, 28, 29}, 0};
            EXPECT_TRUE(icon->handle(he, HANDLE_DRAW, &p)) << "every layer is drawn";
        }
        // Three layers give three calls. ASSERT, because areas[0] is read below.
        ASSERT_EQ(host.canvas.cells.size(), 3u);
        EXPECT_EQ(host.canvas.cells, std::vector<int>(3, c.cell));
        EXPECT_EQ(host.canvas.areas[0].left, 4);
        EXPECT_EQ(host.canvas.areas[0].bottom, 29);
        host.canvas.cells.clear();
        host.canvas.areas.clear();
    }
    DeleteDC(dc);
}

TEST_F(PageBehaviorsTest, SnapStopsThePetsBehavioursOncePerSnapshot)
{
    htmlayout::behavior* snap = htmlayout::behavior::find("snap");
    ASSERT_NE(snap, nullptr);
    HELEMENT he = Element("plain");
    INITIALIZATION_PARAMS attach{BEHAVIOR_ATTACH};
    // Attaching begins a snapshot. The timer calls that follow are made by hand, so no real time
    // passes.
    snap->handle(he, HANDLE_INITIALIZATION, &attach);
    for (int tick = 0; tick < 8; ++tick)
        EXPECT_TRUE(snap->handle(he, HANDLE_TIMER, nullptr));
    EXPECT_EQ(host.removedActors, std::vector<int>{0}) << "four request ticks, one removal";
    // A new snapshot stops them again, once.
    snap->handle(he, HANDLE_INITIALIZATION, &attach);
    for (int tick = 0; tick < 6; ++tick)
        snap->handle(he, HANDLE_TIMER, nullptr);
    EXPECT_EQ(host.removedActors, (std::vector<int>{0, 0}));
    INITIALIZATION_PARAMS detach{BEHAVIOR_DETACH};
    snap->handle(he, HANDLE_INITIALIZATION, &detach);
}

// The caption's box is 120 pixels wide, far more than its four letters need, so centred text
// leaves its first 20 pixels empty. The white page background makes stray drawing visible.
const char kDrawingPage[] =
    "<html><head><style>\n"
    "#elem { image: url(skin/bg.png); client: 20 30 200 110; type: background }\n"
    "body { margin: 0; background-color: #ffffff }\n"
    "div { display: block; margin: 2px }\n"
    "#icon { behavior: felbixicon; width: 24px; height: 24px }\n"
    "#caption { behavior: showtext; width: 120px; height: 16px }\n"
    "#code, #blank { behavior: vercode; width: 70px; height: 22px; border: 1px solid #000000 }\n"
    "</style></head><body>\n"
    "<div id=icon value=3></div>\n"
    "<div id=caption showtext=\"MMMM\"></div>\n"
    "<div id=code vcode=\"A7k2\"></div>\n"
    "<div id=blank></div>\n"
    "</body></html>";

// The page window's own drawing, as it paints, in a 32-bit picture of its client area.
class PagePicture {
public:
    explicit PagePicture(HWND page)
    {
        RECT rc{};
        GetClientRect(page, &rc);
        w_ = rc.right;
        h_ = rc.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w_;
        // A negative height stores the picture from the top down, so that row y begins at bits_[y
        // * w_].
        info.bmiHeader.biHeight = -h_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        // WM_PRINTCLIENT has the window draw its client area into the given DC, so the page need
        // not be visible on the screen. The bitmap must be selected by then.
        SendMessageA(page, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
        GdiFlush();
    }
    ~PagePicture()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // As a COLORREF, for comparing with RGB().
    COLORREF At(int x, int y) const
    {
        // CLR_INVALID is not equal to any value that RGB() can give, so a point outside the
        // picture fails a colour comparison and does not read past the bits.
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return CLR_INVALID;
        const uint32_t v = bits_[y * w_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int Count(const RECT& r, const std::function<bool(COLORREF)>& is) const
    {
        int n = 0;
        // Right and bottom are exclusive, as in Windows rectangles: one from 0 to 24 has 24
        // columns.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += is(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    int w_ = 0, h_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// The drawing behaviours draw into the page as the window paints it: the icon cell fills its
// element, the caption shows in the middle of its box, the verification code is a framed,
// speckled picture with the code in it, and an empty code stays plain white.
TEST(PageDrawingBehaviors, DrawInARealPage)
{
    HtmlWindowFixture fixture(std::vector<std::pair<std::string, std::string>>{{"draw.htm", kDrawingPage}});
    // Made before the window, since the behaviours draw their icon cells through the host's
    // canvas.
    RecordingHost host;
    BehaviorWindow window("draw.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(window.Page(), &root);
    auto box = [&](const char* id) {
        std::vector<HELEMENT> found;
        CollectElementsById(found, root, id);
        // An id that is not found leaves an empty rectangle, which the width check on the icon
        // turns into a failure.
        RECT rc{};
        if (!found.empty())
            HTMLayoutGetElementLocation(found[0], &rc, VIEW_RELATIVE | BORDER_BOX);
        return rc;
    };
    const RECT icon = box("icon"), caption = box("caption"), code = box("code"), blank = box("blank");
    ASSERT_EQ(icon.right - icon.left, 24);
    RECT client{};
    GetClientRect(window.Page(), &client);
    // The picture covers the client area alone, and an element below its edge would read as
    // CLR_INVALID.
    ASSERT_LE(blank.bottom, client.bottom) << "the page shows every element";
    PagePicture picture(window.Page());

    EXPECT_EQ(picture.Count(icon, [](COLORREF c) { return c == CellColour(3); }), 24 * 24) << "the whole cell";
    EXPECT_EQ(picture.At(icon.right + 2, icon.top + 5), RGB(255, 255, 255)) << "nothing beside it";

    // White adds up to 765, so 600 leaves out the background and the palest edge pixels of the
    // letters.
    const auto dark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 600; };
    const int middle = (caption.left + caption.right) / 2;
    EXPECT_GT(picture.Count(RECT{middle - 20, caption.top, middle + 20, caption.bottom}, dark), 20)
        << "the caption in the middle";
    EXPECT_EQ(picture.Count(RECT{caption.left, caption.top, caption.left + 20, caption.bottom}, dark), 0);

    // The code's own picture is its content box, inside the element's one-pixel border.
    const RECT inner{code.left + 1, code.top + 1, code.right - 1, code.bottom - 1};
    const COLORREF frame = RGB(182, 130, 230);
    EXPECT_EQ(picture.At(inner.left, inner.top), frame);
    EXPECT_EQ(picture.At(inner.right - 1, inner.bottom - 1), frame);
    const auto noise = [](COLORREF c) {
        return c == RGB(230, 130, 130) || c == RGB(216, 161, 227) || c == RGB(146, 184, 229);
    };
    // The limit is 453 pixels, a third of a picture of 68 by 20; frame and letters cover some of
    // the noise.
    EXPECT_GT(picture.Count(inner, noise), 68 * 20 / 3);
    // A range and not one colour, because smoothed letters have many shades. The bluish noise
    // colour has a red of 146 and the frame one of 182, so neither is counted.
    const auto blue = [](COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 120 && GetGValue(c) < 150; };
    EXPECT_GT(picture.Count(inner, blue), 10) << "the code's letters";

    const RECT plain{blank.left + 1, blank.top + 1, blank.right - 1, blank.bottom - 1};
    EXPECT_EQ(picture.Count(plain, [](COLORREF c) { return c == RGB(255, 255, 255); }),
              (plain.right - plain.left) * (plain.bottom - plain.top));
    window.DestroyWindow();
}

TEST(PageBehaviorsList, OwnBehavioursAreFoundByExactName)
{
    // This test opens no page window, so it registers the behaviours itself before looking for
    // them.
    RegisterPageBehaviors();
    for (const char* name : {"command", "menuItem", "checkfocus", "felbixicon", "snap", "showtext", "vercode"}) {
        htmlayout::behavior* b = htmlayout::behavior::find(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_STREQ(b->name, name);
    }
    EXPECT_EQ(htmlayout::behavior::find("menuitem"), nullptr) << "names compare with case";
    EXPECT_EQ(htmlayout::behavior::find("Command"), nullptr);
}

TEST(PageBehaviorsList, NoiseStaysInsideThePictureForEveryRandomValue)
{
    // A random value is scaled by random / (RAND_MAX + 1.0) * extent and cut to a whole number.
    // RAND_MAX with 60 gives 59, not 60, and half of it gives 29. The 32767 case computes its
    // expectation, so it holds for any size of RAND_MAX. An extent of 0 gives position 0.
    const struct {
        int random;
        int extent;
        int position;
    } cases[] = {
        {0, 60, 0},
        {RAND_MAX, 60, 59},
        {RAND_MAX / 2, 60, 29},
        {RAND_MAX, 1, 0},
        {32767, 60, static_cast<int>(32767.0 / (RAND_MAX + 1.0) * 60)},
        {5, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerificationNoisePosition(c.random, c.extent), c.position) << c.random << " of " << c.extent;
}

// A 32-bit top-down memory picture to draw the verification code into.
struct Canvas {
    // Larger than the 60 by 25 area that the tests draw in, so there is a margin on each side
    // where stray pixels would show.
    static constexpr int kW = 100, kH = 40;
    HDC dc = CreateCompatibleDC(nullptr);
    uint32_t* bits = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas()
    {
        bitmap = felbix_test::CreateTopDownDib(dc, kW, kH, reinterpret_cast<void**>(&bits));
        old = SelectObject(dc, bitmap);
        // A starting colour that belongs to neither the noise, the frame nor the white ground, so
        // an untouched pixel can be recognised.
        for (int i = 0; i < kW * kH; ++i)
            bits[i] = 0x00102030;
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The top byte is not part of the colour and GDI may change it, so it is masked off.
    uint32_t At(int x, int y) const { return bits[y * kW + x] & 0xFFFFFF; }
};

constexpr uint32_t Rgb(int r, int g, int b)
{
    // Builds the order in which a pixel lies in memory, with red highest, unlike the RGB macro:
    // Rgb(182, 130, 230) is 0xB682E6.
    return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

TEST(PageBehaviorsList, VerificationCodePictureIsSpeckledFramedAndStaysInItsArea)
{
    Canvas canvas;
    const RECT area{10, 5, 70, 30};  // 60 x 25
    DrawVerificationCode(canvas.dc, area, L"A7k2");
    GdiFlush();
    int noise = 0;
    for (int y = 0; y < Canvas::kH; ++y) {
        for (int x = 0; x < Canvas::kW; ++x) {
            const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            const uint32_t c = canvas.At(x, y);
            if (!inside) {
                // ASSERT stops at the first stray pixel and does not report thousands of them.
                ASSERT_EQ(c, 0x102030u) << "outside the area at " << x << "," << y;
                continue;
            }
            if (c == Rgb(230, 130, 130) || c == Rgb(216, 161, 227) || c == Rgb(146, 184, 229))
                ++noise;
        }
    }
    // 1500 random pixels over 1500 cover well over a third of the picture.
    EXPECT_GT(noise, 60 * 25 / 3);
    const uint32_t frame = Rgb(182, 130, 230);
    EXPECT_EQ(canvas.At(10, 5), frame);
    // The area's right and bottom are exclusive, so its last column is 69 and its last row is 29.
    EXPECT_EQ(canvas.At(69, 5), frame);
    EXPECT_EQ(canvas.At(69, 29), frame);
    EXPECT_EQ(canvas.At(10, 29), frame);
    EXPECT_EQ(canvas.At(40, 29), frame);
}

TEST(PageBehaviorsList, EmptyVerificationCodeIsAPlainWhiteRectangle)
{
    Canvas canvas;
    const RECT area{10, 5, 70, 30};
    DrawVerificationCode(canvas.dc, area, L"");
    GdiFlush();
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ASSERT_EQ(canvas.At(x, y), 0xFFFFFFu) << x << "," << y;
    // The pixel just left of the area keeps the starting colour, so the white fill ends at the
    // edge.
    EXPECT_EQ(canvas.At(9, 5), 0x102030u);
}

}  // namespace
}  // namespace ui_test
