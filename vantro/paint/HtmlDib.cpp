/*
 * Wraps a 32-bit DIB section whose pixels are read and written directly through row pointers while
 * GDI draws on the same memory. The constructors go through Create, which either sets up bitmap,
 * rows and size together or leaves the object empty. Draw and Stretch then take one of three
 * paths: a keyed picture is merged by hand over a copy of the target, one with alpha is blended,
 * and the rest are copied opaquely. Pixels that GDI has written need a GdiFlush before they are
 * read directly.
 */
#include "vantro/paint/HtmlDib.h"

#include <climits>

namespace {

// Keeps a bitmap selected into a memory DC made for dc for the object's life.
class MemoryDC {
public:
    MemoryDC(HDC dc, HBITMAP bitmap) : dc_(CreateCompatibleDC(dc))
    {
        if (dc_ && bitmap)
            previous_ = SelectObject(dc_, bitmap);
    }
    ~MemoryDC()
    {
        if (!dc_)
            return;
        // The bitmap has to leave the DC first: GDI does not delete a bitmap that is still
        // selected.
        if (previous_)
            SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    // Null when the DC could not be made or the bitmap not selected.
    HDC Get() const { return previous_ ? dc_ : nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// COLORREF keeps red in the low byte, a DIB pixel keeps blue there: 0x0000FF (red) becomes
// 0xFF0000. The top byte is 0, so callers mask off a pixel's alpha before comparing.
uint32_t KeyAsPixel(COLORREF key)
{
    return (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
}

}  // namespace

HtmlDib::HtmlDib(HDC dc, int w, int h)
{
    Create(dc, w, h);
}

HtmlDib::HtmlDib(HDC dc, int x, int y, int w, int h)
{
    Create(dc, w, h);
    if (!bits_)
        return;
    MemoryDC memory(dc, hbitmap_);
    if (memory.Get())
        BitBlt(memory.Get(), 0, 0, w, h, dc, x, y, SRCCOPY);
    // DrawKeyed reads these pixels straight after construction; this flush also completes the
    // resampling that Stretch has just drawn.
    GdiFlush();
}

HtmlDib::HtmlDib(HBITMAP source)
{
    BITMAP bm;
    if (!source || GetObjectA(source, sizeof(bm), &bm) == 0)
        return;
    int w = bm.bmWidth;
    int h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    HDC screen = GetDC(nullptr);
    Create(screen, w, h);
    if (bits_) {
        MemoryDC from(screen, source);
        MemoryDC to(screen, hbitmap_);
        if (from.Get() && to.Get())
            BitBlt(to.Get(), 0, 0, w, h, from.Get(), 0, 0, SRCCOPY);
        GdiFlush();
    }
    ReleaseDC(nullptr, screen);
}

HtmlDib::~HtmlDib()
{
    if (hbitmap_)
        DeleteObject(hbitmap_);
}

// Runs once per object, from a constructor, since it does not release an earlier bitmap.
void HtmlDib::Create(HDC dc, int w, int h)
{
    keyColor_ = 0;
    hasKey_ = hasAlpha_ = false;
    // Keeps w * h * 4 within an int: for h = 1000 the widest accepted picture is 536870 pixels.
    // The division also avoids overflowing in the test itself.
    if (w <= 0 || h <= 0 || w > INT_MAX / 4 / h)
        return;
    BITMAPINFOHEADER& header = info_.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = w;
    header.biHeight = -h;  // top-down
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(w) * h * 4;
    void* bits = nullptr;
    hbitmap_ = CreateDIBSection(dc, &info_, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!hbitmap_ || !bits || !rows_.SetCount(static_cast<size_t>(h))) {
        if (hbitmap_)
            DeleteObject(hbitmap_);
        hbitmap_ = nullptr;
        rows_.SetCount(0);
        return;
    }
    bits_ = bits;
    width_ = w;
    height_ = h;
    for (int i = 0; i < h; ++i)
        rows_.Set(static_cast<size_t>(i), static_cast<uint32_t*>(bits_) + static_cast<size_t>(i) * w);
}

bool HtmlDib::Draw(HDC dc, int x, int y)
{
    if (!bits_)
        return false;
    // The key is tested before alpha because SetKeyColor sets both flags.
    if (hasKey_)
        return DrawKeyed(dc, x, y, keyColor_);
    if (hasAlpha_)
        return Blend(dc, x, y, width_, height_);
    return SetDIBitsToDevice(dc, x, y, width_, height_, 0, 0, 0, height_, bits_, &info_, DIB_RGB_COLORS) != 0;
}

bool HtmlDib::Stretch(HDC dc, int x1, int y1, int x2, int y2)
{
    if (!bits_ || x1 == x2 || y1 == y2)
        return false;
    SetStretchBltMode(dc, HALFTONE);
    int w = x2 - x1;
    int h = y2 - y1;
    if (hasKey_) {
        if (w == width_ && h == height_)
            return DrawKeyed(dc, x1, y1, keyColor_);
        // Resample first, then key: only pixels that still equal the key stay transparent.
        HtmlDib resampled(dc, w, h);
        if (resampled.IsEmpty())
            return false;
        {
            MemoryDC memory(dc, resampled.hbitmap_);
            if (!memory.Get())
                return false;
            GdiFlush();
            // The mode set on dc does not carry over to this new memory DC.
            SetStretchBltMode(memory.Get(), HALFTONE);
            int lines =
                StretchDIBits(memory.Get(), 0, 0, w, h, 0, 0, width_, height_, bits_, &info_, DIB_RGB_COLORS, SRCCOPY);
            if (lines == 0 || lines == static_cast<int>(GDI_ERROR))
                return false;
        }
        // The key is passed along because the resampled copy has none of its own; its size is
        // already w x h.
        return resampled.DrawKeyed(dc, x1, y1, keyColor_);
    }
    if (hasAlpha_)
        return Blend(dc, x1, y1, w, h);
    int lines = StretchDIBits(dc, x1, y1, w, h, 0, 0, width_, height_, bits_, &info_, DIB_RGB_COLORS, SRCCOPY);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}

// Copies the target's pixels, overwrites those where the picture differs from the key, and puts
// the result back, so key pixels show what was there before.
bool HtmlDib::DrawKeyed(HDC target, int x, int y, COLORREF key)
{
    HtmlDib under(target, x, y, width_, height_);
    if (under.IsEmpty())
        return false;
    const uint32_t keyPixel = KeyAsPixel(key);
    for (int i = 0; i < height_; ++i) {
        const uint32_t* from = Row(i);
        uint32_t* to = under.Row(i);
        for (int j = 0; j < width_; ++j) {
            if ((from[j] & 0xFFFFFF) != keyPixel)
                to[j] = (to[j] & 0xFF000000) | (from[j] & 0xFFFFFF);
        }
    }
    return SetDIBitsToDevice(target, x, y, width_, height_, 0, 0, 0, height_, under.bits_, &under.info_,
                             DIB_RGB_COLORS) != 0;
}

bool HtmlDib::Blend(HDC target, int x, int y, int w, int h)
{
    MemoryDC memory(target, hbitmap_);
    if (!memory.Get())
        return false;
    // A constant alpha of 255 leaves the blending to each pixel's own alpha.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(target, x, y, w, h, memory.Get(), 0, 0, width_, height_, blend) != FALSE;
}

void HtmlDib::SetKeyColor(COLORREF key)
{
    if (!bits_)
        return;
    keyColor_ = key;
    hasKey_ = true;
    hasAlpha_ = true;
    const uint32_t keyPixel = KeyAsPixel(key);
    for (int i = 0; i < height_; ++i) {
        uint32_t* row = Row(i);
        for (int j = 0; j < width_; ++j)
            row[j] = (row[j] & 0xFFFFFF) | ((row[j] & 0xFFFFFF) == keyPixel ? 0 : 0xFF000000u);
    }
}

void HtmlDib::Fill(uint32_t argb)
{
    if (!bits_)
        return;
    // Swaps red and blue, keeping alpha and green: 0xFF112233 is stored as 0xFF332211.
    const uint32_t pixel = (argb & 0xFF000000u) | ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
    for (int i = 0; i < height_; ++i) {
        uint32_t* row = Row(i);
        for (int j = 0; j < width_; ++j)
            row[j] = pixel;
    }
}
