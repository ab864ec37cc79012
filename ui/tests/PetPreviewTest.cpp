// A pet preview rides on its window at the avatar offset of the page skin.
#include <windows.h>

#include "testing/gtest.h"
#include "ui/PetPreview.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace ui_test {
namespace {

// The avatar block holds two different things: the offset from the window is the (30, 40) in its
// image, and the size is the last two numbers of its client, 64 by 48.
const char kAvatarPage[] =
    "<html><head><style>\n"
    "#elem { image: url(skin/bg.png); client: 20 30 200 110; type: background }\n"
    "#elem { image: url(30, 40); client: 0 0 64 48; type: avatar }\n"
    "</style></head><body>preview</body></html>";

TEST(PetPreview, TakesTheAvatarSizeAndFollowsTheWindow)
{
    HtmlWindowFixture fixture(std::vector<std::pair<std::string, std::string>>{{"avatar.htm", kAvatarPage}});
    TestWindow window("avatar.htm", 100, 80);
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    HWND page = window.GetPageWindow()->m_hWnd;
    // As a WS_POPUP window the preview takes the page as its owner, not its parent, so its
    // position is in screen coordinates and it does not move along by itself. It starts at 0, 0
    // with size 10 by 10, so the checks below can pass only if attaching places and sizes it.
    HWND preview = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, page, nullptr, nullptr, nullptr);
    ASSERT_NE(preview, nullptr);

    ASSERT_TRUE(AttachPetPreview(window, preview));
    RECT rc = WindowRect(preview);
    // The window stands at 100, 80; adding the offset 30, 40 gives 130, 120.
    EXPECT_EQ(rc.left, 130);
    EXPECT_EQ(rc.top, 120);
    EXPECT_EQ(rc.right - rc.left, 64);
    EXPECT_EQ(rc.bottom - rc.top, 48);

    SetWindowPos(window.m_hWnd, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    rc = WindowRect(preview);
    // No second attach is made: moving the window alone carries the preview to 200 + 30 and 150 +
    // 40.
    EXPECT_EQ(rc.left, 230);
    EXPECT_EQ(rc.top, 190);

    ShowPetPreview(preview, true);
    EXPECT_TRUE(IsWindowVisible(preview));
    ShowPetPreview(preview, false);
    EXPECT_FALSE(IsWindowVisible(preview));

    EXPECT_FALSE(AttachPetPreview(window, nullptr));
    window.DestroyWindow();  // the preview goes with its owner
    EXPECT_FALSE(IsWindow(preview));
}

}  // namespace
}  // namespace ui_test
