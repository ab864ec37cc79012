// The program's window stacking, in Wine's window list and on the display alike. The order it
// keeps, top first:
//   1. the program's shown windows of the topmost band (a modal box with its page, the menus, the
//      desktop pets, a bubble put on top), the one raised last first;
//   2. the windows of the other band (the HTML windows' skins, pages and titles, the bubbles), the
//      one raised last first;
//   and in both bands a window's shown owned windows over it (a page over its skin, a pet's
//   preview over its page).
//
// Two things Wine does shape how a window is raised here:
//   - It restacks a window on the display (itself, or through the window manager's raise) only
//     when the window becomes the first of all windows; every other move changes its list alone.
//     A window of the other band goes through the topmost band to come up on the display, and the
//     program's topmost windows that lay over it come up again after it, the lowest first, so the
//     display ends in the order above.
//   - It keeps the windows a window owns above it in the list: a window with shown owned windows
//     would never become first, so they have no owner while it moves. And an owned window right
//     over its owner that passes through the topmost band stays in it (Wine keeps it just over its
//     owner there): it is marked as a window of the other band, so the next raise does not take it
//     for a window of the topmost band and put it over a box, and no raise puts it back over the
//     windows raised after it.
#pragma once

#include <windows.h>

// Whether the window is in the topmost band as the program stacks it (a window that Wine keeps
// there after a pass is not).
bool IsTopmost(HWND window);

enum class StackBand {
    kOwn,      // the band the window is in
    kTopmost,  // the topmost band, which the window joins for good
};

// Brings the window to the top of the band, in the list and on the display, in the order above:
// a window of the other band stays under the program's shown topmost windows. A window not shown
// yet comes onto the display there when it is shown. The windows it owns come over it again, in
// their order. `below`, when given, is the window it must come over: the window goes under it
// first, so its raise changes the order (Wine restacks nothing for a window already first).
void RaiseInBand(HWND window, HWND below = nullptr, StackBand band = StackBand::kOwn);

// A speech bubble and its frame (`lower`, right under it) raised together in one pass: the frame
// first, then the bubble over it; under the program's shown topmost windows both go through the
// topmost band at once and those windows come back over them, so a box stays over the two on the
// display, also when a window manager restacks each move in its own time.
void RaisePairInBand(HWND upper, HWND lower, StackBand band = StackBand::kOwn);

// RaiseInBand in the window's own band for a shown window; nothing for one that is not shown.
void RaiseOnDisplay(HWND window, HWND below = nullptr);
