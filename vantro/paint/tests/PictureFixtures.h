// Small encoded pictures built in the test: PNG (through zlib), BMP files and the packed DIB a
// bitmap resource holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/PngFixture.h"

namespace picture_fixtures {

// Pixels as 0xAARRGGBB, top row first.
struct Pixels {
    int width;
    int height;
    std::vector<uint32_t> argb;
};

inline void PutLe(std::string& s, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// RGBA when withAlpha, else RGB.
inline std::string MakePng(const Pixels& p, bool withAlpha)
{
    return felbix_test::EncodePng(p.width, p.height, p.argb, withAlpha);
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
