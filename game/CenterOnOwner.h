// Places a game window at the middle of its owner, or of the work area when the owner is out of
// sight (hidden, minimised, or the main dialog's empty rectangle off the work area).
#pragma once

#include <windows.h>

inline void CenterOnOwner(HWND window)
{
    RECT rc{}, work{}, ownerRect{}, overlap{};
    GetWindowRect(window, &rc);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner)
        GetWindowRect(owner, &ownerRect);
    const bool onOwner = owner && IsWindowVisible(owner) && !IsIconic(owner) &&
                         IntersectRect(&overlap, &ownerRect, &work) && ownerRect.right - ownerRect.left > 1 &&
                         ownerRect.bottom - ownerRect.top > 1;
    const RECT& area = onOwner ? ownerRect : work;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
