// Placement arithmetic for windows in the desktop work area; the Win32 wrappers in SysUtil read
// the work area and the window rectangles and apply the results.
#pragma once

struct SysRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct SysPoint {
    int x = 0;
    int y = 0;
};

// x into [0, area width - w], y into [0, area height - h].
void ClampIntoArea(const SysRect& area, int* x, int* y, int w, int h);

// A window that has left the area on one side comes back on the other.
void WrapIntoArea(const SysRect& area, int* x, int* y, int w, int h);

// Where a w-by-h window goes beside the reference rectangle: above, right, left or below, the
// first with room to spare, else the last that fits exactly. False when none fits.
bool ChooseNearPosition(const SysRect& area, const SysRect& reference, int w, int h, SysPoint* position);
