#include "vantro/paint/HtmlTextFit.h"

#include <climits>
#include <cstdint>

namespace {

int Clamp(int64_t v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// Width of the glyph that ends a line at byte c: blanks carry no overhang.
int TrailingOverhang(const HtmlCharWidths& font, unsigned char c)
{
    return c == ' ' || c == 0xA0 ? 0 : font.overhangs[c];
}

// Whether the double-byte character at p is a closing mark of the code page ("！", "，", "。",
// "？", "、", "；", "：", "）", "”", "’", "…", "」", "』", "》", "】"), which never starts a line.
bool IsClosingMark(const unsigned char* p)
{
    if (p[0] < 0x80 || p[1] == 0)
        return false;
    static const unsigned char kMarks[][2] = {
        {0xA3, 0xA1}, {0xA3, 0xAC}, {0xA1, 0xA3}, {0xA3, 0xBF}, {0xA1, 0xA2}, {0xA3, 0xBB}, {0xA3, 0xBA}, {0xA3, 0xA9},
        {0xA1, 0xB1}, {0xA1, 0xAF}, {0xA1, 0xAD}, {0xA1, 0xB9}, {0xA1, 0xBB}, {0xA1, 0xB7}, {0xA1, 0xBF},
    };
    for (const auto& mark : kMarks) {
        if (p[0] == mark[0] && p[1] == mark[1])
            return true;
    }
    return false;
}

}  // namespace

int MeasureTextWidth(const HtmlCharWidths& font, const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int64_t sum = 0;
    for (int i = 0; i < length; ++i)
        sum += font.widths[p[i]];
    if (sum == 0)
        return 0;
    return Clamp(sum + font.overhangs[p[length - 1]]);
}

bool FitTextLine(const HtmlCharWidths& font, int maxWidth, const char*& cursor, int result[2], bool forceFirst)
{
    result[1] = font.lineHeight;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(cursor);
    int64_t width = 0;
    const unsigned char* last = nullptr;  // last byte taken
    const unsigned char* breakAt = nullptr;
    int64_t breakWidth = 0;

    // Takes one double-byte character at p; a lead byte right before the end stands alone.
    auto takeDouble = [&]() {
        width += font.widths[*p];
        last = p++;
        if (*p) {
            width += font.widths[*p];
            last = p++;
        }
    };

    if (forceFirst) {
        while (*p && *p != '\r' && *p != ' ') {
            if (*p >= 0x80) {
                takeDouble();
                break;
            }
            width += font.widths[*p];
            last = p++;
        }
    }
    while (*p && *p != '\r') {
        unsigned char c = *p;
        int cw = font.widths[c];
        int ov = c == ' ' ? 0 : font.overhangs[c];
        if (width + cw + ov > maxWidth)
            break;
        if (c == ' ') {
            breakAt = p;
            breakWidth = width;
            width += cw;
            last = p++;
        } else if (c >= 0x80) {
            breakAt = p;
            breakWidth = width;
            takeDouble();
        } else {
            width += cw;
            last = p++;
        }
    }
    if (last)
        width -= TrailingOverhang(font, *last);

    if (!*p) {
        cursor = reinterpret_cast<const char*>(p);
        result[0] = Clamp(width);
        return true;
    }
    // A blank, a CR or a double-byte character other than a closing mark at the cursor is a
    // break point itself; otherwise the line goes back to the last one seen.
    const bool glued = *p < 0x80 || IsClosingMark(p);
    if (*p != '\r' && *p != ' ' && glued && breakAt && breakWidth != 0) {
        // The line ends at the break point: its width loses the overhang of the glyph before it.
        cursor = reinterpret_cast<const char*>(breakAt);
        result[0] = Clamp(breakWidth - TrailingOverhang(font, breakAt[-1]));
    } else {
        cursor = reinterpret_cast<const char*>(p);
        result[0] = Clamp(width);
    }
    return false;
}
