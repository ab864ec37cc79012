// The process and desktop calls of the shell itself (the hot key, the autorun value, the
// foreground, waiting with messages handled, the working set, deleting user data, the placeholder
// user). ProgramDesktop makes them for real; tests fake them so that nothing touches the machine.
#pragma once

#include "foundation/core/WindowTypes.h"

class DesktopFace {
public:
    virtual ~DesktopFace() = default;

    virtual void RegisterShowHotkey(HWND window, bool enable) = 0;
    // Registers the launcher to start with Windows (the first run's registry write).
    virtual void SetAutoRun(bool enable) = 0;
    virtual bool IsOwnProcessForeground() = 0;
    // Waits while window messages keep being handled (the exit request's logout wait).
    virtual void WaitHandlingMessages(DWORD milliseconds) = 0;
    // Returns the process's resident pages to the system.
    virtual void TrimWorkingSet() = 0;
    // Deletes all saved accounts and their folders.
    virtual void ClearAllUserData() = 0;
    // Logs the user out and in again as the placeholder user "user", forgetting the last name.
    virtual void SwitchToPlaceholderUser() = 0;
};
