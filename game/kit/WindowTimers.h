// The timers of the game windows that end themselves after a time they compute (the wish pool
// closes as its clip ends). The program arms the windows' own timers; a test hands the window a
// clock of its own and hands it its WM_TIMER when that clock says the time has come.
#pragma once

#include <windows.h>

class WindowTimers {
public:
    virtual ~WindowTimers() = default;
    // Arms (or re-arms) the window's timer of that id.
    virtual void Set(HWND window, UINT_PTR id, UINT elapseMs) = 0;
    virtual void Kill(HWND window, UINT_PTR id) = 0;
};

// The windows' own timers (SetTimer, KillTimer).
WindowTimers& SystemWindowTimers();
