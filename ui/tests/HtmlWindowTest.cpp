// The HTML window template under Wine: three windows from one page of "ui.zip", kept together.
#include "ui/tests/HtmlWindowFixture.h"
#include "testing/ScreenShot.h"

#include "outside/atlwtl/CAppModule.h"
#include "outside/htmlayout/EventHandler.h"
#include "testing/gtest.h"

namespace ui_test {
namespace {

using felbix_test::KeepsHolding;
using felbix_test::milliseconds;
using felbix_test::WaitUntil;

struct Rect {
    LONG left, top, width, height;
    bool operator==(const Rect& o) const
    {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};
Rect R(HWND window)
{
    const RECT rc = WindowRect(window);
    return Rect{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

// Counts the elements the program's behaviour list attached it to.
class MarkerBehavior : public htmlayout::behavior {
public:
    MarkerBehavior() : behavior(HANDLE_BEHAVIOR_EVENT, "uitest-marker") {}
    void attached(HELEMENT) override { ++attachments; }
    int attachments = 0;
};
MarkerBehavior g_marker;

HELEMENT ById(HWND page, const char* id)
{
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(page, &root);
    std::vector<HELEMENT> found;
    CollectElementsById(found, root, id);
    return found.empty() ? nullptr : found[0];
}

class HtmlWindowTest : public ::testing::Test {
protected:
    HtmlWindowFixture fixture;
};

TEST_F(HtmlWindowTest, OpensAsSkinPageAndTitleWindowsAtTheirPlaces)
{
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    EXPECT_EQ(window.GetLoadCount(), 1);
    // The skin window takes the background picture's size at the stored position.
    EXPECT_EQ(R(window.m_hWnd), (Rect{100, 80, 240, 160}));
    EXPECT_TRUE(GetWindowLongA(window.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    // The page window lies over the background part's rectangle, owned by the skin window.
    HWND page = window.GetPageWindow()->m_hWnd;
    EXPECT_EQ(R(page), (Rect{120, 110, 200, 110}));
    EXPECT_EQ(GetWindow(page, GW_OWNER), window.m_hWnd);
    EXPECT_FALSE(GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_LAYERED);
    // The first title, at its offset, with its picture's size.
    HWND title = window.TitleHandle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(R(title), (Rect{160, 60, 120, 24}));
    EXPECT_EQ(GetWindow(title, GW_OWNER), window.m_hWnd);
    // The close button's hit area follows its 16 x 16 picture, not the block's 40 x 40.
    ASSERT_TRUE(window.GetCloseButton().IsCreated());
    EXPECT_EQ(window.GetCloseButton().Part()->width, 16);
    EXPECT_FALSE(window.GetPageButton().IsCreated());
    // Page window first, then the title window, follow the skin window.
    ASSERT_EQ(window.GetAttached().size(), 2u);
    EXPECT_EQ(window.GetAttached()[0].first, page);
    EXPECT_EQ(window.GetAttached()[1].first, title);
    // The style sheet came from "ui.zip" and named a behaviour of the program's list.
    EXPECT_GE(g_marker.attachments, 1);
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, TitleIndexPicksTheTitleAndStaysInsideTheTable)
{
    struct Case {
        unsigned index;
        bool hasTitle;
        Rect where;
    };
    const Case cases[] = {
        {0, true, {160, 60, 120, 24}},
        {1, true, {110, 68, 80, 20}},
        {2, false, {}},
        {0xFFFFFFFFu, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TestWindow window("test.htm");
        ASSERT_NE(window.Create(nullptr, c.index), nullptr);
        EXPECT_EQ(window.TitleHandle() != nullptr, c.hasTitle);
        if (c.hasTitle)
            EXPECT_EQ(R(window.TitleHandle()), c.where);
        else
            EXPECT_EQ(window.GetAttached().size(), 1u);  // the page window alone
        window.DestroyWindow();
    }
}

// A class that prepares its page text itself and starts from a place of its own; its position
// says: keep where the window was made.
class PreparedPageWindow : public CWinHtmlT<PreparedPageWindow> {
public:
    using Base = CWinHtmlT<PreparedPageWindow>;
    PreparedPageWindow() : Base("unused.htm") { SetPosition(kKeepPosition, 0); }

    BEGIN_MSG_MAP(PreparedPageWindow)
        MESSAGE_HANDLER(WM_CREATE, OnCreateWindow)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

private:
    LRESULT OnCreateWindow(UINT, WPARAM, LPARAM, BOOL&)
    {
        ::SetWindowPos(m_hWnd, nullptr, 333, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        std::string text = FixturePage();
        text.replace(text.find("<button id=ok>"), 14, "<button id=prepared>");
        return OnCreate(&text);
    }
};

TEST_F(HtmlWindowTest, ClassPreparesItsPageAndKeepsThePlaceItWasMadeAt)
{
    PreparedPageWindow window;
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    EXPECT_EQ(R(window.m_hWnd), (Rect{333, 222, 240, 160}));
    EXPECT_EQ(R(window.GetPageWindow()->m_hWnd), (Rect{353, 252, 200, 110}));
    EXPECT_NE(ById(window.GetPageWindow()->m_hWnd, "prepared"), nullptr);
    EXPECT_EQ(window.GetLoadCount(), 1);
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, DraggingTheSkinOrTheTitleMovesAllThree)
{
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HWND page = window.GetPageWindow()->m_hWnd;
    HWND title = window.TitleHandle();
    ASSERT_NE(title, nullptr);

    // By the skin, away from the close button: 30 right, 25 down.
    EXPECT_EQ(SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 100)), 1);
    EXPECT_EQ(GetCapture(), window.m_hWnd);
    EXPECT_EQ(SendMessageA(window.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(40, 125)), 1);
    EXPECT_EQ(SendMessageA(window.m_hWnd, WM_LBUTTONUP, 0, At(10, 100)), 1);
    EXPECT_NE(GetCapture(), window.m_hWnd);
    EXPECT_EQ(R(window.m_hWnd), (Rect{130, 105, 240, 160}));
    EXPECT_EQ(R(page), (Rect{150, 135, 200, 110}));
    EXPECT_EQ(R(title), (Rect{190, 85, 120, 24}));
    EXPECT_TRUE(IsWindowVisible(page));  // released: the page window shows
    // A move without a press does nothing.
    EXPECT_EQ(SendMessageA(window.m_hWnd, WM_MOUSEMOVE, 0, At(0, 0)), 0);
    EXPECT_EQ(R(window.m_hWnd).left, 130);

    // By the title window: 5 left, 10 up.
    SendMessageA(title, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
    SendMessageA(title, WM_MOUSEMOVE, MK_LBUTTON, At(15, 0));
    SendMessageA(title, WM_LBUTTONUP, 0, At(15, 0));
    EXPECT_EQ(R(window.m_hWnd), (Rect{125, 95, 240, 160}));
    EXPECT_EQ(R(page), (Rect{145, 125, 200, 110}));
    EXPECT_EQ(R(title), (Rect{185, 75, 120, 24}));
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, CloseButtonActsOnlyAfterTheDocumentCompleted)
{
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    const SkinPart* close = window.GetCloseButton().Part();
    ASSERT_NE(close, nullptr);
    const LPARAM onButton = At(close->x + 5, close->y + 5);
    auto click = [&] {
        EXPECT_EQ(SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, onButton), 1);
        EXPECT_EQ(SendMessageA(window.m_hWnd, WM_LBUTTONUP, 0, onButton), 1);
    };

    window.ForgetCompletedLoads();
    click();
    EXPECT_TRUE(KeepsHolding([&] { return IsWindow(window.m_hWnd) != FALSE; }, milliseconds(300), Pump));
    // The page loads again: its completion counts, and now the button closes the window.
    HWND skin = window.m_hWnd;
    ASSERT_TRUE(window.GetPageWindow()->LoadHtml(FixturePage()));
    EXPECT_EQ(window.GetLoadCount(), 1);
    SetWindowPos(skin, nullptr, 140, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    click();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(skin); }, Pump));
    EXPECT_EQ(window.m_hWnd, nullptr);
    // The common end released everything; the close stored where the window was.
    EXPECT_EQ(window.GetPageWindow(), nullptr);
    EXPECT_EQ(window.GetTitleWindow(), nullptr);
    EXPECT_FALSE(window.GetCloseButton().IsCreated());
    EXPECT_TRUE(window.GetAttached().empty());
    EXPECT_EQ(window.GetPosition().x, 140);
    EXPECT_EQ(window.GetPosition().y, 90);

    // Created again, the kept object opens where it was closed with a fresh load count.
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    EXPECT_EQ(R(window.m_hWnd), (Rect{140, 90, 240, 160}));
    EXPECT_EQ(window.GetLoadCount(), 1);
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, PressingTheCloseButtonAndReleasingElsewhereDoesNotClose)
{
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    const SkinPart* close = window.GetCloseButton().Part();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(close->x + 2, close->y + 2)), 1);
    EXPECT_EQ(SendMessageA(window.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(100, 100)), 1);  // the button keeps it
    EXPECT_EQ(SendMessageA(window.m_hWnd, WM_LBUTTONUP, 0, At(100, 100)), 1);
    EXPECT_EQ(R(window.m_hWnd).left, 100);  // no drag either
    EXPECT_TRUE(KeepsHolding([&] { return IsWindow(window.m_hWnd) != FALSE; }, milliseconds(300), Pump));
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, ShowsAndHidesTogether)
{
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HWND page = window.GetPageWindow()->m_hWnd;
    HWND title = window.TitleHandle();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(IsWindowVisible(window.m_hWnd) || IsWindowVisible(page) || IsWindowVisible(title));

    ShowWindow(window.m_hWnd, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(window.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_TRUE(IsWindowVisible(title));
    // Activating the page window (a click into it) leaves the page window on top, the title
    // next, the skin under both.
    SendMessageA(page, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(GetWindow(page, GW_HWNDNEXT), title);
    EXPECT_EQ(GetWindow(title, GW_HWNDNEXT), window.m_hWnd);

    ShowWindow(window.m_hWnd, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(window.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(page));
    EXPECT_FALSE(IsWindowVisible(title));

    // A hide without WM_SHOWWINDOW (the one that starts a window's destruction) takes them too.
    ShowWindow(window.m_hWnd, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(IsWindowVisible(page));
    SetWindowPos(window.m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(IsWindowVisible(window.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(page));
    EXPECT_FALSE(IsWindowVisible(title));
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, PageWithoutSkinGivesAnEmptyWindowThatIgnoresTheMouse)
{
    for (const char* name : {"plain.htm", "missing.htm"}) {
        SCOPED_TRACE(name);
        TestWindow window(name);
        ASSERT_NE(window.Create(nullptr, 0), nullptr);
        EXPECT_EQ(window.SkinDC(), nullptr);
        EXPECT_EQ(window.TitleHandle(), nullptr);
        EXPECT_FALSE(window.GetCloseButton().IsCreated());
        EXPECT_TRUE(window.GetAttached().empty());
        ASSERT_NE(window.GetPageWindow(), nullptr);
        const Rect before = R(window.m_hWnd);
        EXPECT_EQ(SendMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1)), 0);
        EXPECT_EQ(SendMessageA(window.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(50, 50)), 0);
        EXPECT_EQ(R(window.m_hWnd), before);
        window.DestroyWindow();
    }
}

TEST_F(HtmlWindowTest, PageEventsReachTheWindowClass)
{
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HWND page = window.GetPageWindow()->m_hWnd;
    HELEMENT ok = ById(page, "ok");
    ASSERT_NE(ok, nullptr);
    BOOL handled = FALSE;
    HTMLayoutSendEvent(ok, BUTTON_CLICK, ok, BY_MOUSE_CLICK, &handled);
    EXPECT_TRUE(handled);
    // On its way down to the button and back up.
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok 32768", "ok 0"}));
    // A page element notice that reaches the page window goes on to the owner unchanged; the page
    // window refuses to close on its own; the refresh broadcast is dropped.
    EXPECT_EQ(SendMessageA(page, kPageElementMessage, 1110, 42), 0);
    ASSERT_EQ(window.pageElements.size(), 1u);
    EXPECT_EQ(window.pageElements[0], (std::pair<WPARAM, LPARAM>(1110, 42)));
    SendMessageA(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(page));
    EXPECT_EQ(SendMessageA(window.m_hWnd, kHtmlRefreshMessage, 1, 0), 0);
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, TabGoesToThePageWindowThroughTheMessageFilter)
{
    WTL::CAppModule module;
    WTL::CMessageLoop loop;
    ASSERT_TRUE(module.AddMessageLoop(&loop));
    SetHtmlWindowModule(&module);
    {
        TestWindow window("test.htm");
        ASSERT_NE(window.Create(nullptr, 0), nullptr);
        HWND page = window.GetPageWindow()->m_hWnd;
        ShowWindow(window.m_hWnd, SW_SHOW);
        SetForegroundWindow(page);
        SetFocus(page);
        ASSERT_TRUE(WaitUntil([&] { return GetFocus() == page; }, Pump));
        for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG msg{page, message, VK_TAB, 0x000F0001, 0, {0, 0}};
            EXPECT_TRUE(loop.PreTranslateMessage(&msg));
        }
        MSG other{page, WM_KEYDOWN, 'A', 0x001E0001, 0, {0, 0}};
        EXPECT_FALSE(loop.PreTranslateMessage(&other));
        // Without the focus Tab passes.
        SetFocus(nullptr);
        MSG tab{page, WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {0, 0}};
        EXPECT_FALSE(loop.PreTranslateMessage(&tab));
        window.DestroyWindow();
        // The window's end took its filter away.
        EXPECT_FALSE(loop.PreTranslateMessage(&tab));
    }
    SetHtmlWindowModule(nullptr);
    module.RemoveMessageLoop();
}

// The windows' popups carry a system menu that nobody sees (it hands them to a window manager):
// Alt pressed and let go, or F10, in the page must not start the keyboard's walk through that
// menu, which would take the next keys away from the page.
bool g_menuMode = false;
void CALLBACK NoteMenuMode(HWND, UINT, UINT_PTR, DWORD)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE))) {
        g_menuMode = true;
        keybd_event(VK_ESCAPE, 0, 0, 0);
        keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    }
}

TEST_F(HtmlWindowTest, AltAloneLeavesTheKeysWithThePage)
{
    for (const char* name : {"alt", "f10"}) {
        TestWindow window("test.htm");
        ASSERT_NE(window.Create(nullptr, 0), nullptr);
        HWND page = window.GetPageWindow()->m_hWnd;
        ShowWindow(window.m_hWnd, SW_SHOW);
        SetForegroundWindow(page);
        SetFocus(page);
        ASSERT_TRUE(WaitUntil([&] { return GetFocus() == page; }, Pump)) << name;
        g_menuMode = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, NoteMenuMode);
        const BYTE key = name[0] == 'a' ? VK_MENU : VK_F10;
        keybd_event(key, 0, 0, 0);
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
        // Long enough for the timer to see a menu mode, were one started.
        int ticks = 0;
        WaitUntil([&] { return ++ticks > 40; }, Pump);
        KillTimer(nullptr, timer);
        EXPECT_FALSE(g_menuMode) << name;
        EXPECT_EQ(GetFocus(), page) << name;
        window.DestroyWindow();
        Pump();
    }
}

TEST_F(HtmlWindowTest, BroadcastSkipsTheExceptedAndTheClosedWindows)
{
    TestWindow a("test.htm"), b("test.htm"), closed("test.htm");
    ASSERT_NE(a.Create(nullptr, 0), nullptr);
    ASSERT_NE(b.Create(nullptr, 0), nullptr);
    ASSERT_NE(closed.Create(nullptr, 0), nullptr);
    closed.DestroyWindow();
    EXPECT_TRUE(OpenWindowSet::Instance().Contains(&closed.m_hWnd));  // closed, but its object lives
    a.PostToOtherWindows(TestWindow::kPing, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return b.pings == 1; }, Pump));
    EXPECT_EQ(a.pings, 0);
    EXPECT_EQ(closed.pings, 0);
    OpenWindowSet::Instance().PostToAll(nullptr, TestWindow::kPing, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return a.pings == 1 && b.pings == 2; }, Pump));
    a.DestroyWindow();
    b.DestroyWindow();
}

