// The shell's process and desktop calls, made for real.
#pragma once

#include "app/DesktopFace.h"

class ProgramDesktop : public DesktopFace {
public:
    void RegisterShowHotkey(HWND window, bool enable) override;
    void SetAutoRun(bool enable) override;
    bool IsOwnProcessForeground() override;
    void WaitHandlingMessages(DWORD milliseconds) override;
    void TrimWorkingSet() override;
    void ClearAllUserData() override;
    void SwitchToPlaceholderUser() override;
};
