// The HTML popup menu under Wine, over the sample menu pages: where it opens, which page it shows,
// what its built-in items do, its "hidepet" label, and that it closes when it loses the
// activation.
#include "ui/tests/HtmlWindowFixture.h"
#include "testing/ScreenShot.h"

#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/core/ProgramMessages.h"
#include "ui/PageBehaviors.h"
#include "ui/PageElementNotify.h"
#include "testing/gtest.h"
#include "ui/CHtmlMenu.h"
#include "ui/PlaceNearPoint.h"

namespace ui_test {
namespace {

using felbix_test::KeepsHolding;
using felbix_test::milliseconds;
using felbix_test::WaitUntil;

// The answers are fixed so that the tests can compare whole strings, and OpenWithShell only notes
// its target, so no program starts. The menu is handed a pointer to this object, so it has to
// outlive the open menu.
class FakeMenuHost : public HtmlMenuHost {
public:
    HWND MainWindow() override { return main; }
    bool ArePetsVisible() override { return petsVisible; }
    std::string PhotoFolder() override { return "C:\\felbix\\screensave\\tester"; }
    std::string HomePageAddress() override { return "http://home.example/"; }
    std::string ForumAddress() override { return "http://bbs.example/"; }
    void OpenWithShell(const std::string& target) override { opened.push_back(target); }

