// A resolved font: what the line engine asks for and what the drawing context's font cache keys
// its measured fonts on. Shared by the text boxes that use it, counted by refCount.
#pragma once

#include <cstdint>
#include <cstring>

struct HtmlFontRecord {
    char face[128] = {};  // at most 127 bytes of name and a zero
    int height = 0;       // logical font height; negative selects by character height
    int weight = 400;
    uint8_t underline = 0;
    uint8_t italic = 0;
    uint8_t strikeOut = 0;
    uint8_t charset = 1;
    uint8_t fixedPitch = 0;
    uint32_t hash = 0;
    int refCount = 1;

    // Copies at most 127 bytes of the name.
    void SetFace(const char* name)
    {
        size_t n = name ? std::strlen(name) : 0;
        if (n > sizeof(face) - 1)
            n = sizeof(face) - 1;
        std::memcpy(face, name ? name : "", n);
        face[n] = 0;
    }
};

// Two records name the same GDI font: face (byte-wise), height, weight, underline, italic,
// strike-out and character set. The fixed-pitch wish and the hash do not take part.
inline bool SameFont(const HtmlFontRecord& a, const HtmlFontRecord& b)
{
    return a.height == b.height && a.weight == b.weight && a.underline == b.underline && a.italic == b.italic &&
           a.strikeOut == b.strikeOut && a.charset == b.charset && std::strcmp(a.face, b.face) == 0;
}
