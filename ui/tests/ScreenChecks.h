// What the screen shows of a window, against what the window itself draws: for tests of stacking,
// where a window another one covers still draws its own pixels right.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/ScreenShot.h"

namespace ui_test {

// What the window itself draws of a screen rectangle inside it, read from the window's own DC.
inline std::vector<uint32_t> WindowPixels(HWND window, const RECT& area)
{
    RECT rc{};
    GetWindowRect(window, &rc);
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, dc, area.left - rc.left, area.top - rc.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    pixels.assign(p, p + pixels.size());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

// The page window's own picture of its middle half, read from the window itself.
inline std::vector<uint32_t> OwnPixels(HWND page, RECT* middle)
{
    RECT rc{};
    GetWindowRect(page, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    *middle = RECT{rc.left + w / 4, rc.top + h / 4, rc.left + w / 4 + w / 2, rc.top + h / 4 + h / 2};
    return WindowPixels(page, *middle);
}

// Nearly every pixel the screen shows of the rectangle is the window's own (a blinking caret or a
// hover may differ).
inline bool ScreenShowsOwnPixels(HWND window, const RECT& area, const std::string& shot)
{
    const std::vector<uint32_t> own = WindowPixels(window, area);
    std::vector<uint32_t> screen;
    felbix_test::SaveScreen(area, shot.c_str(), &screen);
    if (own.empty() || own.size() != screen.size())
        return false;
    size_t same = 0;
    for (size_t i = 0; i < own.size(); ++i)
        same += (own[i] & 0xFFFFFFu) == (screen[i] & 0xFFFFFFu);
    return same * 100 >= own.size() * 95;
}

// The screen shows the page over the middle of its rectangle: nearly every pixel there is the
// page's own (a blinking caret or a hover may differ). The whole skinned window is saved.
inline bool ScreenShowsPage(HWND skin, HWND page, const std::string& shot)
{
    RECT middle{};
    const std::vector<uint32_t> own = OwnPixels(page, &middle);
    std::vector<uint32_t> screen;
    felbix_test::SaveScreen(middle, shot.c_str(), &screen);
    RECT whole{};
    GetWindowRect(skin, &whole);
    std::vector<uint32_t> ignored;
    felbix_test::SaveScreen(RECT{whole.left - 8, whole.top - 8, whole.right + 8, whole.bottom + 8}, shot.c_str(),
                            &ignored);
    if (own.empty() || own.size() != screen.size())
        return false;
    size_t same = 0;
    for (size_t i = 0; i < own.size(); ++i)
        same += (own[i] & 0xFFFFFFu) == (screen[i] & 0xFFFFFFu);
    return same * 100 >= own.size() * 95;
}

// The screen shows that colour over nearly all of the rectangle.
inline bool ScreenShowsColour(const RECT& area, uint32_t rgb, const std::string& shot)
{
    std::vector<uint32_t> screen;
    felbix_test::SaveScreen(area, shot.c_str(), &screen);
    size_t same = 0;
    for (uint32_t pixel : screen)
        same += (pixel & 0xFFFFFFu) == rgb;
    return !screen.empty() && same * 100 >= screen.size() * 95;
}

}  // namespace ui_test
