/*
 * Holds a block of pixels, either borrowed from a caller or owned, and copies, blends, flattens,
 * packs and turns it. One flag records ownership and decides whether Free deletes the array. Sizes
 * go through one overflow check before memory is requested. Operations whose source may be their
 * own target build the result in a second image and swap it in, so the old pixels stay readable
 * until the work is done.
 */
#include "gfx/picture/GfxImage.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

// width × height × bytes per pixel, or false when a value is negative or the product too large.
bool ByteCount(int32_t width, int32_t height, int32_t bytesPerPixel, size_t& bytes)
{
    // A width or height of 0 is valid and gives 0 bytes; 0 bytes per pixel is not.
    if (width < 0 || height < 0 || bytesPerPixel <= 0)
        return false;
    // Each factor is below 2^31, so each product is checked before it can wrap.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Divides the limit instead of multiplying the pixels, as the full product could exceed 64
    // bits.
    if (pixels > limit / static_cast<uint64_t>(bytesPerPixel))
        return false;
    bytes = static_cast<size_t>(pixels * static_cast<uint64_t>(bytesPerPixel));
    return true;
}

uint8_t Over(uint8_t source, uint8_t under, float a)
{
    // A linear mix, cut down to a whole number: 200 over 100 at alpha 128 gives about 150.2,
    // stored as 150.
    const float v = source * a + under * (1.0f - a);
    return v >= 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<uint8_t>(v);
}

// The 32-bit source drawn over 24-bit pixels: under gives the pixel below, written to out.
template <typename Under>
void DrawOver(const GfxImage& source, uint8_t* out, Under under)
{
    const size_t count = static_cast<size_t>(source.GetWidth()) * static_cast<size_t>(source.GetHeight());
    const uint8_t* s = source.GetPixels();
    for (size_t i = 0; i < count; ++i, s += 4, out += 3) {
        const float a = s[3] / 255.0f;
        // The pixel below may be the output pixel itself. That works because each channel is read
        // before it is written.
        const uint8_t* u = under(i);
        for (int k = 0; k < 3; ++k)
            out[k] = Over(s[k], u[k], a);
    }
}

void PutU32(uint8_t* p, uint32_t v)
{
    // Lowest byte first, whatever the machine's own byte order.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

GfxImage::GfxImage(uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel)
    : pixels_(pixels), width_(width), height_(height), bpp_(bytesPerPixel), owned_(false)
{
}

GfxImage::~GfxImage()
{
    Free();
}

// Deletes only an owned array, then resets all fields, so a second call does nothing.
void GfxImage::Free()
{
    if (owned_)
        delete[] pixels_;
    pixels_ = nullptr;
    owned_ = false;
    width_ = height_ = bpp_ = 0;
}

bool GfxImage::Allocate(int32_t width, int32_t height, int32_t bytesPerPixel)
{
    // The old pixels go first, so a failed call leaves the image empty. On success the new bytes
    // are not initialised.
    Free();
    size_t bytes = 0;
    if (!ByteCount(width, height, bytesPerPixel, bytes))
        return false;
    // At least one byte, so an image of no pixels still has an array of its own.
    uint8_t* pixels = new (std::nothrow) uint8_t[bytes ? bytes : 1];
    if (!pixels)
        return false;
    pixels_ = pixels;
    owned_ = true;
    width_ = width;
    height_ = height;
    bpp_ = bytesPerPixel;
    return true;
}

bool GfxImage::Assign(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel)
{
    size_t bytes = 0;
    // A null source is accepted only when there are no bytes to copy.
    if (!ByteCount(width, height, bytesPerPixel, bytes) || (bytes && !pixels)) {
        Free();
        return false;
    }
    // The source may be this image's own buffer, which Allocate frees.
    GfxImage copy;
    if (!copy.Allocate(width, height, bytesPerPixel)) {
        Free();
        return false;
    }
    if (bytes)
        std::memcpy(copy.pixels_, pixels, bytes);
    // The old buffer moves into copy, whose destructor releases it if it was owned.
    Swap(copy);
    return true;
}

void GfxImage::Swap(GfxImage& other)
{
    std::swap(pixels_, other.pixels_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(bpp_, other.bpp_);
    // Ownership travels with the pointer; otherwise a borrowed array could be deleted or an owned
    // one lost.
    std::swap(owned_, other.owned_);
}

// Lets go of the array without deleting it, so an owned one must already be held by the caller.
// The dimensions stay, and GetByteCount still reports them.
void GfxImage::Detach()
{
    pixels_ = nullptr;
    owned_ = false;
}

size_t GfxImage::GetByteCount() const
{
    size_t bytes = 0;
    return ByteCount(width_, height_, bpp_, bytes) ? bytes : 0;
}

void GfxImage::BlendFrom(const GfxImage& source)
{
    if (source.bpp_ != 4 || bpp_ != 3 || source.width_ != width_ || source.height_ != height_ || height_ <= 0 ||
        width_ <= 0 || !pixels_ || !source.pixels_)
        return;
    uint8_t* own = pixels_;
    DrawOver(source, own, [own](size_t i) { return own + 3 * i; });
}

bool GfxImage::PackDib24(std::vector<uint8_t>& out) const
{
    if ((bpp_ != 3 && bpp_ != 4) || width_ <= 0 || height_ <= 0 || !pixels_)
        return false;
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
    const size_t stride = (static_cast<size_t>(width_) * 3 + 3) & ~static_cast<size_t>(3);
    const size_t imageBytes = stride * static_cast<size_t>(height_);
    if (imageBytes > std::numeric_limits<uint32_t>::max() - 40u)
        return false;
    // The zero fill supplies the row padding and the header fields not set below.
    out.assign(40 + imageBytes, 0);
    uint8_t* h = out.data();
    PutU32(h, 40);                                  // biSize
    PutU32(h + 4, static_cast<uint32_t>(width_));   // biWidth
    PutU32(h + 8, static_cast<uint32_t>(height_));  // biHeight: positive, bottom-up
    h[12] = 1;                                      // biPlanes
    h[14] = 24;                                     // biBitCount; biCompression 0 is BI_RGB
    PutU32(h + 20, static_cast<uint32_t>(imageBytes));
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* s = pixels_ + static_cast<size_t>(y) * width_ * bpp_;
        uint8_t* d = h + 40 + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < width_; ++x, s += bpp_, d += 3)
            std::memcpy(d, s, 3);
    }
    return true;
}

