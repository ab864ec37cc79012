// What the screen shows of a rectangle, read back and saved as a PNG for people to look at.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/native/devil.h"
#include "testing/TopDownDib.h"

namespace felbix_test {

// The screen's pixels of a rectangle, top row first, as the screen gives them (0x??RRGGBB).
inline std::vector<uint32_t> ReadScreen(const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib(screen, width, height, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels;
    if (bits != nullptr) {
        const auto* p = static_cast<const uint32_t*>(bits);
        pixels.assign(p, p + static_cast<size_t>(width) * height);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Pixels of a width x height picture (top row first, 0x00RRGGBB) as an opaque PNG.
inline bool SavePng(const std::vector<uint32_t>& pixels, int width, int height, const char* path)
{
    std::vector<uint32_t> rgba(pixels);
    for (uint32_t& v : rgba)
        v |= 0xFF000000u;
    ilInit();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    bool ok = ilTexImage(width, height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, rgba.data());
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_FILE_OVERWRITE);
    ok = ok && ilSave(IL_PNG, path);
    ilDeleteImages(1, &id);
    return ok;
}

// What the screen shows of a rectangle, saved as a PNG.
inline bool SaveScreen(const RECT& area, const char* path, std::vector<uint32_t>* pixels)
{
    *pixels = ReadScreen(area);
    return SavePng(*pixels, area.right - area.left, area.bottom - area.top, path);
}

}  // namespace felbix_test
