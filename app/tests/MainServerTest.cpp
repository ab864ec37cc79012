// The main server with recording fakes: its start, the stop order, switching the user and the
// exit request with and without the logout reply.
#include <windows.h>

#include <memory>

#include "app/AppMessages.h"
#include "app/MainServer.h"
#include "app/Neighbours.h"
#include "app/tests/ShellFakes.h"
#include "foundation/core/CmdDispatcher.h"
#include "game/GameWindowsFace.h"
#include "im/IMMsg.h"
#include "im/chat/CDialogChat.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"
#include "ui/WTLUIServer.h"

namespace {

// The main dialog as the server sees it: a window that writes the messages it gets into the log.
ShellLog* gLog = nullptr;

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const AppMessages& app = GetAppMessages();
    if (gLog != nullptr) {
        if (message == app.preClose)
            gLog->Record("PRECLOSE");
        else if (message == app.switchUser)
            gLog->Record("SWITCHUSER");
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeMainWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = MainWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MainServerTestWindow";
        RegisterClassA(&wc);
        registered = true;
    }
    return CreateWindowA("MainServerTestWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Whether a WM_CLOSE for the window waits in the queue (taken out).
bool TakeClose(HWND window)
{
    MSG msg;
    return PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
}

int gTimerCalls = 0;
void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ++gTimerCalls;
}

class MainServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog = &fakes.log;
        window = MakeMainWindow();
        ASSERT_NE(window, nullptr);
        server = std::make_unique<MainServer>(fakes.servers);
        ASSERT_TRUE(server->Start(window));
    }

    void TearDown() override
    {
        server.reset();
        DestroyWindow(window);
        gLog = nullptr;
    }

    ShellFakes fakes;
    HWND window = nullptr;
    std::unique_ptr<MainServer> server;
};

TEST_F(MainServerTest, StartRegistersTheHandlersPostsLoginAndTicks)
{
    FrameworkServer& framework = server->GetFramework();
    // The script events and the channel manager, then protocol, UI, channel and dialog.
    EXPECT_EQ(framework.GetCmdDispatcher()->HandlerCount(), 6u);
    EXPECT_EQ(framework.GetCmdDispatcher()->QueueSize(), 1u);
    ASSERT_NE(framework.GetIMServer(), nullptr);
    EXPECT_EQ(static_cast<IMServer*>(framework.GetIMServer())->DialogCreatorCount(), 1u);
    EXPECT_FALSE(server->IsStopped());

    fakes.log.lines.clear();
    server->OnTimer(2);
    EXPECT_TRUE(fakes.log.lines.empty());
    server->OnTimer(1);
    EXPECT_EQ(fakes.log.Count("NewsTick"), 1u);
    EXPECT_EQ(framework.GetCmdDispatcher()->QueueSize(), 0u) << "the login command went on the first tick";
}

TEST_F(MainServerTest, SwitchingTheUserAddsOneDialogCreatorOnly)
{
    fakes.log.lines.clear();
    EXPECT_TRUE(server->SwitchUser("alice"));
    EXPECT_TRUE(server->SwitchUser("bob"));
    EXPECT_EQ(static_cast<IMServer*>(server->GetFramework().GetIMServer())->DialogCreatorCount(), 1u);
    EXPECT_EQ(server->GetFramework().GetCmdDispatcher()->HandlerCount(), 6u);
    EXPECT_EQ(fakes.log.Count("SWITCHUSER"), 2u);

    // The creator makes nothing for kinds it does not know.
    IMMsg message(1, u"hi", 7, 1);
    EXPECT_EQ(static_cast<IMServer*>(server->GetFramework().GetIMServer())->MakeDialog(&message), nullptr);
}

TEST(MainServerUnstarted, SwitchUserBeforeTheStartSendsNothing)
{
    ShellFakes fakes;
    gLog = &fakes.log;
    HWND window = MakeMainWindow();
    {
        MainServer server(fakes.servers);
        EXPECT_FALSE(server.SwitchUser("alice"));
        server.OnTimer(1);
    }
    EXPECT_EQ(fakes.log.Count("SWITCHUSER"), 0u);
    EXPECT_EQ(fakes.log.Count("NewsTick"), 0u);
    DestroyWindow(window);
    gLog = nullptr;
}

TEST_F(MainServerTest, StopTellsTheDialogFirstAndClosesItLast)
{
    fakes.log.lines.clear();
    server->Stop();
    ASSERT_FALSE(fakes.log.lines.empty());
    EXPECT_EQ(fakes.log.lines.front(), "PRECLOSE");
    EXPECT_EQ(fakes.log.lines.back(), "ClearWorld");
    EXPECT_EQ(fakes.log.Count("IMServer.Shutdown"), 1u);
    EXPECT_TRUE(server->IsStopped());
    EXPECT_EQ(server->GetHwnd(), nullptr);
    EXPECT_EQ(server->GetFramework().GetReplyDispatcher().HandleCount(), 0u);
    EXPECT_TRUE(TakeClose(window));
    fakes.log.lines.clear();
    server->OnTimer(1);
    EXPECT_TRUE(fakes.log.lines.empty());
}

// Stop ends the program's own game windows, whatever face a test installed: a window they keep is
// gone with them then, not left to static teardown after the process has left the system.
TEST_F(MainServerTest, StopEndsTheProgramsOwnGameWindows)
{
    Neighbours::Install(static_cast<GameWindowsFace*>(nullptr));
    const HWND search = Neighbours::GameWindows().CreateKeptWindow("CHtmlSearch", "", nullptr);
    Neighbours::Install(static_cast<GameWindowsFace*>(&fakes.windows));
    ASSERT_TRUE(IsWindow(search));
    server->Stop();
    EXPECT_FALSE(IsWindow(search));
}

