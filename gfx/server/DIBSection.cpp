#include "gfx/server/DIBSection.h"

#include <cstring>
#include <string>

#include "foundation/data/DataMgrServer.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "common/picture/DecodedPicture.h"

namespace {

// A 32-bit section of that size, top-down unless asked otherwise; its pixels through `bits`.
HBITMAP MakeSection(HDC dc, int width, int height, uint32_t** bits, bool bottomUp = false)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = bottomUp ? height : -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = static_cast<uint32_t*>(pixels);
    return bitmap;
}

// The bytes of the entry in whichever data archive holds it.
bool ReadDataEntry(const char* name, std::string& bytes)
{
    DataMgrServer* data = DataMgrServer::Instance();
    ResourceCommFile file;
    if (data == nullptr || name == nullptr || !data->GetResourceMgr()->LoadInto(name, &file))
        return false;
    bytes.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    return true;
}

}  // namespace

DIBSection::~DIBSection()
{
    Free();
}

void DIBSection::Free()
{
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

bool DIBSection::Create(HWND window, int width, int height, int bytesPerPixel)
{
    Free();
    if (width <= 0 || height <= 0 || bytesPerPixel != 4)
        return false;
    HDC dc = GetDC(window);
    bitmap_ = MakeSection(dc, width, height, &bits_, true);
    ReleaseDC(window, dc);
    if (bitmap_ == nullptr) {
        bits_ = nullptr;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool DIBSection::LoadImage(HWND window, const char* path)
{
    Free();
    std::string bytes;
    DecodedPicture picture;
    if (!ReadDataEntry(path, bytes) || !DecodedPicture::Decode(bytes, picture) || picture.empty())
        return false;
    HDC dc = GetDC(window);
    bitmap_ = MakeSection(dc, picture.width, picture.height, &bits_);
    ReleaseDC(window, dc);
    if (bitmap_ == nullptr)
        return false;
    width_ = picture.width;
    height_ = picture.height;
    // Decoded pixels are premultiplied blue-green-red-alpha already, as AlphaBlend wants them.
    std::memcpy(bits_, picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
    return true;
}

void DIBSection::AlphaBlendRect(HDC dc, const RECT* destination, const RECT* source, bool grey) const
{
    if (bitmap_ == nullptr || destination == nullptr || source == nullptr)
        return;
    RECT src = *source;
    src.left = src.left < 0 ? 0 : src.left;
    src.top = src.top < 0 ? 0 : src.top;
    src.right = src.right > width_ ? width_ : src.right;
    src.bottom = src.bottom > height_ ? height_ : src.bottom;
    const int w = src.right - src.left;
    const int h = src.bottom - src.top;
    if (w <= 0 || h <= 0)
        return;

    HDC memory = CreateCompatibleDC(dc);
    HBITMAP greyBitmap = nullptr;
    HGDIOBJ old = nullptr;
    int x = src.left;
    int y = src.top;
    if (grey) {
        uint32_t* greyBits = nullptr;
        greyBitmap = MakeSection(dc, w, h, &greyBits);
        if (greyBitmap == nullptr) {
            DeleteDC(memory);
            return;
        }
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const uint32_t p = bits_[(src.top + row) * width_ + src.left + col];
                const uint32_t b = p & 0xff, g = (p >> 8) & 0xff, r = (p >> 16) & 0xff;
                const uint32_t l = (r * 30 + g * 59 + b * 11) / 100;
                greyBits[row * w + col] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
            }
        }
        old = SelectObject(memory, greyBitmap);
        x = y = 0;
    } else {
        old = SelectObject(memory, bitmap_);
    }
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, destination->left, destination->top, destination->right - destination->left,
               destination->bottom - destination->top, memory, x, y, w, h, blend);
    SelectObject(memory, old);
    if (greyBitmap != nullptr)
        DeleteObject(greyBitmap);
    DeleteDC(memory);
}
