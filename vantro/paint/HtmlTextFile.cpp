/*
 * Loads a whole file in one read, then decides from its bytes alone whether to convert UTF-16 to
 * UTF-8 or pass them on unchanged.
 */
#include "vantro/paint/HtmlTextFile.h"

#include <vector>

#include "vantro/paint/HtmlStream.h"

namespace {

// The casts stop a byte of 0x80 or more from sign-extending: bytes 2D 4E give 0x4E2D.
uint32_t Unit(const char* bytes, uint32_t i)
{
    return static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
}

// The lead byte tells the length and later bytes carry six bits each: 0x4E2D becomes E4 B8 AD.
void AppendUtf8(HtmlString& out, uint32_t c)
{
    char b[4];
    uint32_t n;
    if (c < 0x80) {
        b[0] = static_cast<char>(c);
        n = 1;
    } else if (c < 0x800) {
        b[0] = static_cast<char>(0xC0 | (c >> 6));
        b[1] = static_cast<char>(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        b[0] = static_cast<char>(0xE0 | (c >> 12));
        b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (c & 0x3F));
        n = 3;
    } else {
        b[0] = static_cast<char>(0xF0 | (c >> 18));
        b[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        b[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        b[3] = static_cast<char>(0x80 | (c & 0x3F));
        n = 4;
    }
    out.AppendBytes(b, n);
}

}  // namespace

bool LooksLikeUtf16(const char* bytes, uint32_t length)
{
    if (length < 2)
        return false;
    if (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return true;
    if (length % 2 != 0)
        return false;
    // Narrow text of this code page never holds a zero byte; UTF-16 of Latin text is half zeros.
    const uint32_t units = length / 2;
    uint32_t zeroHigh = 0;
    for (uint32_t i = 0; i < units; ++i) {
        // A unit such as 00 4E rules out UTF-16, while 00 00 passes and counts as a zero high
        // byte.
        if (bytes[2 * i] == 0 && bytes[2 * i + 1] != 0)
            return false;
        if (bytes[2 * i + 1] == 0)
            ++zeroHigh;
    }
    // A third of the units is enough, so mixed text passes: 3 of 9 does, 2 of 9 does not.
    return zeroHigh * 3 >= units;
}

void Utf16ToUtf8(const char* bytes, uint32_t length, HtmlString& out)
{
    out.Assign("");
    const uint32_t units = length / 2;
    for (uint32_t i = 0; i < units; ++i) {
        uint32_t c = Unit(bytes, i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const uint32_t low = Unit(bytes, i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half gives ten bits: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // The unit after a lone high half is not consumed, so the next turn converts it by
                // itself.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
}

bool LoadTextFile(const char* path, HtmlString& out)
{
    if (!path || !path[0])
        return false;
    HtmlFileStream file;
    if (!file.Open(path))
        return false;
    const int size = file.Size();
    if (size <= 0)
        return false;
    std::vector<char> bytes(static_cast<size_t>(size));
    if (!file.Read(bytes.data(), size))
        return false;
    const auto length = static_cast<uint32_t>(size);
    if (LooksLikeUtf16(bytes.data(), length))
        Utf16ToUtf8(bytes.data(), length, out);
    else
        out.AssignBytes(bytes.data(), length);
    return true;
}