TEST_F(MainServerTest, ExitWithoutAPetStopsAtOnceWithoutLogout)
{
    fakes.ui.boxAnswer = IDOK;
    server->ExitRequest(WM_APP_EXITREQUEST, 0);
    EXPECT_EQ(fakes.ui.boxesShown, 1);
    EXPECT_EQ(fakes.ui.boxPage, "DlgYesNo.htm");
    EXPECT_EQ(fakes.ui.boxTitle, "退出");
    EXPECT_EQ(fakes.ui.boxText, "你确定要退出么？");
    EXPECT_EQ(fakes.log.Count("Logout"), 0u);
    EXPECT_TRUE(server->IsStopped());
}

TEST_F(MainServerTest, CancelledExitAndExitNow)
{
    fakes.ui.boxAnswer = IDCANCEL;
    server->ExitRequest(WM_APP_EXITREQUEST, 0);
    EXPECT_FALSE(server->IsStopped());

    // 0x1401 comes back as 0x1400 with wParam 1, which needs no confirmation.
    server->ExitRequest(WM_APP_EXITNOW, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, WM_APP_EXITREQUEST, WM_APP_EXITREQUEST, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    server->ExitRequest(msg.message, msg.wParam);
    EXPECT_EQ(fakes.ui.boxesShown, 1);
    EXPECT_TRUE(server->IsStopped());
}

TEST_F(MainServerTest, LogoutReplyInsideTheWaitStopsAndWindowMessagesWaitForItsEnd)
{
    fakes.world.ownAvatar = true;
    fakes.desktop.realWait = true;
    fakes.client.pollsUntilLogoutReply = 3;
    fakes.log.lines.clear();
    gTimerCalls = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, CountTimer);
    const int waitsBefore = MainServer::ExitWaits();
    server->ExitRequest(WM_APP_EXITREQUEST, 1);
    // The wait blocked the thread: the timer's messages were only queued, no framework tick ran.
    EXPECT_EQ(gTimerCalls, 0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(fakes.log.Count("Logout"), 1u);
    EXPECT_EQ(fakes.log.Count("PollGameServer"), 3u);
    EXPECT_EQ(fakes.desktop.waits, 3);
    EXPECT_EQ(fakes.log.Count("NewsTick"), 0u);
    EXPECT_EQ(MainServer::ExitWaits(), waitsBefore + 1);
    EXPECT_TRUE(server->IsStopped());
}

// Without the logout reply the first wait of the process runs its hundred polls and leaves the
// program up, logged out; the next request waits again and ends it whatever the reply.
TEST_F(MainServerTest, WithoutTheLogoutReplyOnlyTheSecondExitWaitEndsTheProgram)
{
    fakes.world.ownAvatar = true;
    fakes.log.lines.clear();
    const bool firstOfTheProcess = MainServer::ExitWaits() == 0;
    server->ExitRequest(WM_APP_EXITREQUEST, 1);
    EXPECT_EQ(fakes.log.Count("Logout"), 1u);
    EXPECT_EQ(fakes.desktop.waits, 100);
    EXPECT_EQ(fakes.log.Count("PollGameServer"), 100u);
    EXPECT_EQ(server->IsStopped(), !firstOfTheProcess);
    if (firstOfTheProcess) {
        EXPECT_FALSE(TakeClose(window));
        server->ExitRequest(WM_APP_EXITREQUEST, 1);
        EXPECT_EQ(fakes.log.Count("Logout"), 2u);
        EXPECT_EQ(fakes.desktop.waits, 200);
        EXPECT_TRUE(server->IsStopped());
    }
    EXPECT_TRUE(TakeClose(window));
    EXPECT_EQ(fakes.log.Count("PRECLOSE"), 1u);
}

TEST_F(MainServerTest, AReplyClaimedByAnEarlierReceiverIsNotTheWaits)
{
    struct Earlier : ProtocolDispatcher::ProtocolHandle {
        bool OnProtocol(int replyId, int) override { return replyId == kRepLogout; }
    } earlier;
    fakes.world.ownAvatar = true;
    fakes.client.pollsUntilLogoutReply = 1;
    const bool firstOfTheProcess = MainServer::ExitWaits() == 0;
    server->ExitRequest(WM_APP_EXITREQUEST, 1);
    // The wait never saw its reply: it ran to its bound.
    EXPECT_EQ(fakes.desktop.waits, MainServer::kExitWaitPolls);
    EXPECT_EQ(server->IsStopped(), !firstOfTheProcess);
}

TEST(MainServerDialogCreator, MakesTheChatDialogForChatLinesOnly)
{
    TempFolder folder;
    WTLUIServer colours(folder.Path() + "absent.ini");
    MainServer::WTLDialogCreator creator(colours);
    IMMsg chat(5, u"hi", IMMsg::kChat, 1);
    std::unique_ptr<IMDialog> dialog(creator.Create(&chat));
    EXPECT_NE(dynamic_cast<CDialogChat*>(dialog.get()), nullptr);
    IMMsg notice(5, u"hi", IMMsg::kFightNotice, 1);
    EXPECT_EQ(creator.Create(&notice), nullptr);
    EXPECT_EQ(creator.Create(nullptr), nullptr);
}

}  // namespace
