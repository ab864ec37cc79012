// A memory DC over a 32-bit top-down DIB whose pixels the test reads directly.
#pragma once

#include <windows.h>

#include <cstdint>

#include "testing/TopDownDib.h"

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0xFFFFFF) : width_(width), height_(height)
    {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = felbix_test::CreateTopDownDib(dc_, width, height, reinterpret_cast<void**>(&bits_));
        previous_ = SelectObject(dc_, bitmap_);
        Fill(fill);
    }
    ~Canvas()
    {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    bool ok() const { return bits_ != nullptr; }
    // 0xRRGGBB of a pixel, alpha left out.
    uint32_t At(int x, int y) const
    {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }
    void Fill(uint32_t rgb)
    {
        GdiFlush();
        for (int i = 0; i < width_ * height_; ++i)
            bits_[i] = rgb;
    }
    void Set(int x, int y, uint32_t rgb)
    {
        GdiFlush();
        bits_[y * width_ + x] = rgb;
    }
    // Every pixel of both canvases of the same size equal.
    bool SameAs(const Canvas& other) const
    {
        GdiFlush();
        for (int i = 0; i < width_ * height_; ++i) {
            if ((bits_[i] & 0xFFFFFF) != (other.bits_[i] & 0xFFFFFF))
                return false;
        }
        return true;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// A COLORREF (0x00BBGGRR) as a canvas pixel (0xRRGGBB).
inline uint32_t Rgb(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
