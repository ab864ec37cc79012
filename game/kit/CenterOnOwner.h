// Places a game window at the middle of its owner, or of the work area when the owner is out of
// sight (hidden, minimised, or the main dialog's empty rectangle off the work area), inside the
// work area: the one rule of the window templates' CenterWindow.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CWindow.h"

inline void CenterOnOwner(HWND window)
{
    ATL::CWindow(window).CenterWindow();
}
