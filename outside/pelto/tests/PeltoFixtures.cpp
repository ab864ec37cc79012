#include "outside/pelto/tests/PeltoFixtures.h"

#include "common/native/zlib.h"

namespace pelto_test {

std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string SequenceHead(uint32_t width, uint32_t height, uint32_t frameMs, uint32_t frameCount)
{
    return "PFSQ" + Le32(width) + Le32(height) + Le32(frameMs) + Le32(frameCount);
}

std::string FrameEntry(uint8_t kind, const std::string& body)
{
    return std::string(1, static_cast<char>(kind)) + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string RawPixels(const std::vector<uint32_t>& argb)
{
    std::string s;
    for (uint32_t p : argb)
        s += Le32(p);  // 0xAARRGGBB little-endian is blue, green, red, alpha
    return s;
}

std::string RawSequence(uint32_t width, uint32_t height, uint32_t frameMs,
                        const std::vector<std::vector<uint32_t>>& frames)
{
    std::string s = SequenceHead(width, height, frameMs, static_cast<uint32_t>(frames.size()));
    for (const auto& f : frames)
        s += FrameEntry(0, RawPixels(f));
    return s;
}

namespace {

std::string Be32(uint32_t v)
{
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data)
{
    const std::string typed = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return Be32(static_cast<uint32_t>(data.size())) + typed + Be32(static_cast<uint32_t>(crc));
}

}  // namespace

std::string EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
{
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows += '\0';  // no filter
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = argb[y * width + x];
            rows += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p),
                     static_cast<char>(p >> 24)};
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    const std::string ihdr = Be32(width) + Be32(height) + std::string{8, 6, 0, 0, 0};  // 8-bit RGBA
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", packed) + Chunk("IEND", "");
}

std::string TwoFrameSequence()
{
    return RawSequence(2, 2, 100,
                       {{kRed, kGreen, kBlue, kHalfWhite}, {kHalfBrown, kHalfBrown, kHalfBrown, kHalfBrown}});
}

}  // namespace pelto_test