TEST_F(HtmlWindowTest, ObjectsLeaveTheOpenWindowSet)
{
    HWND* slot = nullptr;
    {
        TestWindow window("test.htm");
        slot = &window.m_hWnd;
        EXPECT_TRUE(OpenWindowSet::Instance().Contains(slot));
        ASSERT_NE(window.Create(nullptr, 0), nullptr);
        // Going with its window still up takes the window along.
    }
    EXPECT_FALSE(OpenWindowSet::Instance().Contains(slot));
}

// A window made with new for one use.
class OneUseWindow : public CWinHtmlT<OneUseWindow> {
public:
    explicit OneUseWindow(int& deleted) : CWinHtmlT<OneUseWindow>("test.htm"), deleted_(deleted) {}
    ~OneUseWindow() override { ++deleted_; }
    void OnFinalMessage(HWND window) override { DeleteOnFinalMessage(window); }

private:
    int& deleted_;
};

TEST_F(HtmlWindowTest, OneUseWindowDeletesItselfWhenClosed)
{
    int deleted = 0;
    auto* window = new OneUseWindow(deleted);
    HWND* slot = &window->m_hWnd;
    ASSERT_NE(window->Create(nullptr, 0), nullptr);
    HWND skin = window->m_hWnd;
    HWND page = window->GetPageWindow()->m_hWnd;
    PostMessageA(skin, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return deleted == 1; }, Pump));
    EXPECT_FALSE(IsWindow(skin));
    EXPECT_FALSE(IsWindow(page));
    EXPECT_FALSE(OpenWindowSet::Instance().Contains(slot));
}

