// One picture frame as a 32-bit top-down DIB section (blue, green, red, alpha), drawn unscaled
// or stretched, optionally with one colour left transparent. A DIB that could not be made holds
// no pixels: it draws nothing and answers false.
#pragma once

#include <windows.h>

#include <cstdint>

#include "vantro/paint/HtmlPtrArray.h"

class HtmlDib {
public:
    // An empty w x h picture for dc.
    HtmlDib(HDC dc, int w, int h);
    // A copy of dc's pixels at (x, y), w x h.
    HtmlDib(HDC dc, int x, int y, int w, int h);
    // A copy of a bitmap, which stays the caller's.
    explicit HtmlDib(HBITMAP source);
    ~HtmlDib();
    HtmlDib(const HtmlDib&) = delete;
    HtmlDib& operator=(const HtmlDib&) = delete;

    bool Draw(HDC dc, int x, int y);
    // False when x1 = x2 or y1 = y2.
    bool Stretch(HDC dc, int x1, int y1, int x2, int y2);
    // Pixels of that colour become transparent (alpha 0), all others opaque.
    void SetKeyColor(COLORREF key);
    // Every pixel := argb, given as a COLORREF with an alpha byte on top.
    void Fill(uint32_t argb);
    // Marks the pixels as premultiplied with alpha of their own, drawn blended (unless keyed).
    void SetHasAlpha(bool alpha) { hasAlpha_ = alpha && bits_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return bits_ == nullptr; }
    // Row i (top row 0); null outside the picture.
    uint32_t* Row(int i) const { return i >= 0 && i < height_ ? static_cast<uint32_t*>(rows_.At(i)) : nullptr; }

private:
    void Create(HDC dc, int w, int h);
    bool DrawKeyed(HDC target, int x, int y, COLORREF key);
    bool Blend(HDC target, int x, int y, int w, int h);

    HBITMAP hbitmap_ = nullptr;
    void* bits_ = nullptr;
    BITMAPINFO info_ = {};
    HtmlPtrArray rows_;
    int width_ = 0;
    int height_ = 0;
    COLORREF keyColor_ = 0;
    bool hasKey_ = false;
    bool hasAlpha_ = false;
};
