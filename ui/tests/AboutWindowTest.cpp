// The about window over the sample "about.htm": centred when it opens (on its owner, or in the work
// area when the owner is out of sight), closed and deleted by a click on its page.
#include <windows.h>

#include <vector>

#include "testing/gtest.h"
#include "ui/CHtmlAbout.h"
#include "ui/OpenWindowSet.h"
#include "ui/UIProgram.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace ui_test {
namespace {

using felbix_test::WaitUntil;

HELEMENT ById(HWND page, const char* id)
{
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(page, &root);
    std::vector<HELEMENT> found;
    CollectElementsById(found, root, id);
    return found.empty() ? nullptr : found[0];
}

TEST(AboutWindowTest, OpensCentredAndClosesOnAClickOfItsPage)
{
    HtmlWindowFixture fixture(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    CHtmlAbout* about = CHtmlAbout::Open(nullptr, SW_SHOWNOACTIVATE);
    ASSERT_NE(about, nullptr);
    HWND window = about->m_hWnd;
    HWND* handle = &about->m_hWnd;
    ASSERT_TRUE(IsWindowVisible(window));
    ASSERT_EQ(about->GetLoadCount(), 1);

    // Without an owner it is centred in the work area, at the background picture's size.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT rc = WindowRect(window);
    EXPECT_EQ(rc.right - rc.left, 260);
    EXPECT_EQ(rc.bottom - rc.top, 150);
    EXPECT_NEAR(rc.left - work.left, work.right - rc.right, 1);
    EXPECT_NEAR(rc.top - work.top, work.bottom - rc.bottom, 1);
    // The page window moved with it.
    const RECT page = WindowRect(about->GetPageWindow()->m_hWnd);
    EXPECT_EQ(page.left, rc.left + 12);
    EXPECT_EQ(page.top, rc.top + 10);

    // A click on the page's button: its notification closes the window, which deletes itself.
    HWND pageWindow = about->GetPageWindow()->m_hWnd;
    HELEMENT ok = ById(pageWindow, "ok");
    ASSERT_NE(ok, nullptr);
    RECT box{};
    HTMLayoutGetElementLocation(ok, &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = At((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(pageWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(pageWindow, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }, Pump));
    EXPECT_FALSE(OpenWindowSet::Instance().Contains(handle)) << "the object deleted itself";
}

BOOL CALLBACK CollectSkinWindow(HWND w, LPARAM out)
{
    if (IsWindowVisible(w) && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
    return TRUE;
}

// The visible layered windows of this thread: the skin windows.
std::vector<HWND> SkinWindows()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectSkinWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(AboutWindowTest, TheFaceOpensANewWindowPerRequest)
{
    HtmlWindowFixture fixture(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    UIProgram face;
    const size_t before = SkinWindows().size();
    face.OpenAboutWindow(nullptr, SW_SHOWNOACTIVATE);
    face.OpenAboutWindow(nullptr, SW_SHOWNOACTIVATE);
    const std::vector<HWND> open = SkinWindows();
    ASSERT_EQ(open.size(), before + 2);
    for (HWND w : open)
        PostMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return SkinWindows().empty(); }, Pump));
}

// The owner decides where the window opens: its middle when the user sees it, else the work
// area's middle, as for the main dialog, which stays visible at the screen's corner without a size.
TEST(AboutWindowTest, OpensOnItsOwnerOnlyWhenTheOwnerIsInSight)
{
    HtmlWindowFixture fixture(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const POINT workMiddle{(work.left + work.right) / 2, (work.top + work.bottom) / 2};
    const struct {
        const char* what;
        RECT place;
        bool shown;
        bool onOwner;
    } cases[] = {
        {"an owner of no size at the corner", {0, 0, 0, 0}, true, false},
        {"a hidden owner", {500, 400, 900, 700}, false, false},
        {"an owner far off the screen", {-3000, -3000, -2600, -2700}, true, false},
        {"an owner in sight", {500, 400, 900, 700}, true, true},
    };
    for (const auto& c : cases) {
        HWND owner = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, c.place.left, c.place.top,
                                     c.place.right - c.place.left, c.place.bottom - c.place.top, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        if (c.shown)
            ShowWindow(owner, SW_SHOWNOACTIVATE);
        CHtmlAbout* about = CHtmlAbout::Open(owner, SW_SHOWNOACTIVATE);
        ASSERT_NE(about, nullptr) << c.what;
        const RECT rc = WindowRect(about->m_hWnd);
        const POINT middle{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        const POINT want =
            c.onOwner ? POINT{(c.place.left + c.place.right) / 2, (c.place.top + c.place.bottom) / 2} : workMiddle;
        EXPECT_NEAR(middle.x, want.x, 1) << c.what;
        EXPECT_NEAR(middle.y, want.y, 1) << c.what;
        about->DestroyWindow();
        DestroyWindow(owner);
        Pump();
    }
}

}  // namespace
}  // namespace ui_test