TEST(CollectElementsById, FindsEachIdOrAnEmptyHandle)
{
    HtmlWindowFixture fixture;
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(window.GetPageWindow()->m_hWnd, &root);
    struct Case {
        const char* ids;
        std::vector<const char*> expected;  // null: no such element
    };
    const Case cases[] = {
        {"ok", {"ok"}}, {"ok,tagged", {"ok", "tagged"}}, {" ok , ,nothing\tother ", {"ok", nullptr, "other"}}, {"", {}},
        {", ,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        std::vector<HELEMENT> found{nullptr};  // appended to, never cleared
        EXPECT_EQ(CollectElementsById(found, root, c.ids), static_cast<int>(c.expected.size()));
        ASSERT_EQ(found.size(), c.expected.size() + 1);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            if (!c.expected[i]) {
                EXPECT_EQ(found[i + 1], nullptr);
                continue;
            }
            LPCWSTR id = nullptr;
            ASSERT_NE(found[i + 1], nullptr);
            HTMLayoutGetAttributeByName(found[i + 1], "id", &id);
            std::string text;
            for (; id && *id; ++id)
                text += static_cast<char>(*id);
            EXPECT_EQ(text, c.expected[i]);
        }
    }
    std::vector<HELEMENT> none;
    EXPECT_EQ(CollectElementsById(none, nullptr, "ok"), 0);
    EXPECT_TRUE(none.empty());
    window.DestroyWindow();
}

