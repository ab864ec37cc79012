// A window that a command handler keeps and reopens: callers Close the old window before they
// make the new one, then Replace.
#pragma once

#include "foundation/core/WindowTypes.h"

class KeptWindow {
public:
    // Destroys the old window if alive, remembers the new one and shows it (unless null).
    void Replace(HWND fresh, int show);
    // Destroys the window if alive and forgets it.
    void Close();
    HWND Get() const { return window_; }
    bool IsOpen() const;

private:
    HWND window_ = nullptr;
};
