// The main dialog in this process: tray icon, zero size, exit requests with and without the
// confirmation box.
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "app/AppMessages.h"
#include "app/CMainDlg.h"
#include "app/tests/ShellFakes.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/gtest.h"

WTL::CAppModule _Module;

namespace {

// A loop that does not end on its own gives up after a while instead of hanging the run.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
{
    PostQuitMessage(99);
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class MainDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool moduleReady = false;
        if (!moduleReady) {
            _Module.Init(nullptr, GetModuleHandleA(nullptr));
            moduleReady = true;
        }
        _Module.AddMessageLoop(&loop);
        dialog = std::make_unique<CMainDlg>();
        hwnd = dialog->Create(nullptr, 0);
        ASSERT_NE(hwnd, nullptr);
    }

    void TearDown() override
    {
        dialog.reset();
        _Module.RemoveMessageLoop();
    }

    // Runs the loop until the dialog ends it; 99 when it never does.
    int RunLoop()
    {
        const UINT_PTR timer = SetTimer(nullptr, 0, 8000, GiveUp);
        const int code = loop.Run();
        KillTimer(nullptr, timer);
        return code;
    }

    WTL::CMessageLoop loop;
    // The menus, boxes and the IM session as the dialog asks for them.
    ShellLog log;
    Installed<FakeUI> ui{log};
    Installed<FakeIM> im{log};
    std::unique_ptr<CMainDlg> dialog;
    HWND hwnd = nullptr;
};

TEST_F(MainDlgTest, TrayIconIsAddedShrinksAndIsRemovedAtExit)
{
    ASSERT_TRUE(dialog->IsIconInstalled());
    NOTIFYICONDATAA data = dialog->GetIconData();
    EXPECT_EQ(data.cbSize, sizeof(NOTIFYICONDATAA));
    EXPECT_EQ(data.hWnd, hwnd);
    EXPECT_EQ(data.uID, 203u);
    EXPECT_EQ(data.uCallbackMessage, RegisterWindowMessageA("WM_TRAYICON"));
    EXPECT_STREQ(data.szTip, "Felbix在线");
    // The icon exists: the shell accepts a change to it.
    data.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));

    RECT rc;
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.right - rc.left, 0);
    EXPECT_EQ(rc.bottom - rc.top, 0);
    // The IM session starts with initialisation (what it asks of the shell is the face's, see
    // FrameworkFunctionsTest).
    EXPECT_EQ(log.Count("IM.StartSession"), 1u);

    PostMessageA(hwnd, WM_APP_EXITNOW, 0, 0);
    EXPECT_EQ(RunLoop(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    dialog.reset();
    // Gone with the dialog object: the shell no longer knows the icon.
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &data));
}

struct ExitCase {
    UINT message;
    WPARAM wParam;
    INT_PTR answer;
    bool asks;
    bool stops;
};

class ExitRequestTest : public MainDlgTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitRequestTest, ConfirmsOnlyWhenAskedAndStopsOnlyWhenConfirmed)
{
    const ExitCase& c = GetParam();
    ui.boxAnswer = c.answer;
    SendMessageA(hwnd, c.message, c.wParam, 0);
    PumpPending();
    EXPECT_EQ(ui.boxesShown, c.asks ? 1 : 0);
    if (c.asks) {
        EXPECT_EQ(ui.boxPage, "DlgYesNo.htm");
        EXPECT_EQ(ui.boxTitle, "退出");
        EXPECT_EQ(ui.boxText, "你确定要退出么？");
    }
    if (c.stops) {
        // Stopping deleted the IM controller ("PRECLOSE") and closed the dialog, which ended
        // the loop with 0 (the close may already have run while the messages were pumped).
        EXPECT_EQ(log.Count("IM.EndSession"), 1u);
        if (IsWindow(hwnd)) {
            EXPECT_EQ(RunLoop(), 0);
        }
        EXPECT_FALSE(IsWindow(hwnd));
    } else {
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(log.Count("IM.EndSession"), 0u);
        EXPECT_TRUE(dialog->IsIconInstalled());
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(RunLoop(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, ExitRequestTest,
                         ::testing::Values(ExitCase{0x1400, 0, IDCANCEL, true, false},
                                           ExitCase{0x1400, 0, IDOK, true, true},
                                           ExitCase{0x1400, 1, IDCANCEL, false, true},
                                           ExitCase{0x1401, 0, IDCANCEL, false, true}));

TEST_F(MainDlgTest, CancelCommandEndsTheLoopWithItsCode)
{
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 7), 0);
    EXPECT_EQ(RunLoop(), 7);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MainDlgTest, BlinksWhileMessagesWaitAndStopsOnTheFirstClear)
{
    const UINT notify = RegisterWindowMessageA("WMIMNOTIFY");
    SendMessageA(hwnd, notify, 1, 0);
    EXPECT_TRUE(dialog->IsBlinking());
    SendMessageA(hwnd, WM_TIMER, 1, 0);
    SendMessageA(hwnd, WM_TIMER, 1, 0);
    EXPECT_EQ(dialog->GetBlinkCount(), 2);
    EXPECT_EQ(dialog->GetIconData().uCallbackMessage, GetAppMessages().trayIconIM);
    // A second notice while blinking keeps the count.
    SendMessageA(hwnd, notify, 1, 0);
    EXPECT_EQ(dialog->GetBlinkCount(), 2);
    SendMessageA(hwnd, notify, 0, 0);
    EXPECT_FALSE(dialog->IsBlinking());
    EXPECT_EQ(dialog->GetIconData().uCallbackMessage, RegisterWindowMessageA("WM_TRAYICON"));
    EXPECT_STREQ(dialog->GetIconData().szTip, "您有消息,点击查看");
    EXPECT_EQ(dialog->GetIconData().hIcon, dialog->GetNormalTrayIcon());
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(RunLoop(), 0);
}

TEST_F(MainDlgTest, ShellRestartAddsTheIconWithTheWebAddress)
{
    SendMessageA(hwnd, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(dialog->IsIconInstalled());
    EXPECT_STREQ(dialog->GetIconData().szTip, "http://www.felbix.example/");
    EXPECT_EQ(dialog->GetIconData().uID, 203u);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(RunLoop(), 0);
}

TEST_F(MainDlgTest, PetAndTrayMenusPickTheirPages)
{
    SendMessageA(hwnd, GetAppMessages().rightMenu, 1, 0);
    EXPECT_EQ(ui.menuPage, "petmenu.htm");
    SendMessageA(hwnd, GetAppMessages().rightMenu, 2, 0);
    EXPECT_EQ(ui.menuPage, "petmenu2.htm");
    SendMessageA(hwnd, GetAppMessages().rightMenu, 3, 0);
    EXPECT_EQ(ui.menuPage, "petmenu2.htm");
    // Without an own pet the tray menu is the about menu.
    SendMessageA(hwnd, GetAppMessages().systemMenu, 0, 0);
    EXPECT_EQ(ui.menuPage, "aboutmenu.htm");

    // An empty skill menu gets its disabled placeholder; other menus stay as they are.
    CDynamicItems::ItemList skills;
    dialog->GetMenuItems("dynamicjn", skills);
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0].text, "还没有技能");
    EXPECT_EQ(skills[0].command, "null");
    EXPECT_EQ(skills[0].value, "0");
    CDynamicItems::ItemList other;
    dialog->GetMenuItems("dynamicxx", other);
    EXPECT_TRUE(other.empty());
    // Without an own pet every item is enabled.
    EXPECT_TRUE(dialog->IsMenuItemEnabled(48000, "hideme"));
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(RunLoop(), 0);
}

}  // namespace
