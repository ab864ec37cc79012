// Each kind of skinned window (a window of the template shown with the activation, the topmost
// menus over the sample menu pages, the modal boxes over the sample box pages) shows its page above
// its skin: in the window list and on the screen. The program runs bare and under a window manager
// (testing/run-with-openbox), which maps and raises skin windows on its own. The screenshots land
// in the build folder, named after FELBIX_SHOT_TAG ("bare" without it).
#include "ui/tests/HtmlWindowFixture.h"
#include "ui/tests/ScreenChecks.h"
#include "testing/DisplayStacking.h"
#include "testing/ScreenShot.h"
#include "testing/XDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "ui/CDlgHtml.h"
#include "ui/CHtmlMenu.h"
#include "ui/SkinButton.h"

namespace ui_test {
using felbix_test::SaveScreen;
namespace {

using felbix_test::WaitUntil;

std::string ShotPath(const char* what)
{
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    return std::string(FELBIX_SHOT_DIR "/stacking-") + (tag && *tag ? tag : "bare") + "-" + what + ".png";
}

// Whether this run has Wine's managed windows (a window manager stacks them).
bool ManagedWindows()
{
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    return tag && std::string(tag) == "managed";
}

// The page is above the skin in the window list.
bool PageAboveSkin(HWND page, HWND skin)
{
    for (HWND w = GetWindow(page, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == skin)
            return true;
    return false;
}

// A click on the skin beside the page after the skin was raised over it, as a window manager does.
void RaiseSkinAndClickIt(HWND skin, HWND page)
{
    SetWindowPos(skin, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT s{}, p{};
    GetWindowRect(skin, &s);
    GetWindowRect(page, &p);
    const LPARAM at = At((p.left - s.left) / 2, (p.top - s.top) / 2 + (p.bottom - p.top) / 2);
    SendMessageA(skin, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(skin), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    SendMessageA(skin, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(skin, WM_LBUTTONUP, 0, at);
}

// What the screen shows always; the window list's order once the window was taken up (right after
// a show without a window manager, Wine may list the skin first while the display is right).
void ExpectPageOnTop(HWND skin, HWND page, const char* what, bool takenUp)
{
    EXPECT_TRUE(WaitUntil([&] { return ScreenShowsPage(skin, page, ShotPath(what)); }, Pump)) << what;
    if (takenUp) {
        EXPECT_TRUE(WaitUntil([&] { return PageAboveSkin(page, skin); }, Pump)) << what;
    }
}

TEST(SkinStacking, WindowShownWithTheActivation)
{
    HtmlWindowFixture fixture;
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HWND page = window.GetPageWindow()->m_hWnd;
    window.ShowWindow(SW_SHOW);
    ExpectPageOnTop(window.m_hWnd, page, "window", false);
    RaiseSkinAndClickIt(window.m_hWnd, page);
    ExpectPageOnTop(window.m_hWnd, page, "window-clicked", true);
    window.DestroyWindow();
    Pump();
}

// A window it owns closes while it has the activation: the owner, taken up again, must not be
// left with its skin over its page on the screen (which shows an empty panel where the page was
// and takes every click).
TEST(SkinStacking, OwnerAfterAnOwnedWindowCloses)
{
    HtmlWindowFixture fixture;
    TestWindow owner("test.htm");
    ASSERT_NE(owner.Create(nullptr, 0), nullptr);
    owner.ShowWindow(SW_SHOW);
    HWND ownerPage = owner.GetPageWindow()->m_hWnd;
    ExpectPageOnTop(owner.m_hWnd, ownerPage, "owner", false);
    TestWindow owned("test.htm", 160, 140);
    ASSERT_NE(owned.Create(owner.m_hWnd, 0), nullptr);
    owned.ShowWindow(SW_SHOW);
    ExpectPageOnTop(owned.m_hWnd, owned.GetPageWindow()->m_hWnd, "owned", false);
    // As its close button does.
    owned.PostMessage(WM_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(owned.m_hWnd); }, Pump));
    ExpectPageOnTop(owner.m_hWnd, ownerPage, "owner-after-owned-closed", true);
    owner.DestroyWindow();
    Pump();
}

// A plain popup the owner keeps over its page (as the pet centre keeps its town movie): one colour.
LRESULT CALLBACK PaintGreen(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HBRUSH brush = CreateSolidBrush(RGB(20, 200, 40));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

HWND MakeOwnedPopup(HWND owner, const RECT& place)
{
    static const ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PaintGreen;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FelbixStackingPopup";
        return RegisterClassA(&wc);
    }();
    (void)atom;
    return CreateWindowExA(0, "FelbixStackingPopup", nullptr, kPopupStyle | WS_CLIPSIBLINGS, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// A window of the template opened over its owner the way the pet centre opens its buildings'
// windows (without the activation, over the owner's own popup) comes above both, and the owner
// and its popup stay drawn where it does not cover them. Under a window manager a window the
// program shows with the activation is handed to the manager and one shown without it is not;
// the whole family must end up in one mode, or the one left to the X server covers the others.
TEST(SkinStacking, AWindowOpenedOverItsOwnersPopup)
{
    HtmlWindowFixture fixture;
    TestWindow owner("test.htm", 100, 80);
    ASSERT_NE(owner.Create(nullptr, 0), nullptr);
    owner.ShowWindow(SW_SHOWNORMAL);
    HWND ownerPage = owner.GetPageWindow()->m_hWnd;
    ExpectPageOnTop(owner.m_hWnd, ownerPage, "owner", false);
    // The popup covers the owner's page and is raised over it, as the town movie is.
    HWND popup = MakeOwnedPopup(owner.m_hWnd, WindowRect(ownerPage));
    ASSERT_NE(popup, nullptr);
    owner.Attach(popup, 20, 30);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    RaiseOnDisplay(popup, ownerPage);
    const RECT popupRect = WindowRect(popup);
    const RECT popupMiddle{popupRect.left + 40, popupRect.top + 20, popupRect.left + 60, popupRect.top + 40};
    EXPECT_TRUE(WaitUntil([&] { return ScreenShowsColour(popupMiddle, 0x14C828, ShotPath("owner-popup")); }, Pump));

    // The owned window's page lies over the popup's lower right part.
    TestWindow owned("test.htm", 180, 130);
    ASSERT_NE(owned.Create(owner.m_hWnd, 0), nullptr);
    owned.ShowWindow(SW_SHOWNOACTIVATE);
    HWND ownedPage = owned.GetPageWindow()->m_hWnd;
    ExpectPageOnTop(owned.m_hWnd, ownedPage, "owned-over-popup", false);
    // Its skin too: the close button.
    const RECT skin = WindowRect(owned.m_hWnd);
    const RECT close{skin.left + 220, skin.top + 6, skin.left + 232, skin.top + 18};
    EXPECT_TRUE(WaitUntil([&] { return ScreenShowsColour(close, 0xD02020, ShotPath("owned-close")); }, Pump));
    // What the owned window leaves free of the popup still shows.
    EXPECT_TRUE(
        WaitUntil([&] { return ScreenShowsColour(popupMiddle, 0x14C828, ShotPath("owner-popup-after")); }, Pump));
    std::vector<uint32_t> both;
    SaveScreen(RECT{90, 50, 430, 300}, ShotPath("owner-and-owned").c_str(), &both);
    owned.DestroyWindow();
    DestroyWindow(popup);
    owner.DestroyWindow();
    Pump();
}

// A close button in the corner of the page's rectangle (where a page draws its own title bar)
// shows whole over the page and takes the click there.
TEST(SkinStacking, ACloseButtonOverThePagesCorner)
{
    HtmlWindowFixture fixture{{{"corner.htm", FixturePage("<style>\n"
                                                          "#elem { image: url(skin/bg.png); client: 20 30 200 110; "
                                                          "type: background }\n"
                                                          "#elem { image: url(skin/close.png); client: 200 24 16 16; "
                                                          "type: closebtn }\n"
                                                          "</style>\n")}}};
    TestWindow window("corner.htm", 100, 80);
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    window.ShowWindow(SW_SHOW);
    HWND page = window.GetPageWindow()->m_hWnd;
    ExpectPageOnTop(window.m_hWnd, page, "corner", false);
    // The part of the button inside the page's rectangle.
    const RECT skin = WindowRect(window.m_hWnd);
    const RECT inside{skin.left + 202, skin.top + 31, skin.left + 214, skin.top + 39};
    EXPECT_TRUE(WaitUntil([&] { return ScreenShowsColour(inside, 0xD02020, ShotPath("corner-close")); }, Pump));
    // A click there reaches the skin, not the page: the page window's shape leaves the button out
    // and keeps the rest (page coordinates: the page stands at (20, 30) on the skin).
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(page, shape), ERROR);
    EXPECT_FALSE(PtInRegion(shape, 208 - 20, 35 - 30));
    EXPECT_TRUE(PtInRegion(shape, 100 - 20, 35 - 30));
    EXPECT_TRUE(PtInRegion(shape, 208 - 20, 60 - 30));
    DeleteObject(shape);
    window.DestroyWindow();
    Pump();
}

// With a desktop pet up (a topmost window, first of all windows), a window clicked after the
// manager raised its skin over its page still gets its page back on top on the screen.
TEST(SkinStacking, AWindowBehindTheDesktopPets)
{
    HtmlWindowFixture fixture;
    HWND pet = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 900, 700, 60, 60, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(pet, nullptr);
    ShowWindow(pet, SW_SHOWNOACTIVATE);
    TestWindow window("test.htm");
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HWND page = window.GetPageWindow()->m_hWnd;
    window.ShowWindow(SW_SHOW);
    ExpectPageOnTop(window.m_hWnd, page, "behind-pets", false);
    RaiseSkinAndClickIt(window.m_hWnd, page);
    ExpectPageOnTop(window.m_hWnd, page, "behind-pets-clicked", true);
    window.DestroyWindow();
    DestroyWindow(pet);
    Pump();
}

class NoHost : public HtmlMenuHost {
public:
    HWND MainWindow() override { return nullptr; }
    bool ArePetsVisible() override { return true; }
    std::string PhotoFolder() override { return {}; }
    std::string HomePageAddress() override { return {}; }
    std::string ForumAddress() override { return {}; }
    void OpenWithShell(const std::string&) override {}
};

TEST(SkinStacking, MenusOverTheSamplePages)
{
    HtmlWindowFixture fixture{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    NoHost host;
    CHtmlMenu* menu = CHtmlMenu::Instance();
    for (const char* page : {"traymenu.htm", "petmenu.htm"}) {
        SetCursorPos(300, 200);
        menu->Show(page, nullptr, &host);
        ASSERT_TRUE(menu->IsOpen()) << page;
        HWND pageWindow = menu->GetPageWindow()->m_hWnd;
        ExpectPageOnTop(menu->m_hWnd, pageWindow, page, false);
        RaiseSkinAndClickIt(menu->m_hWnd, pageWindow);
        Pump();
        if (!menu->IsOpen() || !IsWindowVisible(menu->m_hWnd)) {
            // Under a window manager the click can take the activation from the menu, which then
            // closes as a menu does; shown again, its page must be on top again.
            SetCursorPos(300, 200);
            menu->Show(page, nullptr, &host);
            ASSERT_TRUE(menu->IsOpen()) << page;
            pageWindow = menu->GetPageWindow()->m_hWnd;
        }
        ExpectPageOnTop(menu->m_hWnd, pageWindow, (std::string(page) + "-clicked").c_str(), true);
        menu->DestroyWindow();
        Pump();
    }
}

// Checks a modal box from inside its loop, then closes it.
struct BoxCheck {
    const char* what;
    bool done = false;
    int ticks = 0;
};
BoxCheck* g_check = nullptr;

BOOL CALLBACK FindVisibleBox(HWND window, LPARAM out)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindOwned(HWND window, LPARAM out)
{
    auto* s = reinterpret_cast<std::pair<HWND, HWND>*>(out);
    if (GetWindow(window, GW_OWNER) == s->first && IsWindowVisible(window)) {
        s->second = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK CheckBox(HWND, UINT, UINT_PTR, DWORD)
{
    BoxCheck& check = *g_check;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, reinterpret_cast<LPARAM>(&box));
    if (!box || check.done)
        return;
    std::pair<HWND, HWND> search{box, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    if (!search.second && ++check.ticks < 500)
        return;
    check.done = true;
    if (search.second) {
        ExpectPageOnTop(box, search.second, check.what, false);
        RaiseSkinAndClickIt(box, search.second);
        ExpectPageOnTop(box, search.second, (std::string(check.what) + "-clicked").c_str(), true);
    } else {
        ADD_FAILURE() << check.what << ": no page window";
    }
    PostMessageA(box, WM_CLOSE, IDCANCEL, 0);
}

TEST(SkinStacking, BoxesOverTheSamplePages)
{
    HtmlWindowFixture fixture{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    for (const char* page : {"DlgOK.htm", "DlgYesNo.htm"}) {
        BoxCheck check{page};
        g_check = &check;
        CDlgHtml box(page, reinterpret_cast<const WCHAR*>(u"提示"),
                     reinterpret_cast<const WCHAR*>(u"很抱歉，服务器说你的用户名或者密码有错误；请再试一次 ^_^"));
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, CheckBox);
        box.DoModal(nullptr);
        KillTimer(nullptr, timer);
        g_check = nullptr;
        EXPECT_TRUE(check.done) << page;
    }
}

// What the display shows of a box over a window of one colour, checked from inside the box's loop:
// the box's window is as large as its skin (no frame around it), where the skin casts its soft
// shadow (black, partly clear) the display shows the window under it with black dots about as
// many as the shadow's alphas add up to, and on a ring around the box the window under it.
struct ShadowCheck {
    uint32_t under = 0;  // 0x00RRGGBB
    HBITMAP skin = nullptr;
    bool done = false;
    std::string report;
};
ShadowCheck* g_shadow = nullptr;

// The report of what differs; empty when the display shows the box as it should.
std::string ShadowFaults(HWND box, const ShadowCheck& check, const felbix_test::Shot& shot)
{
    DIBSECTION dib{};
    if (GetObject(check.skin, sizeof dib, &dib) != int(sizeof dib) || !dib.dsBm.bmBits)
        return "the skin picture cannot be read";
    const int w = dib.dsBm.bmWidth, h = dib.dsBm.bmHeight;
    const RECT r = WindowRect(box);
    if (r.right - r.left != w || r.bottom - r.top != h)
        return "the box is " + std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) +
               ", its skin " + std::to_string(w) + " x " + std::to_string(h);
    const auto* skin = static_cast<const uint32_t*>(dib.dsBm.bmBits);  // bottom-up
    long shadow = 0, black = 0, other = 0, ring = 0, ringWrong = 0;
    double alphas = 0;
    uint32_t seen = check.under;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = skin[size_t(h - 1 - y) * w + x];
            if ((p & 0xFFFFFFu) != 0 || (p >> 24) == 0)
                continue;
            ++shadow;
            alphas += (p >> 24) / 255.0;
            const uint32_t c = shot.At(r.left + x, r.top + y);
            if (c == 0)
                ++black;
            else if (c != check.under) {
                ++other;
                seen = c;
            }
        }
    for (int y = r.top - 2; y < r.bottom + 2; ++y)
        for (int x = r.left - 2; x < r.right + 2; ++x) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                continue;
            ++ring;
            ringWrong += shot.At(x, y) != check.under;
        }
    if (shadow == 0)
        return "the skin casts no shadow";
    if (other == 0 && ringWrong == 0 && black >= alphas * 0.8 && black <= alphas * 1.2)
        return std::string();
    char text[200];
    std::snprintf(text, sizeof text,
                  "of %ld shadow pixels (alphas adding up to %.0f) %ld black and %ld neither black nor the "
                  "window's (one is %06X); %ld of %ld around not the window's",
                  shadow, alphas, black, other, seen, ringWrong, ring);
    return text;
}

void CALLBACK CheckBoxShadow(HWND, UINT, UINT_PTR, DWORD)
{
    ShadowCheck& check = *g_shadow;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, reinterpret_cast<LPARAM>(&box));
    if (!box || check.done)
        return;
    check.done = true;
    felbix_test::Shot shot;
    const bool shown = WaitUntil(
        [&] {
            if (!felbix_test::TakeShot(ShotPath("box-shadow"), shot))
                return false;
            check.report = ShadowFaults(box, check, shot);
            return check.report.empty();
        },
        Pump);
    EXPECT_TRUE(shown) << check.report;
    PostMessageA(box, WM_CLOSE, IDOK, 0);
}

// A box over a window: the sample box's skin casts a soft shadow along its right and bottom
// edges, which the display (without a compositing manager) shows as the window under the box
// dotted as the shadow's alphas say, not as a black band; and the box has no frame, whether a
// window manager runs or not.
TEST(SkinStacking, ABoxShowsTheWindowUnderItWhereItsSkinCastsItsShadow)
{
    HtmlWindowFixture fixture{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    HWND under = MakeOwnedPopup(nullptr, RECT{200, 150, 1000, 800});
    ASSERT_NE(under, nullptr);
    ShowWindow(under, SW_SHOWNOACTIVATE);
    ShadowCheck check;
    check.under = 0x14C828;                                               // as the popup paints itself
    check.skin = LoadSkinBitmap("skin/dlg_bg.png", SkinPixels::AsDrawn);  // the shadow's own alphas
    ASSERT_NE(check.skin, nullptr);
    g_shadow = &check;
    CDlgHtml box("DlgOK.htm", reinterpret_cast<const WCHAR*>(u"提示"),
                 reinterpret_cast<const WCHAR*>(u"对方还不是你的好友。"));
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CheckBoxShadow);
    box.DoModal(under);
    KillTimer(nullptr, timer);
    g_shadow = nullptr;
    EXPECT_TRUE(check.done);
    DeleteObject(check.skin);
    DestroyWindow(under);
    Pump();
}

// Closes the box that is on the screen from inside its loop, noting whether the owner's page took
// clicks under it.
struct BoxCloser {
    HWND ownerPage = nullptr;
    HWND box = nullptr;
    bool pageEnabled = true;
};
BoxCloser* g_closer = nullptr;

void CALLBACK CloseShownBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, reinterpret_cast<LPARAM>(&box));
    if (!box || !g_closer || g_closer->box)
        return;
    g_closer->box = box;
    g_closer->pageEnabled = IsWindowEnabled(g_closer->ownerPage) != FALSE;
    // As its "确定" does.
    PostMessageA(box, WM_CLOSE, IDOK, 0);
}

// A modal box over a skinned window whose page owns a popup (as pet selection's page owns the pet's
// preview), with the desktop pets up (topmost), as a shop's purchase box or pet selection's
// "请选择宠物" comes: the page takes no clicks under the box, and once the box is answered the
// owner, taken up again, shows its page and title over its skin and the popup over the page, on
// the screen and in X's order.
TEST(SkinStacking, AnOwnerAfterItsBoxIsAnswered)
{
    HtmlWindowFixture fixture;
    HWND pet = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 900, 700, 60, 60, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(pet, nullptr);
    ShowWindow(pet, SW_SHOWNOACTIVATE);
    TestWindow owner("test.htm", 300, 200);
    ASSERT_NE(owner.Create(nullptr, 0), nullptr);
    owner.ShowWindow(SW_SHOW);
    HWND page = owner.GetPageWindow()->m_hWnd;
    HWND title = owner.TitleHandle();
    ExpectPageOnTop(owner.m_hWnd, page, "box-owner", false);
    // In the page's top left corner, outside the middle that ScreenShowsPage reads.
    const RECT pageRect = WindowRect(page);
    HWND popup = MakeOwnedPopup(page, RECT{pageRect.left, pageRect.top, pageRect.left + 40, pageRect.top + 24});
    ASSERT_NE(popup, nullptr);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    const RECT popupMiddle{pageRect.left + 10, pageRect.top + 6, pageRect.left + 30, pageRect.top + 18};
    for (int round = 0; round < 2; ++round) {
        BoxCloser closer{page};
        g_closer = &closer;
        CDlgHtml box("test.htm", reinterpret_cast<const WCHAR*>(u"提示"),
                     reinterpret_cast<const WCHAR*>(u"购买完成！"));
        const UINT_PTR timer = SetTimer(nullptr, 0, 200, CloseShownBox);
        box.DoModal(owner.m_hWnd);
        KillTimer(nullptr, timer);
        g_closer = nullptr;
        ASSERT_NE(closer.box, nullptr);
        const std::string what = "box-owner-after-" + std::to_string(round);
        EXPECT_FALSE(closer.pageEnabled) << what << ": the page took clicks under the box";
        EXPECT_TRUE(IsWindowEnabled(page)) << what;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const felbix_test::DisplayStacking display;
                return display.Above(page, owner.m_hWnd) && display.Above(title, owner.m_hWnd) &&
                       display.Above(popup, page);
            },
            Pump))
            << what;
        EXPECT_TRUE(WaitUntil([&] { return ScreenShowsPage(owner.m_hWnd, page, ShotPath(what.c_str())); }, Pump))
            << what;
        EXPECT_TRUE(WaitUntil(
            [&] { return ScreenShowsColour(popupMiddle, 0x14C828, ShotPath((what + "-popup").c_str())); }, Pump))
            << what;
    }
    DestroyWindow(popup);
    owner.DestroyWindow();
    DestroyWindow(pet);
    Pump();
}

