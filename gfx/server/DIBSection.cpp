/*
 * Keeps a 24- or 32-bit picture as a GDI bitmap whose pixels the program can also reach directly,
 * and draws it by copying or by alpha blending. Make builds the bitmap and its memory context
 * together, after dropping whatever was held, and both live until Free. The drawing calls select
 * the bitmap only while they run and do nothing on an empty section. Two free functions at the end
 * serve packed bitmaps in global memory: one sizes the colour table, the other converts a bitmap
 * handle.
 */
#include "gfx/server/DIBSection.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "gfx/server/GfxServer.h"

namespace {

// The bitmap selected into a memory context for one drawing call.
class Selected {
public:
    Selected(HDC memory, HBITMAP bitmap) : memory_(memory), old_(SelectObject(memory, bitmap)) {}
    // Putting the old object back matters: GDI will not delete a bitmap that is still selected
    // into a context.
    ~Selected() { SelectObject(memory_, old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC memory_;
    HGDIOBJ old_;
};

}  // namespace

DIBSection::~DIBSection()
{
    Free();
}

void DIBSection::Free()
{
    if (memory_ != nullptr)
        DeleteDC(memory_);
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    memory_ = nullptr;
    // The pixels belong to the bitmap and went with it, so the pointer is only forgotten.
    bits_ = nullptr;
    width_ = height_ = bytesPerPixel_ = 0;
    topDown_ = false;
}

bool DIBSection::Make(HWND window, int width, int height, int bytesPerPixel, bool topDown)
{
    // Comes before the checks, so a refused size also leaves the section empty instead of showing
    // the old picture.
    Free();
    // Beyond 16384 pixels a side no pet picture is meant; refusing keeps the sizes in range.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height tells GDI that the first row in memory is the top one.
    info.bmiHeader.biHeight = topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bytesPerPixel * 8);
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(window);
    memory_ = CreateCompatibleDC(dc);
    bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    ReleaseDC(window, dc);
    // Any of the three may fail alone; Free copes with a half-made section.
    if (bitmap_ == nullptr || bits_ == nullptr || memory_ == nullptr) {
        Free();
        return false;
    }
    width_ = width;
    height_ = height;
    bytesPerPixel_ = bytesPerPixel;
    topDown_ = topDown;
    return true;
}

bool DIBSection::Create(HWND window, int width, int height, int bytesPerPixel)
{
    return Make(window, width, height, bytesPerPixel, false);
}

bool DIBSection::CreateFromPixels(HWND window, const void* pixels, int width, int height, int bytesPerPixel,
                                  bool topDown, bool swapRedBlue)
{
    // Null pixels leave the current picture alone, whereas a failing Make has already dropped it.
    // The pixels must not lie in this section's own memory, since Make frees that before the copy.
    if (pixels == nullptr)
        return false;
    if (!Make(window, width, height, bytesPerPixel, topDown))
        return false;
    // The source rows are tightly packed, but GDI pads a section's rows to four bytes: 5 pixels of
    // 24 bits take 15 bytes in the source and 16 here. Hence the copy goes row by row.
    const size_t row = size_t(width) * size_t(bytesPerPixel);
    const auto* from = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        uint8_t* to = Bytes() + size_t(y) * size_t(Stride());
        std::memcpy(to, from + size_t(y) * row, row);
        if (swapRedBlue)
            for (size_t x = 0; x < row; x += size_t(bytesPerPixel))
                std::swap(to[x], to[x + 2]);
    }
    return true;
}

bool DIBSection::LoadImage(ResourceMgr* resources, HWND window, const char* path)
{
    return GfxServer::LoadPremultipliedToDib(resources, path, window, *this);
}

bool DIBSection::LoadModelPicture(ResourceMgr* resources, HWND window, const char* path, int width, int height)
{
    return GfxServer::LoadModelPictureToDib(resources, path, window, width, height, *this);
}

void DIBSection::Draw(HDC dc, int x, int y) const
{
    if (dc == nullptr || memory_ == nullptr || bitmap_ == nullptr)
        return;
    Selected hold(memory_, bitmap_);
    BitBlt(dc, x, y, width_, height_, memory_, 0, 0, SRCCOPY);
}

void DIBSection::AlphaBlendRect(HDC dc, const RECT* destination, const RECT* source, bool grey) const
{
    if (destination == nullptr || source == nullptr)
        return;
    AlphaBlendTo(dc, destination->left, destination->top, destination->right - destination->left,
                 destination->bottom - destination->top, source->left, source->top, source->right - source->left,
                 source->bottom - source->top, grey);
}

