// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"

#include "app/MainServer.h"

#include "app/AppMessages.h"
#include "foundation/CmdObject.h"
#include "foundation/SystemServer.h"
#include "ui/CDlgHtml.h"

namespace {

MainServer* gInstance = nullptr;

// Exit waits so far; the second one stops the program whatever the reply.
int gExitWaits = 0;

// Claims the first logout reply (258) that no earlier receiver took.
class ExitWaitReceiver : public ProtocolDispatcher::ProtocolHandle {
public:
    bool OnProtocol(int replyId, int) override
    {
        if (seen || replyId != 258)
            return false;
        seen = true;
        return true;
    }
    bool seen = false;
};

}  // namespace

MainServer::MainServer()
{
    gInstance = this;
}

MainServer::~MainServer()
{
    if (gInstance == this)
        gInstance = nullptr;
    Destroy();
}

MainServer* MainServer::Instance()
{
    return gInstance;
}

bool MainServer::Start(HWND mainWindow)
{
    mainWindow_ = mainWindow;
    if (!Create(mainWindow))
        return false;
    // The profile name is "user" at every start; the account comes with SwitchUser.
    if (!framework_.InitWithArgs("user", mainWindow))
        return false;
    if (SystemServer* system = SystemServer::Instance())
        system->GetCmdDispatcher()->PostCmd(new CmdObject("login", kCmdProtocol));
    SetTimer(1, 100);
    stopped_ = false;
    return true;
}

void MainServer::OnTimer(int id)
{
    if (id == 1 && !stopped_)
        framework_.Tick();
}

void MainServer::Stop()
{
    if (mainWindow_ != nullptr)
        SendMessageA(mainWindow_, GetAppMessages().preClose, 0, 0);
    KillTimer(1);
    stopped_ = true;
    if (SystemServer* system = SystemServer::Instance())
        system->GetCmdDispatcher()->Clear();
    if (ProtocolDispatcher* replies = ProtocolDispatcher::Current())
        replies->Clear();
    framework_.Term();
    Destroy();
    if (mainWindow_ != nullptr)
        PostMessageRetry(mainWindow_, WM_CLOSE, 0, 0);
}

void MainServer::ExitRequest(UINT message, WPARAM wParam)
{
    if (message == WM_APP_EXITNOW) {
        PostMessageRetry(mainWindow_, WM_APP_EXITREQUEST, 1, 0);
        return;
    }
    if (wParam != 1) {
        CDlgHtml box("DlgYesNo.htm", "退出", "你确定要退出么？");
        if (box.DoModal(mainWindow_) != IDOK)
            return;
    }
    if (!framework_.HasOwnAvatar()) {
        Stop();
        return;
    }
    // Log out of the game first; the wait polls the client directly, no tick runs meanwhile.
    ExitWaitReceiver receiver;
    CBusinessInterface* client = CBusinessInterface::Instance();
    client->Logout();
    for (int i = 0; i < 100 && !receiver.seen; ++i) {
        Sleep(100);
        client->Poll();
    }
    ++gExitWaits;
    if (receiver.seen || gExitWaits >= 2)
        Stop();
}
