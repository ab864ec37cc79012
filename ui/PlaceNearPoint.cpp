/*
 * Flips a window to the other side of a point, on each axis separately, when the room there is too
 * small.
 */
#include "ui/PlaceNearPoint.h"

void PlaceNearPoint(HWND window, int x, int y)
{
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    // An exact fit flips too: width 200 at x 824 of 1024 opens at 624.
    const int left = width < screenWidth - x ? x : x - width;
    const int top = height >= screenHeight - y ? y - height : y;
    SetWindowPos(window, HWND_TOPMOST, left, top, width, height, 0);
}

void PlaceNearCursor(HWND window)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    PlaceNearPoint(window, cursor.x, cursor.y);
}
