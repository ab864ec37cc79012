// The top-level server object, a member of the main dialog: it starts and stops the framework,
// drives it from its hidden window's 100 ms timer, owns the four command handlers and carries out
// the exit request.
#pragma once

#include <windows.h>

#include <string>

#include "app/FrameworkServer.h"
#include "app/UICanvasHelper.h"
#include "foundation/sys/WndObject.h"
#include "im/IMServer.h"
#include "ui/WTLUIServer.h"

class CmdHandleChannel;
class CmdHandleDialog;
class CmdHandleProtocol;
class CmdHandleUI;

class MainServer : public WndObject {
public:
    // Makes the chat dialog or the game window that an IM message needs.
    class WTLDialogCreator : public IMServer::IMDialogCreator {
    public:
        // The chat dialogs draw in the UI server's colours.
        explicit WTLDialogCreator(WTLUIServer& ui) : ui_(ui) {}
        IMDialog* Create(IMMsg* message) override;

    private:
        WTLUIServer& ui_;
    };

    // The framework makes the foundation's servers with the makers.
    explicit MainServer(FoundationServers& makers = FoundationServers::Program());
    ~MainServer() override;

    // The live instance, or null.
    static MainServer* Instance();

    bool Start(HWND mainWindow);
    void Stop();
    bool SwitchUser(const std::string& user);
    // The main dialog's handler of the exit requests 0x1400 and 0x1401. With a pet, a confirmed
    // request first waits at most kExitWaitPolls polls for the logout reply; it ends the program when
    // the reply came or when this is the process's second exit wait.
    void ExitRequest(UINT message, WPARAM wParam);
    static constexpr int kExitWaitPolls = 100;
    static constexpr DWORD kExitWaitMilliseconds = 100;
    // How many exit waits the process has run.
    static int ExitWaits();

    HWND GetMainWindow() const { return mainWindow_; }
    bool IsStopped() const { return stopped_; }
    void OnTimer(int id) override;

    WTLUIServer& GetUIServer() { return uiServer_; }
    FrameworkServer& GetFramework() { return framework_; }
    UICanvasHelper& GetCanvas() { return canvas_; }

private:
    void RegisterHandlers();
    // Only once the dispatcher has let them go.
    void DeleteHandlers();
    // The IM hub gets one dialog creator, however often the user is switched.
    void GiveDialogCreator();

    // First: every other member may draw in its colours.
    WTLUIServer uiServer_;
    CmdHandleChannel* channelHandler_ = nullptr;
    CmdHandleUI* uiHandler_ = nullptr;
    CmdHandleProtocol* protocolHandler_ = nullptr;
    CmdHandleDialog* dialogHandler_ = nullptr;
    UICanvasHelper canvas_;
    HWND mainWindow_ = nullptr;
    bool stopped_ = true;
    ServerBase* creatorHub_ = nullptr;
    FrameworkServer framework_;
};
