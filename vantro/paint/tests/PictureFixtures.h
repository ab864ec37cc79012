// Small encoded pictures built in the test: PNG (through zlib), BMP files and the packed DIB a
// bitmap resource holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/native/zlib.h"

namespace picture_fixtures {

// Pixels as 0xAARRGGBB, top row first.
struct Pixels {
    int width;
    int height;
    std::vector<uint32_t> argb;
};

inline void PutBe32(std::string& s, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutLe(std::string& s, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string PngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    PutBe32(chunk, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    chunk += body;
    PutBe32(chunk, static_cast<uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return chunk;
}

// RGBA when withAlpha, else RGB.
inline std::string MakePng(const Pixels& p, bool withAlpha)
{
    std::string raw;
    for (int y = 0; y < p.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = p.argb[static_cast<size_t>(y) * p.width + x];
            raw.push_back(static_cast<char>((v >> 16) & 0xFF));
            raw.push_back(static_cast<char>((v >> 8) & 0xFF));
            raw.push_back(static_cast<char>(v & 0xFF));
            if (withAlpha)
                raw.push_back(static_cast<char>(v >> 24));
        }
    }
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    std::string header;
    PutBe32(header, static_cast<uint32_t>(p.width));
    PutBe32(header, static_cast<uint32_t>(p.height));
    header += std::string{8, static_cast<char>(withAlpha ? 6 : 2), 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize)) +
           PngChunk("IEND", std::string());
}

// A 24-bit bitmap without its 14-byte file header: what a bitmap resource holds.
inline std::string MakePackedDib(const Pixels& p)
{
    int stride = (p.width * 3 + 3) / 4 * 4;
    std::string dib;
    PutLe(dib, 40, 4);
    PutLe(dib, static_cast<uint32_t>(p.width), 4);
    PutLe(dib, static_cast<uint32_t>(p.height), 4);  // bottom row first
    PutLe(dib, 1, 2);
    PutLe(dib, 24, 2);
    PutLe(dib, 0, 4);
    PutLe(dib, static_cast<uint32_t>(stride * p.height), 4);
    PutLe(dib, 2835, 4);
    PutLe(dib, 2835, 4);
    PutLe(dib, 0, 4);
    PutLe(dib, 0, 4);
    for (int y = p.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < p.width; ++x)
            PutLe(row, p.argb[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF, 3);
        row.resize(static_cast<size_t>(stride), '\0');
        dib += row;
    }
    return dib;
}

inline std::string MakeBmp(const Pixels& p)
{
    std::string dib = MakePackedDib(p);
    std::string file = "BM";
    PutLe(file, static_cast<uint32_t>(14 + dib.size()), 4);
    PutLe(file, 0, 4);
    PutLe(file, 54, 4);
    return file + dib;
}

// 3 x 2, every pixel different and opaque.
inline Pixels Opaque3x2()
{
    return {3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030, 0xFFFFFFFF, 0xFF000000}};
}

}  // namespace picture_fixtures
