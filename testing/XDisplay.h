// What the X server shows, for tests of what reaches the display: a screenshot of the whole display
// taken through the X server (reading the screen back through GDI leaves the layered windows out),
// the X window Wine made for a window, and the stacking of the root's children. Wine's window list
// and the display can disagree: Wine restacks a window on the display only when it becomes the
// first of all windows.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/native/devil.h"

namespace felbix_test {

// The whole display, read back from a PNG; empty when it could not be taken.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

    bool Empty() const { return pixels.empty(); }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x] & 0xFFFFFFu; }
    // The rectangle cut to the display.
    RECT Clip(const RECT& r) const
    {
        RECT c{r.left > 0 ? r.left : 0, r.top > 0 ? r.top : 0, r.right < width ? r.right : width,
               r.bottom < height ? r.bottom : height};
        if (c.right < c.left)
            c.right = c.left;
        if (c.bottom < c.top)
            c.bottom = c.top;
        return c;
    }
};

// Saves the whole display as the PNG at that path (a folder the test made) and reads it back.
inline bool TakeShot(const std::string& path, Shot& shot)
{
    shot = Shot{};
    const std::string command = "import -window root '" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    ilInit();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    bool ok = ilLoadImage(path.c_str()) != IL_FALSE;
    if (ok) {
        shot.width = ilGetInteger(IL_IMAGE_WIDTH);
        shot.height = ilGetInteger(IL_IMAGE_HEIGHT);
        shot.pixels.resize(size_t(shot.width) * shot.height);
        ok = ilCopyPixels(0, 0, 0, shot.width, shot.height, 1, IL_BGRA, IL_UNSIGNED_BYTE, shot.pixels.data()) != 0;
        if (!ok)
            shot = Shot{};
    }
    ilDeleteImages(1, &id);
    return ok;
}

// The X window Wine keeps for a top-level window; 0 for none.
inline unsigned long XWindowOf(HWND window)
{
    return window ? static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(GetPropA(window, "__wine_x11_whole_window")))
                  : 0;
}

// The stacking of the display: for every X window, the place of the root's child it lies in (a
// window manager's frame holds the program's window), 0 for the topmost.
class XStacking {
public:
    // Read from xwininfo, which lists the root's children from the top down; empty when it could
    // not be read.
    static XStacking Read()
    {
        XStacking stacking;
        FILE* out = popen("xwininfo -root -tree 2>/dev/null", "r");
        if (!out)
            return stacking;
        // The root's children are the least indented window lines; their own children come below
        // each, further indented.
        std::vector<std::pair<size_t, unsigned long>> lines;
        size_t least = std::string::npos;
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, out)) {
            const std::string line(buffer);
            const size_t at = line.find_first_not_of(' ');
            if (at == std::string::npos || line.compare(at, 2, "0x") != 0)
                continue;
            lines.emplace_back(at, std::strtoul(line.c_str() + at, nullptr, 16));
            least = at < least ? at : least;
        }
        pclose(out);
        int place = -1;
        for (const auto& line : lines) {
            place += line.first == least;
            stacking.places_[line.second] = place;
        }
        return stacking;
    }

    bool Empty() const { return places_.empty(); }
    // The place of the window's X window; -1 when it has none on the display.
    int PlaceOf(HWND window) const
    {
        const auto found = places_.find(XWindowOf(window));
        return found == places_.end() ? -1 : found->second;
    }
    // Whether the display shows a above b: both are there, a in a root's child nearer the top.
    bool Above(HWND a, HWND b) const
    {
        const int pa = PlaceOf(a), pb = PlaceOf(b);
        return pa >= 0 && pb >= 0 && pa < pb;
    }

private:
    std::map<unsigned long, int> places_;
};

}  // namespace felbix_test
