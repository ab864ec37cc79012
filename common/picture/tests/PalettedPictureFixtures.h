// Small paletted pictures whose pixels may name colours their palette does not hold.
#pragma once

#include <cstdint>
#include <string>

namespace picturetest {

// A 2×1 GIF: a global table of `tableEntries` (0: none, else 2, 4, …), LZW code size 2, and the
// two pixel values (each below 4).
inline std::string Gif(int tableEntries, int first, int second)
{
    std::string b = "GIF89a";
    b += std::string("\x02\x00\x01\x00", 4);
    int bits = 0;
    while ((2 << bits) < tableEntries)
        ++bits;
    b += static_cast<char>(tableEntries > 0 ? 0x80 | bits : 0);
    b += std::string("\x00\x00", 2);
    for (int i = 0; i < tableEntries; ++i)
        b += std::string{static_cast<char>(i * 60), static_cast<char>(200 - i * 60), '\x10'};
    b += std::string("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
    // Codes of three bits: clear (4), the two pixels, end (5).
    const uint32_t codes = 4u | static_cast<uint32_t>(first) << 3 | static_cast<uint32_t>(second) << 6 | 5u << 9;
    b += std::string{'\x02', '\x02', static_cast<char>(codes & 0xFF), static_cast<char>(codes >> 8), '\x00', '\x3B'};
    return b;
}

// A 2×1 BMP of 8 bits per pixel naming `colours` colours, with the two pixel values.
inline std::string Bmp8(int colours, int first, int second)
{
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(colours);
    std::string b = "BM";
    le(b, offset + 4, 4);
    le(b, 0, 4);
    le(b, offset, 4);
    le(b, 40, 4);
    le(b, 2, 4);  // width
    le(b, 1, 4);  // height
    le(b, 1, 2);
    le(b, 8, 2);
    le(b, 0, 4);  // no compression
    le(b, 4, 4);
    le(b, 2835, 4);
    le(b, 2835, 4);
    le(b, static_cast<uint32_t>(colours), 4);
    le(b, 0, 4);
    for (int i = 0; i < colours; ++i)
        le(b, 0x00102030u * static_cast<uint32_t>(i + 1), 4);
    b += static_cast<char>(first);
    b += static_cast<char>(second);
    b += std::string(2, '\0');
    return b;
}

}  // namespace picturetest
