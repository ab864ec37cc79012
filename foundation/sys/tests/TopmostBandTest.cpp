// The program's topmost windows around a window that passes through the topmost band: listed
// first to last, and put back over it in the window list and on the display.
#include <windows.h>

#include <vector>

#include "foundation/sys/TopmostBand.h"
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

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Shown topmost windows (a box with the page it owns, and another one) and a hidden one over a
// plain window that then goes through the topmost band, as a page raised under a modal box does:
// listed without the hidden one and without those left out, they come back over it in their
// order, in the list and on the display, the page still owned by its box.
TEST(TopmostBand, TheProgramsTopmostWindowsComeBackOverAWindowPassingThrough)
{
    HWND plain = Popup(0), low = Popup(WS_EX_TOPMOST), box = Popup(WS_EX_TOPMOST), hidden = Popup(WS_EX_TOPMOST);
    HWND page = Popup(WS_EX_TOPMOST, box);
    ASSERT_TRUE(plain && low && box && hidden && page);
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (HWND w : {plain, low, box, page})
        ShowWindow(w, SW_SHOWNOACTIVATE);
    for (HWND w : {low, box, page, hidden})
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, flags);
    ASSERT_TRUE(ListedInOrder({hidden, page, box, low}));

    const std::vector<HWND> listed = ShownTopmostWindows({plain});
    EXPECT_EQ(listed, (std::vector<HWND>{page, box, low}));
    EXPECT_EQ(ShownTopmostWindows({page, low}), (std::vector<HWND>{box}));

    SetWindowPos(plain, HWND_TOPMOST, 0, 0, 0, 0, flags);
    ASSERT_TRUE(WaitUntil([&] { return felbix_test::DisplayStacking().Above(plain, page); }, Pump))
        << "the pass puts the window over all on the display";
    RaiseTopmostAgain(listed);
    SetWindowPos(plain, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    EXPECT_TRUE(ListedInOrder({page, box, low, plain}));
    EXPECT_EQ(GetWindow(page, GW_OWNER), box);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const felbix_test::DisplayStacking display;
            return display.Above(page, box) && display.Above(box, low) && display.Above(low, plain);
        },
        Pump));

    for (HWND w : {plain, low, page, box, hidden})
        DestroyWindow(w);
}

}  // namespace