TEST_F(HtmlWindowTest, ScreenshotOfASkinnedWindow)
{
    TestWindow window("test.htm", 40, 60);
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    ShowWindow(window.m_hWnd, SW_SHOWNOACTIVATE);
    HWND page = window.GetPageWindow()->m_hWnd;
    UpdateWindow(page);
    Pump();
    const RECT area{20, 20, 300, 240};
    std::vector<uint32_t> pixels;
    auto at = [&](int screenX, int screenY) {
        return pixels[static_cast<size_t>(screenY - area.top) * (area.right - area.left) + (screenX - area.left)] &
               0xFFFFFFu;
    };
    // The display shows the windows a little after they were shown.
    EXPECT_TRUE(WaitUntil(
        [&] {
            felbix_test::SaveScreen(area, FELBIX_SHOT_DIR "/ui-htmlwindow.png", &pixels);
            return at(40 + 10, 60 + 100) != 0 && at(40 + 60 + 50, 60 - 20 + 10) != 0;
        },
        Pump));
    ASSERT_TRUE(felbix_test::SaveScreen(area, FELBIX_SHOT_DIR "/ui-htmlwindow.png", &pixels));
    // The skin's blue shows left of the page, the page's own background inside it, the close
    // button's red and the title's amber where they belong.
    EXPECT_EQ(at(40 + 10, 60 + 100), 0x3C78B4u);
    EXPECT_EQ(at(40 + 20 + 150, 60 + 30 + 100), 0xF0E8D8u);
    EXPECT_EQ(at(40 + 218 + 8, 60 + 4 + 8), 0xD02020u);
    EXPECT_EQ(at(40 + 60 + 50, 60 - 20 + 10), 0xE0A000u);
    window.DestroyWindow();
}

