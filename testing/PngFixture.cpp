/*
 * Builds a PNG in memory: the pixels become unfiltered scanlines, zlib packs them into a single
 * IDAT chunk, and a header and an end chunk frame it.
 */
#include "testing/PngFixture.h"

#include "common/native/zlib.h"

namespace felbix_test {

namespace {

void PutBe32(std::string& out, uint32_t v)
{
    // Most significant byte first, as PNG wants its numbers: 258 comes out as 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift);
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBe32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first.
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBe32(out, static_cast<uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint32_t>& argb, bool withAlpha)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            raw += static_cast<char>(p >> 16);
            raw += static_cast<char>(p >> 8);
            raw += static_cast<char>(p);
            if (withAlpha)
                raw += static_cast<char>(p >> 24);
        }
    }
    // compressBound gives the worst case; compress then overwrites size with the length really
    // used, and the resize cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBe32(header, static_cast<uint32_t>(width));
    PutBe32(header, static_cast<uint32_t>(height));
    // Bit depth 8, then colour type 6 (RGBA) or 2 (RGB), which must agree with the bytes per pixel
    // written above.
    header += std::string{8, static_cast<char>(withAlpha ? 6 : 2), 0, 0, 0};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", std::string());
    return png;
}

}  // namespace felbix_test
