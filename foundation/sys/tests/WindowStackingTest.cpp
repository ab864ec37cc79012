// The program's window stacking: a window raised in its band comes up on the display in the order
// the window list has, under the program's shown topmost windows (a box with its page) and over the
// rest, with the windows it owns over it and every owner as it was.
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/sys/WindowStacking.h"
#include "testing/DisplayStacking.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

using felbix_test::WaitUntil;

HWND Popup(DWORD exStyle, HWND owner = nullptr)
{
    return CreateWindowExA(exStyle, "STATIC", "", WS_POPUP, 40, 40, 60, 40, owner, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

// Whether the windows come in this order in the window list (others may lie between).
bool ListedInOrder(const std::vector<HWND>& order)
{
    size_t next = 0;
    for (HWND w = GetTopWindow(nullptr); w && next < order.size(); w = GetWindow(w, GW_HWNDNEXT))
        next += w == order[next];
    return next == order.size();
}

// The windows in the list's order.
std::vector<HWND> InListOrder(const std::vector<HWND>& windows)
{
    std::vector<HWND> ordered;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        for (HWND x : windows)
            if (x == w)
                ordered.push_back(w);
    return ordered;
}

// Whether the display shows the windows in this order, top first.
bool DisplayedInOrder(const std::vector<HWND>& order)
{
    const felbix_test::DisplayStacking display;
    for (size_t i = 1; i < order.size(); ++i)
        if (!display.Above(order[i - 1], order[i]))
            return false;
    return true;
}

// Each window's place in the list and on the display, for a failure's message.
std::string Places(const std::vector<HWND>& windows)
{
    const felbix_test::DisplayStacking display;
    std::string text;
    for (HWND w : windows) {
        int listed = 0;
        for (HWND x = GetTopWindow(nullptr); x && x != w; x = GetWindow(x, GW_HWNDNEXT))
            ++listed;
        text += " " + std::to_string(listed) + "/" + std::to_string(display.PlaceOf(w));
    }
    return "list/display places:" + text;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

const UINT kNoActivate = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// Shown topmost windows of the program (a box with the page it owns, a pet) and a hidden one, over
// a plain window shown on top. A window raised in its band comes up over the plain window and stays
// under the topmost ones, in the list and on the display, out of the topmost band, and again so
// when raised a second time; the windows it owns come over it. It stands alone, owned by a window
// under it (a page by its skin), or owns a shown window (a page its pet's preview).
TEST(WindowStacking, AWindowRaisedInItsBandComesUpUnderTheProgramsTopmostWindows)
{
    enum Kind { kAlone, kOwned, kOwning };
    for (const Kind kind : {kAlone, kOwned, kOwning}) {
        const std::string what = kind == kAlone ? "alone" : kind == kOwned ? "owned" : "owning";
        HWND skin = Popup(0);
        HWND raised = Popup(0, kind == kOwned ? skin : nullptr);
        HWND preview = kind == kOwning ? Popup(0, raised) : nullptr;
        HWND plain = Popup(0);
        HWND pet = Popup(WS_EX_TOPMOST), box = Popup(WS_EX_TOPMOST), hidden = Popup(WS_EX_TOPMOST);
        HWND page = Popup(WS_EX_TOPMOST, box);
        ASSERT_TRUE(skin && raised && plain && pet && box && hidden && page) << what;
        for (HWND w : {skin, raised, preview})
            if (w)
                ShowWindow(w, SW_SHOWNOACTIVATE);
        // First of all windows, the plain one comes over the others on the display too.
        ShowWindow(plain, SW_SHOWNOACTIVATE);
        SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, kNoActivate);
        ASSERT_TRUE(WaitUntil(
            [&] {
                return DisplayedInOrder({plain, raised});
            },
            Pump))
            << what << " " << Places({plain, raised});
        for (HWND w : {pet, box, page})
            ShowWindow(w, SW_SHOWNOACTIVATE);
        for (HWND w : {pet, box, page, hidden})
            SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, kNoActivate);
        // Taken up in the list alone (as a window manager's raise leaves it): first of its band,
        // a page right over its skin, and on the display still under the plain window.
        SetWindowPos(kind == kOwned ? skin : raised, HWND_TOP, 0, 0, 0, 0, kNoActivate);
        ASSERT_TRUE(ListedInOrder({raised, plain})) << what;

        // The topmost windows stay in the list's order, over the raised one.
        std::vector<HWND> expected = InListOrder({page, box, pet});
        if (preview)
            expected.push_back(preview);
        expected.push_back(raised);
        expected.push_back(plain);
        for (int round = 0; round < 2; ++round) {
            RaiseOnDisplay(raised, kind == kOwned ? skin : nullptr);
            EXPECT_TRUE(ListedInOrder(expected)) << what << " " << round << " " << Places(expected);
            EXPECT_FALSE(IsTopmost(raised)) << what << " " << round;
            EXPECT_TRUE(WaitUntil([&] { return DisplayedInOrder(expected); }, Pump))
                << what << " " << round << " " << Places(expected);
        }
        EXPECT_EQ(GetWindow(raised, GW_OWNER), kind == kOwned ? skin : nullptr) << what;
        EXPECT_EQ(GetWindow(page, GW_OWNER), box) << what;
        if (preview) {
            EXPECT_EQ(GetWindow(preview, GW_OWNER), raised) << what;
        }
        for (HWND w : {preview, page, box, pet, hidden, plain, raised, skin})
            if (w)
                DestroyWindow(w);
        Pump();
    }
}

// A window raised before it is shown (a bubble) while a box is up: shown, it comes onto the display
// over the plain window and under the box.
TEST(WindowStacking, AWindowRaisedBeforeItShowsComesOntoTheDisplayWhereItWasRaised)
{
    HWND raised = Popup(0), plain = Popup(0), box = Popup(WS_EX_TOPMOST);
    HWND page = Popup(WS_EX_TOPMOST, box);
    ASSERT_TRUE(raised && plain && box && page);
    for (HWND w : {plain, box, page})
        ShowWindow(w, SW_SHOWNOACTIVATE);
    RaiseInBand(raised);
    ShowWindow(raised, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(ListedInOrder({page, box, raised, plain}));
    EXPECT_FALSE(IsTopmost(raised));
    EXPECT_TRUE(WaitUntil([&] { return DisplayedInOrder({page, box, raised, plain}); }, Pump));
    for (HWND w : {page, box, plain, raised})
        DestroyWindow(w);
    Pump();
}

// A window that joins the topmost band comes up over the box, and stays in the band.
TEST(WindowStacking, AWindowJoiningTheTopmostBandComesOverAll)
{
    HWND raised = Popup(0), box = Popup(WS_EX_TOPMOST);
    HWND page = Popup(WS_EX_TOPMOST, box);
    ASSERT_TRUE(raised && box && page);
    for (HWND w : {raised, box, page})
        ShowWindow(w, SW_SHOWNOACTIVATE);
    ASSERT_FALSE(IsTopmost(raised));
    RaiseInBand(raised, nullptr, StackBand::kTopmost);
    EXPECT_TRUE(IsTopmost(raised));
    EXPECT_TRUE(ListedInOrder({raised, page, box}));
    EXPECT_TRUE(WaitUntil([&] { return DisplayedInOrder({raised, page, box}); }, Pump));
    for (HWND w : {page, box, raised})
        DestroyWindow(w);
    Pump();
}

}  // namespace