TEST(SampleHtmlWindow, MessageBoxPageOpensSkinned)
{
    HtmlWindowFixture fixture(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    TestWindow window("DlgOK.htm", 500, 300);
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    ASSERT_NE(window.SkinDC(), nullptr);
    const SkinPart& background = window.GetPageWindow()->Skin().background;
    EXPECT_EQ(R(window.GetPageWindow()->m_hWnd),
              (Rect{500 + background.x, 300 + background.y, background.width, background.height}));
    EXPECT_TRUE(window.GetCloseButton().IsCreated());
    EXPECT_NE(ById(window.GetPageWindow()->m_hWnd, "OK"), nullptr);
    ShowWindow(window.m_hWnd, SW_SHOWNOACTIVATE);
    const RECT skin = WindowRect(window.m_hWnd);
    const RECT area{skin.left - 10, skin.top - 10, skin.right + 10, skin.bottom + 10};
    std::vector<uint32_t> pixels;
    // The page's own background in its left padding, inside the skin's panel.
    const int x = background.x + 2 + 10;
    const int y = background.y + background.height / 2 + 10;
    EXPECT_TRUE(WaitUntil(
        [&] {
            felbix_test::SaveScreen(area, FELBIX_SHOT_DIR "/ui-dlgok.png", &pixels);
            return (pixels[static_cast<size_t>(y) * (area.right - area.left) + x] & 0xFFFFFFu) == 0xE2ECFCu;
        },
        Pump));
    window.DestroyWindow();
}

}  // namespace
}  // namespace ui_test
