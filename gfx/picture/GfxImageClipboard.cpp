// The clipboard copy of a picture, as a packed 24-bit device-independent bitmap.
#include "gfx/picture/GfxImage.h"

#include <windows.h>

#include <cstring>

bool GfxImage::CopyToClipboard(const GfxImage& image)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    bool set = false;
    std::vector<uint8_t> dib;
    if (image.PackDib24(dib)) {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        if (memory) {
            if (void* p = GlobalLock(memory)) {
                std::memcpy(p, dib.data(), dib.size());
                GlobalUnlock(memory);
                set = SetClipboardData(CF_DIB, memory) != nullptr;
            }
            // The clipboard owns the memory only once it took it.
            if (!set)
                GlobalFree(memory);
        }
    }
    CloseClipboard();
    return set;
}
