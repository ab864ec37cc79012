// An off-screen picture owned whole: a memory DC with its bitmap selected, the object the DC held
// before put back, and both gone with the surface (or at Release). UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>

class MemorySurface {
public:
    MemorySurface() = default;
    ~MemorySurface() { Release(); }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    // A 32-bit bottom-up DIB section of that size, its pixels reachable through Pixels(); false,
    // with the surface empty, when it could not be made.
    bool MakeDib(HDC reference, int width, int height)
    {
        Release();
        if (!reference || width <= 0 || height <= 0)
            return false;
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = width;
        header.bmiHeader.biHeight = height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        header.bmiHeader.biSizeImage = static_cast<DWORD>(width) * height * 4;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(reference, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            return false;
        if (!Select(reference, bitmap, width, height))
            return false;
        pixels_ = static_cast<uint8_t*>(bits);
        return true;
    }

    // A bitmap of that size in the reference DC's format; false, with the surface empty, when it
    // could not be made.
    bool MakeCompatible(HDC reference, int width, int height)
    {
        Release();
        if (!reference || width <= 0 || height <= 0)
            return false;
        HBITMAP bitmap = CreateCompatibleBitmap(reference, width, height);
        return bitmap && Select(reference, bitmap, width, height);
    }

    // Takes the bitmap over (owned from now on, whatever happens); false when no DC could be made.
    bool Adopt(HDC reference, HBITMAP bitmap)
    {
        Release();
        if (!bitmap)
            return false;
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        return Select(reference, bitmap, info.bmWidth, info.bmHeight);
    }

    // The bitmap put out of the DC, then both go.
    void Release()
    {
        if (dc_) {
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        if (bitmap_)
            DeleteObject(bitmap_);
        dc_ = nullptr;
        bitmap_ = nullptr;
        old_ = nullptr;
        pixels_ = nullptr;
        size_ = SIZE{0, 0};
    }

    HDC dc() const { return dc_; }
    // The DIB section's rows (bottom-up, 4 bytes a pixel); null for any other bitmap.
    uint8_t* Pixels() const { return pixels_; }
    SIZE Size() const { return size_; }

private:
    bool Select(HDC reference, HBITMAP bitmap, int width, int height)
    {
        dc_ = CreateCompatibleDC(reference);
        if (!dc_) {
            DeleteObject(bitmap);
            return false;
        }
        bitmap_ = bitmap;
        old_ = SelectObject(dc_, bitmap_);
        size_ = SIZE{width, height};
        return true;
    }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint8_t* pixels_ = nullptr;
    SIZE size_{0, 0};
};