// Checks from inside the loop of a box over a window that was shown just before it (as the buddy
// list asks about a buddy request as it opens): once the window's own raises are done, X has the
// box's page over the box and the box over every window of the owner.
struct FreshOwnerCheck {
    TestWindow* owner = nullptr;
    bool done = false;
    std::string report;
};
FreshOwnerCheck* g_fresh = nullptr;

void CALLBACK CheckBoxOverFreshOwner(HWND, UINT, UINT_PTR, DWORD)
{
    FreshOwnerCheck& check = *g_fresh;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, reinterpret_cast<LPARAM>(&box));
    if (!box || check.done)
        return;
    std::pair<HWND, HWND> search{box, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    if (!search.second)
        return;
    check.done = true;
    HWND boxPage = search.second;
    HWND ownerPage = check.owner->GetPageWindow()->m_hWnd;
    HWND ownerTitle = check.owner->TitleHandle();
    const auto ordered = [&] {
        const felbix_test::DisplayStacking display;
        check.report = "X places: box page " + std::to_string(display.PlaceOf(boxPage)) + ", box " +
                       std::to_string(display.PlaceOf(box)) + ", owner's page " +
                       std::to_string(display.PlaceOf(ownerPage)) + ", title " +
                       std::to_string(display.PlaceOf(ownerTitle)) + ", skin " +
                       std::to_string(display.PlaceOf(check.owner->m_hWnd));
        return display.Above(boxPage, box) && display.Above(box, ownerPage) && display.Above(box, ownerTitle) &&
               display.Above(box, check.owner->m_hWnd);
    };
    EXPECT_TRUE(WaitUntil(ordered, Pump)) << check.report;
    if (ManagedWindows()) {
        // A manager takes the window's raise and the box's raise over it back in its own time: on
        // a busy machine X shows the window over the box for a moment between the two. The order
        // must come back and stay.
        EXPECT_TRUE(
            WaitUntil([&] { return felbix_test::KeepsHolding(ordered, felbix_test::milliseconds(500), Pump); }, Pump))
            << check.report;
    } else {
        EXPECT_TRUE(felbix_test::KeepsHolding(ordered, felbix_test::milliseconds(500), Pump)) << check.report;
    }
    PostMessageA(box, WM_CLOSE, IDOK, 0);
}

