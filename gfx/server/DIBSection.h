// A 24- or 32-bit DIB section: the picture behind a pet window, an icon strip or a snapshot. Its
// 32-bit pixels are blue-green-red-alpha with the colour premultiplied by alpha, as alpha
// blending and layered windows take them. The bitmap is selected into the section's memory
// context only for the duration of each drawing call.
#pragma once

#include <windows.h>

#include <cstdint>

class ResourceMgr;

class DIBSection {
public:
    DIBSection() = default;
    virtual ~DIBSection();
    DIBSection(const DIBSection&) = delete;
    DIBSection& operator=(const DIBSection&) = delete;

    // Replaces the section by a bottom-up one of w × h pixels of 3 or 4 bytes, compatible with the
    // window's device context; its pixels are undefined until the caller fills them.
    bool Create(HWND window, int width, int height, int bytesPerPixel);
    // The same, then the pixels copied from a tightly packed buffer of w × h × bytesPerPixel
    // bytes, rows in memory order. Nothing happens for null pixels. With topDown the rows are the
    // picture's top row first; with swapRedBlue red and blue trade places (pictures decoded as
    // red-green-blue).
    bool CreateFromPixels(HWND window, const void* pixels, int width, int height, int bytesPerPixel,
                          bool topDown = false, bool swapRedBlue = false);
    // Loads the picture resource of that name from the data manager's resources (any archive of
    // the data folder), premultiplied and top-down; on failure (or without resources) the section
    // stays empty.
    bool LoadImage(ResourceMgr* resources, HWND window, const char* path);
    // The current picture of a model resource at w × h (its own size where 0 is given).
    bool LoadModelPicture(ResourceMgr* resources, HWND window, const char* path, int width, int height);

    // Copies the whole section to dc at (x, y); nothing without a target or a bitmap.
    void Draw(HDC dc, int x, int y) const;
    // Blends the source rectangle onto the destination with per-pixel alpha and constant alpha
    // 255, in grey tones when asked (the section's own pixels stay as they are); nothing for an
    // empty section.
    void AlphaBlendRect(HDC dc, const RECT* destination, const RECT* source, bool grey) const;
    void AlphaBlendTo(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, bool grey) const;
    void Free();

    bool IsEmpty() const { return bitmap_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BytesPerPixel() const { return bytesPerPixel_; }
    // Whether the first row in memory is the picture's top row.
    bool IsTopDown() const { return topDown_; }
    // Bytes of one row in memory (rows of a DIB are padded to four bytes).
    int Stride() const { return (width_ * bytesPerPixel_ + 3) & ~3; }
    uint32_t* Pixels() const { return static_cast<uint32_t*>(bits_); }
    uint8_t* Bytes() const { return static_cast<uint8_t*>(bits_); }
    HBITMAP Bitmap() const { return bitmap_; }
    HDC MemoryDC() const { return memory_; }

private:
    bool Make(HWND window, int width, int height, int bytesPerPixel, bool topDown);

    HBITMAP bitmap_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bytesPerPixel_ = 0;
    bool topDown_ = false;
    HDC memory_ = nullptr;
    void* bits_ = nullptr;
};

// Grey tone of a blue-green-red triple: (11 × blue + 59 × green + 30 × red) / 100.
inline uint32_t GreyOf(uint32_t blue, uint32_t green, uint32_t red)
{
    return (11 * blue + 59 * green + 30 * red) / 100;
}

// A packed device-independent bitmap (header, colour table, bits) of the bitmap in movable global
// memory, or null; the default palette when none is given. The caller frees the block.
HGLOBAL DibFromBitmap(HBITMAP bitmap, HPALETTE palette);
// Bytes of the colour table that follows a bitmap header.
int DibColorTableSize(const BITMAPINFOHEADER* header);
