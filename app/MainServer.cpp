#include "app/MainServer.h"

#include "app/AppMessages.h"
#include "app/ChatDialogProgram.h"
#include "app/CmdHandleChannel.h"
#include "app/CmdHandleDialog.h"
#include "app/CmdHandleProtocol.h"
#include "app/CmdHandleUI.h"
#include "app/Neighbours.h"
#include "im/IMFace.h"
#include "app/DesktopFace.h"
#include "game/GameWindowsFace.h"
#include "net/GameClientFace.h"
#include "foundation/core/CmdObject.h"
#include "im/IMMsg.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/UIFace.h"

namespace {

MainServer* gInstance = nullptr;
// Every exit wait of the process, never reset: a second wait ends the program whatever the reply.
int gExitWaits = 0;

// Claims the first logout reply that no earlier receiver took.
class ExitWaitReceiver : public ProtocolDispatcher::ProtocolHandle {
public:
    bool OnProtocol(int replyId, int) override
    {
        if (seen || replyId != kRepLogout)
            return false;
        seen = true;
        return true;
    }
    bool seen = false;
};

template <typename Handler>
void DeleteHandler(Handler*& handler)
{
    delete handler;
    handler = nullptr;
}

}  // namespace

IMDialog* MainServer::WTLDialogCreator::Create(IMMsg* message)
{
    if (message == nullptr)
        return nullptr;
    if (message->GetKind() == IMMsg::kChat)
        return new CDialogChat(std::make_unique<ChatDialogProgram>(&ui_));
    if (message->GetKind() == IMMsg::kGameWindow)
        return Neighbours::GameWindows().CreateGameWindow(message);
    return nullptr;
}

MainServer::MainServer(FoundationServers& makers) : framework_(makers)
{
    gInstance = this;
}

MainServer::~MainServer()
{
    if (gInstance == this)
        gInstance = nullptr;
    // Without a Stop the dispatcher still holds the handlers: it lets them go before they are
    // deleted.
    framework_.Term();
    DeleteHandlers();
    Destroy();
    // A program that ended without a Stop (its loop quit from elsewhere) still ends them here.
    Neighbours::EndGameWindows();
}

MainServer* MainServer::Instance()
{
    return gInstance;
}

void MainServer::RegisterHandlers()
{
    // After the framework's own two handlers (script events, channel manager).
    CmdDispatcher* dispatcher = framework_.GetCmdDispatcher();
    dispatcher->AddHandler(protocolHandler_);
    dispatcher->AddHandler(uiHandler_);
    dispatcher->AddHandler(channelHandler_);
    dispatcher->AddHandler(dialogHandler_);
}

void MainServer::DeleteHandlers()
{
    DeleteHandler(uiHandler_);
    DeleteHandler(channelHandler_);
    DeleteHandler(dialogHandler_);
    DeleteHandler(protocolHandler_);
}

void MainServer::GiveDialogCreator()
{
    ServerBase* hub = framework_.GetIMServer();
    if (hub == nullptr || hub == creatorHub_)
        return;
    if (Neighbours::IM().AddDialogCreator(new WTLDialogCreator(uiServer_)))
        creatorHub_ = hub;
}

bool MainServer::Start(HWND mainWindow)
{
    mainWindow_ = mainWindow;
    if (!Create(mainWindow))
        return false;
    SetHtmlWindowParent(GetHwnd());
    // The profile name is "user" at every start; the account comes with SwitchUser.
    if (!framework_.InitWithArgs("user", mainWindow))
        return false;
    protocolHandler_ = new CmdHandleProtocol();
    uiHandler_ = new CmdHandleUI();
    channelHandler_ = new CmdHandleChannel();
    dialogHandler_ = new CmdHandleDialog();
    RegisterHandlers();
    GiveDialogCreator();
    framework_.GetCmdDispatcher()->PostCmd(new CmdObject("login", kCmdProtocol));
    SetTimer(kTickTimer, kTickMilliseconds);
    // The first tick runs as soon as the message loop does, not a whole period later: it opens
    // the login window waiting in the queue.
    PostMessage(WM_TIMER, kTickTimer, 0);
    stopped_ = false;
    canvas_.Load(GetHwnd(), framework_.GetResources());
    uiServer_.SetCanvasHelper(&canvas_);
    return true;
}

void MainServer::OnTimer(int id)
{
    if (id == kTickTimer && !stopped_)
        framework_.Tick();
}

void MainServer::Stop()
{
    if (mainWindow_ != nullptr)
        SendMessageA(mainWindow_, GetAppMessages().preClose, 0, 0);
    KillTimer(kTickTimer);
    stopped_ = true;
    SetHtmlWindowParent(nullptr);
    if (CmdDispatcher* dispatcher = framework_.GetCmdDispatcher())
        dispatcher->Clear();
    framework_.GetReplyDispatcher().Clear();
    DeleteHandlers();
    framework_.Term();
    creatorHub_ = nullptr;
    uiServer_.ClearCanvasHelper();
    Destroy();
    // Now, not in static teardown: an activity's countdown lives on while the pet is away.
    Neighbours::EndGameWindows();
    if (mainWindow_ != nullptr)
        PostMessageRetry(mainWindow_, WM_CLOSE, 0, 0);
}

int MainServer::ExitWaits()
{
    return gExitWaits;
}

bool MainServer::SwitchUser(const std::string& user)
{
    if (!framework_.SwitchUser(user))
        return false;
    RegisterHandlers();
    GiveDialogCreator();
    if (mainWindow_ != nullptr)
        SendMessageA(mainWindow_, GetAppMessages().switchUser, 0, 0);
    return true;
}

void MainServer::ExitRequest(UINT message, WPARAM wParam)
{
    if (message == WM_APP_EXITNOW) {
        PostMessageRetry(mainWindow_, WM_APP_EXITREQUEST, 1, 0);
        return;
    }
    if (wParam != 1) {
        if (Neighbours::UI().ShowHtmlBox("DlgYesNo.htm", "退出", "你确定要退出么？", mainWindow_) != IDOK)
            return;
    }
    if (!framework_.HasOwnAvatar()) {
        Stop();
        return;
    }
    // Log out of the game first. The wait blocks this thread: no tick runs and window messages
    // wait until it is over. Without the reply the program stays up, logged out, and the next
    // exit request ends it after its own wait.
    bool seen = false;
    {
        ExitWaitReceiver receiver;
        Neighbours::GameClient().Logout();
        for (int i = 0; i < kExitWaitPolls && !receiver.seen; ++i) {
            Neighbours::Desktop().SleepBlocking(kExitWaitMilliseconds);
            Neighbours::GameClient().Poll();
        }
        seen = receiver.seen;
    }
    ++gExitWaits;
    if (seen || gExitWaits >= 2)
        Stop();
}