// Needs 32-bit pixels, as the blend reads each pixel's alpha. With grey set, the section's own
// pixels are changed for the length of the call although the method is const, so nothing else may
// read or write them meanwhile.
void DIBSection::AlphaBlendTo(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, bool grey) const
{
    if (dc == nullptr || bitmap_ == nullptr || memory_ == nullptr || bytesPerPixel_ != 4)
        return;
    // Keep the source inside the section: AlphaBlend refuses anything outside it.
    if (sx < 0) {
        // The part left of the picture is cut off: a start of -10 with a width of 50 becomes 0
        // with 40.
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        sh += sy;
        sy = 0;
    }
    // Cuts the far edge: in a picture 100 wide, a start of 80 with a width of 50 leaves 20.
    sw = sx + sw > width_ ? width_ - sx : sw;
    sh = sy + sh > height_ ? height_ - sy : sh;
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0)
        return;

    std::vector<uint32_t> saved;
    if (grey) {
        // The grey copy is blended, then the section's own colours come back.
        const size_t count = size_t(width_) * size_t(height_);
        uint32_t* pixels = Pixels();
        saved.assign(pixels, pixels + count);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = pixels[i];
            const uint32_t l = GreyOf(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff);
            // Alpha stays as it was, so the grey picture keeps its shape and soft edges.
            pixels[i] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
        GdiFlush();
    }
    {
        Selected hold(memory_, bitmap_);
        // The constant alpha of 255 adds no fading, so only the pixels' own alpha counts;
        // AC_SRC_ALPHA expects colours already multiplied by it.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, x, y, w, h, memory_, sx, sy, sw, sh, blend);
    }
    if (grey) {
        // GDI may still hold the blend in its batch; without the flush the colours could return
        // before it had read the grey pixels.
        GdiFlush();
        std::memcpy(Pixels(), saved.data(), saved.size() * sizeof(uint32_t));
    }
}

// The size is in bytes: an 8-bit header gives 1024 when biClrUsed is 0 and 64 when it is 16. Null
// gives 0.
int DibColorTableSize(const BITMAPINFOHEADER* header)
{
    if (header == nullptr)
        return 0;
    const int bits = header->biBitCount;
    const int entries = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    if (header->biSize != sizeof(BITMAPINFOHEADER))
        return entries * 3;  // a core header's table of three-byte entries
    if (entries == 0)
        return 0;
    return header->biClrUsed != 0 ? int(header->biClrUsed) * 4 : entries * 4;
}

// Builds one movable block of header, colour table and pixels. GetDIBits runs twice: first without
// a pixel buffer, to learn the image size, then into the enlarged block. The caller owns the block
// returned; null means that some step failed and nothing is left allocated.
HGLOBAL DibFromBitmap(HBITMAP bitmap, HPALETTE palette)
{
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(info), &info) == 0)
        return nullptr;
    if (palette == nullptr)
        palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    int bits = info.bmPlanes * info.bmBitsPixel;
    // Rounds the depth up to one the header can describe here; 16- and 32-bit bitmaps become
    // 24-bit, so alpha is lost.
    bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;

    HDC screen = GetDC(nullptr);
    HPALETTE oldPalette = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    const SIZE_T tableSize = SIZE_T(DibColorTableSize(&header));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(header) + tableSize);
    bool ok = false;
    if (block != nullptr) {
        auto* head = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
        *head = header;
        ok = GetDIBits(screen, bitmap, 0, UINT(header.biHeight), nullptr, reinterpret_cast<BITMAPINFO*>(head),
                       DIB_RGB_COLORS) != 0;
        // Copied out because the block is about to be resized and may move; the copy now carries
        // the image size GDI filled in.
        header = *head;
        GlobalUnlock(block);
        // Worked out when GDI reports no size, with rows rounded up to 32 bits: 5 pixels of 24
        // bits are 120 bits, so 16 bytes a row and 48 for 3 rows.
        if (ok && header.biSizeImage == 0)
            header.biSizeImage = DWORD(((bits * header.biWidth + 31) / 32) * 4 * std::abs(header.biHeight));
        if (ok) {
            // A failed resize leaves the old block valid, so block is replaced only on success and
            // is otherwise freed below.
            HGLOBAL grown = GlobalReAlloc(block, sizeof(header) + tableSize + header.biSizeImage, GMEM_MOVEABLE);
            ok = grown != nullptr;
            if (ok)
                block = grown;
        }
        if (ok) {
            auto* head2 = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
            *head2 = header;
            ok = GetDIBits(screen, bitmap, 0, UINT(std::abs(header.biHeight)),
                           reinterpret_cast<uint8_t*>(head2) + sizeof(header) + tableSize,
                           reinterpret_cast<BITMAPINFO*>(head2), DIB_RGB_COLORS) != 0;
            GlobalUnlock(block);
        }
        if (!ok) {
            GlobalFree(block);
            block = nullptr;
        }
    }
    // The context must get its former palette back before it is released.
    SelectPalette(screen, oldPalette, FALSE);
    ReleaseDC(nullptr, screen);
    return block;
}
