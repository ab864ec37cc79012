// The timers of the game windows that end themselves after a time they compute (the wish pool
// closes as its clip ends). The program arms the windows' own timers; a test installs a clock of
// its own and hands a window its WM_TIMER when that clock says the time has come.
#pragma once

#include <windows.h>

class WindowTimers {
public:
    virtual ~WindowTimers() = default;
    // Arms (or re-arms) the window's timer of that id.
    virtual void Set(HWND window, UINT_PTR id, UINT elapseMs) = 0;
    virtual void Kill(HWND window, UINT_PTR id) = 0;
};

// Installs the timers (null: the windows' own timers again); the caller keeps them alive while
// installed.
void InstallWindowTimers(WindowTimers* timers);
// The installed timers, else the system's.
WindowTimers& GameWindowTimers();