bool FlattenOnColor(const GfxImage& source, uint32_t color, GfxImage& destination)
{
    if (source.GetBpp() != 4 || (source.GetByteCount() && !source.GetPixels()))
        return false;
    // Built aside: the destination may be the source.
    GfxImage flat;
    if (!flat.Allocate(source.GetWidth(), source.GetHeight(), 3)) {
        // On failure the destination is emptied, unless that would destroy the source.
        if (&destination != &source)
            destination.Free();
        return false;
    }
    // The lowest byte of the colour goes to channel 0: 0x112233 gives 0x33, 0x22, 0x11.
    const uint8_t under[3] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                              static_cast<uint8_t>(color >> 16)};
    DrawOver(source, flat.GetPixels(), [&under](size_t) { return under; });
    destination.Swap(flat);
    return true;
}

bool RotateImage(const GfxImage& source, GfxImage& destination, int32_t degrees)
{
    const int32_t w = source.GetWidth();
    const int32_t h = source.GetHeight();
    if (degrees != 90 && degrees != 180 && degrees != 270)
        return false;
    if (source.GetBpp() != 4 || destination.GetBpp() != 4 || w <= 0 || h <= 0 || !source.GetPixels() ||
        !destination.GetPixels())
        return false;
    const bool turned = degrees != 180;
    if (destination.GetWidth() != (turned ? h : w) || destination.GetHeight() != (turned ? w : h))
        return false;
    // Turning a picture onto itself reads from a copy.
    GfxImage copy;
    const uint8_t* src = source.GetPixels();
    if (src == destination.GetPixels()) {
        if (!copy.Assign(src, w, h, 4))
            return false;
        src = copy.GetPixels();
    }
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    uint8_t* d = destination.GetPixels();
    const int32_t dw = destination.GetWidth();
    const int32_t dh = destination.GetHeight();
    // Walks the destination and fetches the source pixel for each place, so every one is written
    // exactly once. For a source 2 wide and 3 high, destination row 0, column 0 comes from row 2,
    // column 0 at 90 degrees, row 2, column 1 at 180, and row 0, column 1 at 270.
    for (int32_t r = 0; r < dh; ++r) {
        for (int32_t c = 0; c < dw; ++c) {
            int32_t sr, sc;
            if (degrees == 90) {
                sr = h - 1 - c;
                sc = r;
            } else if (degrees == 180) {
                sr = h - 1 - r;
                sc = w - 1 - c;
            } else {
                sr = c;
                sc = w - 1 - r;
            }
            std::memcpy(d + (static_cast<size_t>(r) * dw + c) * 4, s + (static_cast<size_t>(sr) * w + sc) * 4, 4);
        }
    }
    return true;
}
