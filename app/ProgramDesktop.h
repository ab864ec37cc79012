// The shell's process, window and desktop calls as the program makes them: Win32 in the Wine
// build (ProgramDesktop.cpp). The native build has no desktop (ProgramDesktopPosix.cpp): no
// windows, no running shell, nothing to wait for; its tests install their own.
#pragma once

#include "app/DesktopFace.h"

class ProgramDesktop : public DesktopFace {
public:
    HWND MainWindow() override;
    CmdDispatcher* Dispatcher() override;
    bool FrameworkRunning() override;
    ScriptValInt* SystemValues() override;
    bool IsWindow(HWND window) override;
    void ShowWindow(HWND window, int show) override;
    void DestroyWindow(HWND window) override;
    bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND ActiveWindow() override;
    void CursorPos(int* x, int* y) override;
    std::string LoadString(int id) override;
    std::string TipText(const char* key) override;
    void RegisterShowHotkey(HWND window, bool enable) override;
    void SetAutoRun(bool enable) override;
    bool IsOwnProcessForeground() override;
    void SleepBlocking(DWORD milliseconds) override;
    void TrimWorkingSet() override;
    void ClearAllUserData() override;
    void SwitchToPlaceholderUser() override;
};
