// The program's windows of the topmost band around a window that passes through that band. Wine
// restacks a window on the display only when it becomes the first of all windows, so a window of
// the band below is brought up on the display by moving it into the topmost band and back; on the
// display it then lies over the program's own topmost windows too (a modal box, a menu), which
// Wine still lists over it. Those are listed before the pass and put first again while the window
// is in the topmost band, so the display shows them over it as the window list has them.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

// The shown windows of this program in the topmost band, first to last in the window list,
// without those given.
std::vector<HWND> ShownTopmostWindows(std::initializer_list<HWND> without);
// Puts the windows first of all again, the last of the list first, so they end in the list's order
// over a window that went into the topmost band after they were listed, on the display too. The
// shown windows one of them owns must be in the list, before it.
void RaiseTopmostAgain(const std::vector<HWND>& windows);
