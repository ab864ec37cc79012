/*
 * Computes window positions from plain rectangles, without any system call. Each function takes
 * the work area and the window size and writes its result through the caller's pointers.
 */
#include "foundation/sys/SysWorkArea.h"

#include <algorithm>

void ClampIntoArea(const SysRect& area, int* x, int* y, int w, int h)
{
    *x = std::min(std::max(*x, 0), area.Width() - w);
    *y = std::min(std::max(*y, 0), area.Height() - h);
}

void WrapIntoArea(const SysRect& area, int* x, int* y, int w, int h)
{
    // The comparisons are strict, so a wrapped window is not wrapped straight back. With an area
    // from 0 to 1000 and w 100, x 901 becomes -100, which is not below -100 and stays.
    if (*x < area.left - w)
        *x = area.right - w;
    else if (*x > area.right - w)
        *x = area.left - w;
    // The bottom keeps a 20-pixel margin.
    if (*y < area.top - h)
        *y = area.bottom - h - 20;
    else if (*y > area.bottom - h - 20)
        *y = area.top - h;
}

bool ChooseNearPosition(const SysRect& area, const SysRect& r, int w, int h, SysPoint* position)
{
    struct Candidate {
        int room;
        SysPoint at;
    };
    // The order is the preference. A reference top of 300 and h 200 leave room 100 above, giving y
    // 100.
    const Candidate candidates[] = {
        {r.top - h, {r.left + (r.Width() - w) / 2, r.top - h}},                    // above
        {area.Width() - w - r.right, {r.right, r.top + (r.Height() - h) / 2}},     // right
        {r.left - w, {r.left - w, r.top + (r.Height() - h) / 2}},                  // left
        {area.Height() - h - r.bottom, {r.left + (r.Width() - w) / 2, r.bottom}},  // below
    };
    const Candidate* exact = nullptr;
    for (const Candidate& c : candidates) {
        if (c.room >= 1) {
            *position = c.at;
            return true;
        }
        // A side with no pixel to spare is only remembered, since a later side may still have real
        // room.
        if (c.room == 0)
            exact = &c;
    }
    if (!exact)
        return false;
    *position = exact->at;
    return true;
}
