// The whole display as the X server shows it, for tests of what reaches the display: reading the
// screen back through GDI leaves the layered windows out. The order of the windows on the display
// is testing/DisplayStacking.h's.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

}  // namespace felbix_test
