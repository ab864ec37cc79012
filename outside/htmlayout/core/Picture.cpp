/*
 * Turns the bytes of an encoded image into 32-bit pixels through DevIL and refuses what is too
 * large. Decode checks the byte count and the size the header claims, then holds a lock while
 * DevIL loads the image, checks the real size and copies the pixels out. A header that ClaimedSize
 * cannot read is no refusal, since the size is checked again after loading.
 */
#include "outside/htmlayout/core/Picture.h"

#include <mutex>

#include "outside/htmlayout/core/DevIL.h"

namespace hl {

namespace {

// A page's pictures are small; anything beyond these is refused before or after decoding.
constexpr size_t kMaxBytes = 16u << 20;
constexpr int kMaxSide = 4096;

// DevIL keeps global state: one decoder at a time, initialised once.
std::mutex& DecoderLock()
{
    static std::mutex m;
    return m;
}

uint32_t Be(std::string_view b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
uint32_t Le(std::string_view b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The size a picture's header claims, read before the decoder allocates for it; false when the
// header is not one of these or too short.
bool ClaimedSize(std::string_view b, uint32_t& w, uint32_t& h)
{
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        w = Be(b, 16, 4), h = Be(b, 20, 4);
        return true;
    }
    if (b.size() >= 26 && b.substr(0, 2) == "BM") {
        w = Le(b, 18, 4);
        // A stored height of -100 becomes 100; widening to 64 bits first keeps the negation of the
        // lowest value from overflowing.
        const int32_t sh = static_cast<int32_t>(Le(b, 22, 4));  // negative: top row first
        h = sh < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(sh)) : static_cast<uint32_t>(sh);
        return true;
    }
    if (b.size() >= 10 && b.substr(0, 3) == "GIF") {
        w = Le(b, 6, 2), h = Le(b, 8, 2);
        return true;
    }
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
        // JPEG: the frame header's size, found by walking the segments.
        size_t at = 2;
        // The furthest byte read below is at + 8, so this bound keeps every read inside the data.
        while (at + 9 < b.size()) {
            if (static_cast<unsigned char>(b[at]) != 0xFF)
                return false;
            const unsigned marker = static_cast<unsigned char>(b[at + 1]);
            // C4, C8 and CC fall in the range but are no frame headers. The frame header stores
            // height before width.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                h = Be(b, at + 5, 2), w = Be(b, at + 7, 2);
                return true;
            }
            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 leads to 20.
            at += 2 + Be(b, at + 2, 2);
        }
    }
    return false;
}

// The flag has no guard of its own, so call this only with DecoderLock held.
void InitDecoder()
{
    static bool done = false;
    if (done)
        return;
    ilInit();
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    done = true;
}

}  // namespace

bool Picture::Decode(std::string_view bytes, Picture& out)
{
    // Reset first, so a refused or undecodable image leaves an empty picture, which
    // PageContainer::PictureOf relies on.
    out = Picture();
    if (bytes.empty() || bytes.size() > kMaxBytes)
        return false;
    uint32_t cw = 0, ch = 0;
    if (ClaimedSize(bytes, cw, ch) && (cw > static_cast<uint32_t>(kMaxSide) || ch > static_cast<uint32_t>(kMaxSide)))
        return false;
    std::lock_guard<std::mutex> lock(DecoderLock());
    InitDecoder();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    bool ok = ilLoadL(IL_TYPE_UNKNOWN, bytes.data(), static_cast<ILuint>(bytes.size())) == IL_TRUE;
    const int w = ok ? ilGetInteger(IL_IMAGE_WIDTH) : 0;
    const int h = ok ? ilGetInteger(IL_IMAGE_HEIGHT) : 0;
    ok = ok && w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) == IL_TRUE;
    const ILubyte* data = ok ? ilGetData() : nullptr;
    if (data) {
        out.width = w;
        out.height = h;
        out.pixels.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < out.pixels.size(); ++i) {
            const ILubyte* p = data + i * 4;
            const uint32_t a = p[3];
            if (a != 255)
                out.opaque = false;
            // Colours are premultiplied by alpha: 200 at alpha 128 is stored as 100.
            const uint32_t b = p[0] * a / 255, g = p[1] * a / 255, r = p[2] * a / 255;
            out.pixels[i] = b | (g << 8) | (r << 16) | (a << 24);
        }
    }
    ilDeleteImages(1, &id);
    // DevIL's errors outlast the image, so they are drained here before the next decode.
    while (ilGetError() != IL_NO_ERROR) {
    }
    return data != nullptr;
}

}  // namespace hl