    HWND main = nullptr;
    bool petsVisible = true;
    std::vector<std::string> opened;
};

// The main window's stand-in: notes whether the menu was still a window when the exit request came.
struct MainRecord {
    int exitRequests = 0;
    bool menuGoneFirst = false;
    HWND menu = nullptr;
};
// A global, because the window procedure has no way to the test object. The exit test resets it
// before its click.
MainRecord g_main;

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP_EXITREQUEST) {
        ++g_main.exitRequests;
        // This has to be asked while the request is being handled: once the test has pumped its
        // messages the menu is gone whatever the order was.
        g_main.menuGoneFirst = !IsWindow(g_main.menu);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeMainWindow()
{
    // The static keeps the registration to one per process, since registering the same class name
    // again would fail and return 0.
    static const ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = MainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FelbixMenuTestMain";
        return RegisterClassA(&wc);
    }();
    return atom ? CreateWindowA("FelbixMenuTestMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr)
                : nullptr;
}

// Gives the first match, or null for a missing page, a failed call or an unknown id, so that a
// test can expect an item to be absent.
HELEMENT ById(HWND page, const char* id)
{
    HELEMENT root = nullptr;
    if (!page || HTMLayoutGetRootElement(page, &root) != HLDOM_OK)
        return nullptr;
    std::vector<HELEMENT> found;
    CollectElementsById(found, root, id);
    return found.empty() ? nullptr : found[0];
}

std::u16string InnerText(HELEMENT element)
{
    LPWSTR text = nullptr;
    if (!element || HTMLayoutGetElementInnerText16(element, &text) != HLDOM_OK || !text)
        return std::u16string();
    // Copied at once, because the buffer belongs to the engine and is not ours to keep or free.
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

// Sends the skin window the notification directly, without a mouse or an element, so that ids
// which the page does not have, even an empty one, can be tried. The code goes both into the
// record and into wParam.
void NotifyClick(HWND window, HWND page, const char* id, WPARAM code = 1110)
{
    PageElementNotify record{};
    record.host = page;
    record.code = static_cast<int>(code);
    // Widening char by char is enough for the plain ASCII ids used here; the zeroed record
    // supplies the terminator.
    for (int i = 0; id[i]; ++i)
        record.id[i] = static_cast<WCHAR>(id[i]);
    // SendMessage returns only after the window has handled the message, so the record can live on
    // the stack.
    SendMessageA(window, kPageElementMessage, code, reinterpret_cast<LPARAM>(&record));
}

// The shell behind the page behaviours: records the commands the menu's items queue.
class CommandRecorder : public PageBehaviorHost, public CmdDispatcher::CmdHandle {
public:
    // It is both the host that the page behaviours ask for a dispatcher and the handler which that
    // dispatcher calls. It must exist before the click that queues a command, and its destructor
    // unhooks it before the dispatcher member goes.
    CommandRecorder()
    {
        dispatcher.AddHandler(this);
        SetPageBehaviorHost(this);
    }
    ~CommandRecorder() override { SetPageBehaviorHost(nullptr); }
    CmdDispatcher* GetCmdDispatcher() override { return &dispatcher; }
    void FireEvent(const char*) override {}
    void RemoveActor(int) override {}
    std::unique_ptr<RowPictureHost> NewRowPicture() override { return nullptr; }
    WTLUIServer::UICanvasHelper* GetCanvasHelper() override { return nullptr; }
    bool OnCmd(CmdObject* cmd) override
    {
        seen.emplace_back(cmd->GetName(), cmd->GetType());
        return true;
    }
    bool Notify(const char*, int) override { return true; }
    // The queued commands after one tick.
    std::vector<std::pair<std::string, int>> Run()
    {
        // Clearing first makes the result that of this tick alone. Tick hands the queued commands
        // to OnCmd, which fills the list again.
        seen.clear();
        dispatcher.Tick();
        return seen;
    }

    CmdDispatcher dispatcher;
    std::vector<std::pair<std::string, int>> seen;
};

class HtmlMenuTest : public ::testing::Test {
protected:
    ~HtmlMenuTest() override
    {
        // The tests share one menu object, so a menu left open by a failed test would leak into
        // the next one. This body runs before the members are destroyed, so the host and the
        // fixture are still there while the menu closes.
        CHtmlMenu* menu = CHtmlMenu::Instance();
        if (menu->IsOpen())
            menu->DestroyWindow();
        Pump();
        if (host.main)
            DestroyWindow(host.main);
    }
    // Opens the menu with the cursor at the point.
    CHtmlMenu* OpenAt(const char* page, int x, int y)
    {
        // Show is given no position: the menu opens where the cursor is. The wait makes sure that
        // the move has taken effect before the menu reads it.
        SetCursorPos(x, y);
        EXPECT_TRUE(WaitUntil([&] {
            POINT p{};
            GetCursorPos(&p);
            return p.x == x && p.y == y;
        }));
        CHtmlMenu* menu = CHtmlMenu::Instance();
        menu->Show(page, nullptr, &host);
        Pump();
        return menu;
    }
    // Null when the menu has no page window; the helpers above accept that.
    HWND Page(CHtmlMenu* menu) { return menu->GetPageWindow() ? menu->GetPageWindow()->m_hWnd : nullptr; }

    // Declared before the host, so it is set up first and goes last.
    HtmlWindowFixture fixture{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    FakeMenuHost host;
};

TEST_F(HtmlMenuTest, OpensAtTheCursorAndTurnsWhereItDoesNotFit)
{
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    struct Case {
        const char* page;
        int x, y;
        int width, height;
        bool leftOfPoint, abovePoint;
    };
    // The second case turns both ways: 20 pixels are left and the menu is 128 by 256, so its right
    // bottom corner lands on the cursor. The third has too little room only across and the fourth
    // only below: from a cursor 50 above the bottom, a menu 160 high starts 210 above it.
    const Case cases[] = {
        {"traymenu.htm", 200, 150, 128, 256, false, false},
        {"traymenu.htm", screenWidth - 20, screenHeight - 20, 128, 256, true, true},
        {"aboutmenu.htm", screenWidth - 20, 100, 128, 126, true, false},
        {"petmenu2.htm", 300, screenHeight - 50, 128, 160, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        CHtmlMenu* menu = OpenAt(c.page, c.x, c.y);
        ASSERT_TRUE(menu->IsOpen());
        // Show arms the menu, and only an armed menu closes when it loses the activation.
        EXPECT_TRUE(menu->IsArmed());
        const RECT rc = WindowRect(menu->m_hWnd);
        EXPECT_EQ(rc.right - rc.left, c.width);
        EXPECT_EQ(rc.bottom - rc.top, c.height);
        EXPECT_EQ(rc.left, c.leftOfPoint ? c.x - c.width : c.x);
        EXPECT_EQ(rc.top, c.abovePoint ? c.y - c.height : c.y);
        const LONG exStyle = GetWindowLongA(menu->m_hWnd, GWL_EXSTYLE);
        EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
        EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
        // The page lies over the background part.
        const SkinPart& background = menu->GetPageWindow()->Skin().background;
        // The page is a window of its own, so its place is checked in screen coordinates: the
        // corner of the skin plus the offset of the background part.
        const RECT page = WindowRect(Page(menu));
        EXPECT_EQ(page.left, rc.left + background.x);
        EXPECT_EQ(page.top, rc.top + background.y);
        EXPECT_TRUE(IsWindowVisible(Page(menu)));
        // The skin is topmost, so the page has to be topmost too or it would lie hidden behind it.
        EXPECT_NE(GetWindowLongA(Page(menu), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        menu->DestroyWindow();
    }
}

TEST_F(HtmlMenuTest, AnotherPageReplacesTheWindowAndTheSamePageReusesIt)
{
    CHtmlMenu* menu = OpenAt("petmenu.htm", 200, 150);
    const HWND first = menu->m_hWnd;
    ASSERT_NE(ById(Page(menu), "playwithme"), nullptr);
    menu->Show("petmenu.htm", nullptr, &host);
    // The same handle shows that nothing was rebuilt for the page already open.
    EXPECT_EQ(menu->m_hWnd, first);
    menu->Show("traymenu.htm", nullptr, &host);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(menu->GetPageName(), "traymenu.htm");
    // "myphotos" is only in the new page and "playwithme" only in the old one, so together they
    // prove that the content changed and not just the name.
    EXPECT_NE(ById(Page(menu), "myphotos"), nullptr);
    EXPECT_EQ(ById(Page(menu), "playwithme"), nullptr);
}

TEST_F(HtmlMenuTest, HidePetItemNamesWhatItWillDo)
{
    for (bool visible : {true, false}) {
        host.petsVisible = visible;
        for (const char* page : {"petmenu.htm", "traymenu.htm"}) {
            SCOPED_TRACE(std::string(page) + (visible ? " shown" : " hidden"));
            CHtmlMenu* menu = OpenAt(page, 200, 150);
            // The label names the action and not the state: with the pets visible it offers to
            // hide them, otherwise to show them.
            EXPECT_EQ(InnerText(ById(Page(menu), "hidepet")), visible ? u"隐 藏 宠 物" : u"显 示 宠 物");
            // Closing makes the next round build its page anew, with the label set for the new
            // state.
            menu->DestroyWindow();
        }
    }
    // A page without the item opens as it is.
    EXPECT_TRUE(OpenAt("aboutmenu.htm", 200, 150)->IsOpen());
}

TEST_F(HtmlMenuTest, BuiltInItemsOpenTheirPlacesAndEveryClickCloses)
{
    struct Case {
        const char* id;
        std::vector<std::string> opened;
    };
    // Two ids lead to the home page. The last two rows open nothing through the host, yet the menu
    // closes after them as well.
    const Case cases[] = {
        {"myphotos", {"C:\\felbix\\screensave\\tester"}},
        {"mydiary", {"http://home.example/"}},
        {"HomePage", {"http://home.example/"}},
        {"bbs", {"http://bbs.example/"}},
        {"buddylist", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.opened.clear();
        CHtmlMenu* menu = OpenAt("traymenu.htm", 200, 150);
        NotifyClick(menu->m_hWnd, Page(menu), c.id);
        // The target is already noted when the notification returns, while the closing is checked
        // only after the pending messages have run.
        EXPECT_EQ(host.opened, c.opened);
        Pump();
        EXPECT_FALSE(menu->IsOpen());
    }
}

TEST_F(HtmlMenuTest, ClickOnAnItemRaisesItsCommandAndClosesTheMenu)
{
    CommandRecorder shell;
    struct Case {
        const char* page;
        const char* id;
        std::vector<std::pair<std::string, int>> commands;
    };
    // The command comes from the page and need not match the id: "setup" raises "changeprofile"
    // and "hidepet" raises "hideme". "bbs" raises none, as the menu itself serves it through the
    // host.
    const Case cases[] = {
        {"traymenu.htm", "buddylist", {{"buddylist", 1}}},
        {"traymenu.htm", "viewstatus", {{"viewstatus", 8}}},
        {"traymenu.htm", "setup", {{"changeprofile", 1}}},
        {"petmenu.htm", "hidepet", {{"hideme", 1}}},
        {"petmenu2.htm", "pk", {{"openpkwindow", 1}}},
        {"aboutmenu.htm", "about", {{"about", 1}}},
        {"aboutmenu.htm", "bbs", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.id);
        CHtmlMenu* menu = OpenAt(c.page, 200, 150);
        const HWND page = Page(menu);
        HELEMENT item = ById(page, c.id);
        ASSERT_NE(item, nullptr);
        RECT rc{};
        // The location is asked relative to the view, because mouse messages carry client
        // coordinates. The middle of the box is sure to hit the item.
        HTMLayoutGetElementLocation(item, &rc, VIEW_RELATIVE | BORDER_BOX);
        const LPARAM at = At((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(page, WM_LBUTTONUP, 0, at);
        Pump();
        EXPECT_FALSE(menu->IsOpen());
        // The command is only queued by the click and runs here, after the menu has closed, so it
        // must not depend on the menu's window.
        EXPECT_EQ(shell.Run(), c.commands);
    }
}

TEST_F(HtmlMenuTest, DoubleClicksAndTogglesLeaveTheMenuOpen)
{
    CHtmlMenu* menu = OpenAt("traymenu.htm", 200, 150);
    // The id is one that opens the forum when clicked, so an empty list shows that the code, not
    // the id, made the difference.
    NotifyClick(menu->m_hWnd, Page(menu), "bbs", 1111);
    Pump();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(HtmlMenuTest, ExitClosesEveryHtmlWindowBeforeTheExitRequest)
{
    host.main = MakeMainWindow();
    ASSERT_NE(host.main, nullptr);
    // A second HTML window that has nothing to do with the menu, to show that the exit closes more
    // than the menu itself.
    TestWindow other("DlgOK.htm", 500, 300);
    ASSERT_NE(other.Create(nullptr, 0), nullptr);
    CHtmlMenu* menu = OpenAt("petmenu.htm", 200, 150);
    g_main = MainRecord{};
    // Taken before the click, since the window procedure needs the handle of the window that is
    // about to go.
    g_main.menu = menu->m_hWnd;
    NotifyClick(menu->m_hWnd, Page(menu), "Exit");
    Pump();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(IsWindow(other.m_hWnd));
    EXPECT_EQ(g_main.exitRequests, 1);
    EXPECT_TRUE(g_main.menuGoneFirst);
}

TEST_F(HtmlMenuTest, ClosesWhenAnotherWindowTakesTheActivationButNotForItsPage)
{
    CHtmlMenu* menu = OpenAt("traymenu.htm", 200, 150);
    const HWND page = Page(menu);
    SetForegroundWindow(page);
    // The activation has to be on the page before the steps below mean anything, and it may arrive
    // late.
    ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == page; }, Pump));
    // A click into the page keeps the menu.
    SetActiveWindow(menu->m_hWnd);
    SetActiveWindow(page);
    // The condition is watched for 200 ms, because a close that was merely delayed would slip past
    // a single check.
    EXPECT_TRUE(KeepsHolding([&] { return menu->IsOpen(); }, milliseconds(200), Pump));
    // Another window takes the activation: the menu goes.
    TestWindow other("DlgOK.htm", 500, 300);
    ASSERT_NE(other.Create(nullptr, 0), nullptr);
    ShowWindow(other.m_hWnd, SW_SHOW);
    SetForegroundWindow(other.m_hWnd);
    SetActiveWindow(other.m_hWnd);
    EXPECT_TRUE(WaitUntil([&] { return !menu->IsOpen(); }, Pump));
    other.DestroyWindow();
}

TEST_F(HtmlMenuTest, EscapeClosesTheMenuFromItsPageAndFromItsSkin)
{
    for (bool toPage : {true, false}) {
        CHtmlMenu* menu = OpenAt("petmenu.htm", 200, 150);
        ASSERT_TRUE(menu->IsOpen());
        // A key other than Escape goes to the same window first, so the close that follows is due
        // to Escape and not to any key press.
        SendMessageA(toPage ? Page(menu) : menu->m_hWnd, WM_KEYDOWN, 'A', 0);
        Pump();
        EXPECT_TRUE(menu->IsOpen()) << "another key leaves it";
        SendMessageA(toPage ? Page(menu) : menu->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_TRUE(WaitUntil([&] { return !menu->IsOpen(); }, Pump)) << (toPage ? "page" : "skin");
    }
}

TEST_F(HtmlMenuTest, UnarmedMenuStaysWhenItLosesTheActivation)
{
    // Made but never shown through Show: nothing armed it.
    CHtmlMenu lone;
    // A separate object instead of the shared menu, created directly. The deactivation message is
    // sent by hand, so no other window has to take part.
    lone.SetPageName("aboutmenu.htm");
    ASSERT_NE(lone.Create(nullptr, 0), nullptr);
    SendMessageA(lone.m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    Pump();
    EXPECT_TRUE(IsWindow(lone.m_hWnd));
    lone.DestroyWindow();
}

TEST(PlaceNearPoint, OpensTowardsTheRoomThereIs)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const int sw = GetSystemMetrics(SM_CXFULLSCREEN);
    const int sh = GetSystemMetrics(SM_CYFULLSCREEN);
    struct Case {
        int x, y, left, top;
    };
    // Exactly fitting counts as not fitting across, as fitting downwards.
    for (const Case& c : {Case{10, 10, 10, 10}, Case{sw - 100, 10, sw - 200, 10}, Case{sw - 101, 10, sw - 101, 10},
                          Case{10, sh - 60, 10, sh - 120}, Case{10, sh - 61, 10, sh - 61}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // The window is 100 by 60. At x = sw - 100 its right edge would be exactly sw, which
        // counts as no room, so it opens leftwards at sw - 200; one pixel further left it stays at
        // sw - 101. Downwards, sh - 60 turns to sh - 120 and sh - 61 stays.
        PlaceNearPoint(window, c.x, c.y);
        const RECT rc = WindowRect(window);
        EXPECT_EQ(rc.left, c.left);
        EXPECT_EQ(rc.top, c.top);
        EXPECT_EQ(rc.right - rc.left, 100);
    }
    // The window was created without the topmost style, so the placing must have set it.
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    DestroyWindow(window);
}

TEST_F(HtmlMenuTest, ScreenshotOfTheTrayMenu)
{
    CHtmlMenu* menu = OpenAt("traymenu.htm", 60, 40);
    const RECT rc = WindowRect(menu->m_hWnd);
    // A margin of 10 pixels around the menu; with the cursor at 60, 40 the area starts at 50, 30
    // and stays on the screen.
    const RECT area{rc.left - 10, rc.top - 10, rc.right + 10, rc.bottom + 10};
    const RECT page = WindowRect(Page(menu));
    // A point of the page's own background right of the last item's text.
    const int x = page.right - 4 - area.left;
    // Both coordinates are taken relative to the saved area, since the pixels start at its top
    // left corner.
    const int y = page.bottom - 4 - area.top;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Each try takes the picture again, because the page may not be painted yet; the file
            // that remains is the one from the last try.
            felbix_test::SaveScreen(area, FELBIX_SHOT_DIR "/ui-traymenu.png", &pixels);
            // The pixels lie row by row, so a point is found at y times the width of the area plus
            // x. The mask drops the top byte, which is no part of the colour.
            return (pixels[static_cast<size_t>(y) * (area.right - area.left) + x] & 0xFFFFFFu) == 0xE6EFFDu;
        },
        Pump));
}

}  // namespace
}  // namespace ui_test
