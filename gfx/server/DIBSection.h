// A 32-bit DIB section with alpha, its colours premultiplied: loaded from an image of the data
// archives and alpha-blended, in colour or in grey, onto a device context.
#pragma once

#include <windows.h>

#include <cstdint>

class DIBSection {
public:
    DIBSection() = default;
    ~DIBSection();
    DIBSection(const DIBSection&) = delete;
    DIBSection& operator=(const DIBSection&) = delete;

    // Replaces the section by a bottom-up one of w × h pixels (32-bit only) compatible with the
    // window's device context; its pixels are undefined until the caller fills them.
    bool Create(HWND window, int width, int height, int bytesPerPixel);
    // Loads the image resource of that name (any archive of the data folder); on failure the
    // section stays empty.
    bool LoadImage(HWND window, const char* path);
    // Blends the source rectangle onto the destination with per-pixel alpha and constant alpha
    // 255, in grey tones when asked; nothing for an empty section.
    void AlphaBlendRect(HDC dc, const RECT* destination, const RECT* source, bool grey) const;
    void Free();

    bool IsEmpty() const { return bitmap_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t* Pixels() const { return bits_; }

private:
    HBITMAP bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
