/*
 * Posts a choice to a message-only window and takes it straight back off the thread's queue, so
 * neither a message loop nor a window procedure is involved.
 */
#include "userdata/TrayIconChoice.h"

#include <windows.h>

#include "testing/gtest.h"

TEST(TrayIconChoice, PostsTheRegisteredMessageWithTheChoice)
{
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PostTrayIconChoice(window, 3));
    // Registering the same string again yields the same number, which then serves as the filter
    // for the queue.
    UINT message = RegisterWindowMessageA("WM_TRAYICONCUSTOM");
    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, window, message, message, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.lParam, 0);
    DestroyWindow(window);
}
