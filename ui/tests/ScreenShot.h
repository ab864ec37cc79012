// What the screen shows of a rectangle, read back and saved as a PNG for people to look at.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/native/devil.h"

namespace ui_test {

// What the screen shows of a rectangle, saved as a PNG.
inline bool SaveScreen(const RECT& area, const char* path, std::vector<uint32_t>* pixels)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    pixels->assign(p, p + static_cast<size_t>(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    std::vector<uint32_t> rgba(*pixels);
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

}  // namespace ui_test
