// The top-level server object, a member of the main dialog: it starts and stops the framework,
// drives it from its hidden window's 100 ms timer and carries out the exit request.
#pragma once

#include <windows.h>

#include "app/FrameworkServer.h"
#include "foundation/WndObject.h"
#include "ui/WTLUIServer.h"

class MainServer : public WndObject {
public:
    MainServer();
    ~MainServer() override;

    // The live instance, or null.
    static MainServer* Instance();

    bool Start(HWND mainWindow);
    void Stop();
    // The main dialog's handler of the exit requests 0x1400 and 0x1401.
    void ExitRequest(UINT message, WPARAM wParam);

    HWND GetMainWindow() const { return mainWindow_; }
    bool IsStopped() const { return stopped_; }
    void OnTimer(int id) override;

    WTLUIServer& GetUIServer() { return uiServer_; }
    FrameworkServer& GetFramework() { return framework_; }

private:
    WTLUIServer uiServer_;
    HWND mainWindow_ = nullptr;
    bool stopped_ = true;
    FrameworkServer framework_;
};