// A box that comes over a window whose show is not done yet: the window's page is raised over its
// skin inside the box's loop, and must not come over the box (the box showed without its skin
// where it lay over the page).
TEST(SkinStacking, ABoxOverAWindowShownJustBefore)
{
    HtmlWindowFixture fixture;
    for (int round = 0; round < 2; ++round) {
        TestWindow owner("test.htm", 300, 200);
        ASSERT_NE(owner.Create(nullptr, 0), nullptr);
        FreshOwnerCheck check;
        check.owner = &owner;
        g_fresh = &check;
        owner.ShowWindow(SW_SHOW);
        CDlgHtml box("test.htm", reinterpret_cast<const WCHAR*>(u"好友请求"),
                     reinterpret_cast<const WCHAR*>(u"demo 想加你为好友，同意吗？"));
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, CheckBoxOverFreshOwner);
        box.DoModal(owner.m_hWnd);
        KillTimer(nullptr, timer);
        g_fresh = nullptr;
        EXPECT_TRUE(check.done) << round;
        owner.DestroyWindow();
        Pump();
    }
}

// A window the owner does not own (a fight's prompt over the buddy list) takes the activation and
// closes: the window that is taken up again in its place shows its page over its skin, on the
// screen and in X's order, though nothing told it that a window went.
TEST(SkinStacking, AWindowTakenUpAgainAfterAnotherCloses)
{
    // With managed windows the manager activates and raises in its own time, after the program's
    // own raise as often as before it.
    if (ManagedWindows())
        GTEST_SKIP() << "the window manager raises the window taken up in its own time";
    HtmlWindowFixture fixture;
    HWND pet = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 900, 700, 60, 60, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(pet, nullptr);
    ShowWindow(pet, SW_SHOWNOACTIVATE);
    TestWindow list("test.htm", 300, 200);
    ASSERT_NE(list.Create(nullptr, 0), nullptr);
    list.ShowWindow(SW_SHOW);
    HWND page = list.GetPageWindow()->m_hWnd;
    ExpectPageOnTop(list.m_hWnd, page, "taken-up", false);
    TestWindow prompt("test.htm", 360, 240);
    ASSERT_NE(prompt.Create(nullptr, 0), nullptr);
    prompt.ShowWindow(SW_SHOW);
    ExpectPageOnTop(prompt.m_hWnd, prompt.GetPageWindow()->m_hWnd, "taken-up-prompt", false);
    prompt.PostMessage(WM_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(prompt.m_hWnd); }, Pump));
    // As the program gives the activation back to the window a user was in.
    SetForegroundWindow(list.m_hWnd);
    EXPECT_EQ(GetActiveWindow(), list.m_hWnd);
    EXPECT_TRUE(WaitUntil([&] { return felbix_test::DisplayStacking().Above(page, list.m_hWnd); }, Pump));
    EXPECT_TRUE(WaitUntil([&] { return ScreenShowsPage(list.m_hWnd, page, ShotPath("taken-up-again")); }, Pump));
    list.DestroyWindow();
    DestroyWindow(pet);
    Pump();
}

}  // namespace
}  // namespace ui_test
