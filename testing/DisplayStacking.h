// The order the X server shows the windows in, which can differ from Wine's window list: Wine
// restacks a window on the display only when it becomes the first of all windows. Read from
// `xwininfo -root -tree` (children top first); under a window manager a window's place is its
// frame's, the child of the root it lies in.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace felbix_test {

// The X window of a shown Wine window; 0 when it has none (not shown yet, or not a top-level one).
inline unsigned long XWindowOf(HWND window)
{
    return window ? reinterpret_cast<unsigned long>(GetPropA(window, "__wine_x11_whole_window")) : 0;
}

// For every window of the display, the place of the root's child that holds it (0 the top one).
class DisplayStacking {
public:
    DisplayStacking()
    {
        FILE* out = popen("xwininfo -root -tree 2>/dev/null", "r");
        if (!out)
            return;
        char line[1024];
        size_t rootChildIndent = 0;
        int place = -1;
        while (std::fgets(line, sizeof line, out)) {
            const std::string text(line);
            const size_t at = text.find("0x");
            if (at == std::string::npos || text.find_first_not_of(' ') != at)
                continue;
            const unsigned long id = std::strtoul(text.c_str() + at, nullptr, 16);
            // The first window listed is a child of the root; the root's other children stand as
            // far in.
            if (place < 0 || at == rootChildIndent) {
                rootChildIndent = at;
                ++place;
            }
            places_[id] = place;
        }
        pclose(out);
    }

    // Whether the display shows the first window above the second; false when either is not there.
    bool Above(HWND upper, HWND lower) const
    {
        const int a = PlaceOf(upper), b = PlaceOf(lower);
        return a >= 0 && b >= 0 && a < b;
    }
    // The place of the window's root child, -1 when the display has no such window.
    int PlaceOf(HWND window) const
    {
        const auto found = places_.find(XWindowOf(window));
        return found == places_.end() || found->first == 0 ? -1 : found->second;
    }

private:
    std::unordered_map<unsigned long, int> places_;
};

}  // namespace felbix_test
