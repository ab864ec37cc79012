// Placing a window at a screen point so that it stays on the screen: it opens to the left of the
// point when it does not fit to the right, upwards when it does not fit below. The window becomes
// topmost.
#pragma once

#include <windows.h>

void PlaceNearPoint(HWND window, int x, int y);
void PlaceNearCursor(HWND window);
