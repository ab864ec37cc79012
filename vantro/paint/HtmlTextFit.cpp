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
    // Only a blank or a CR at the cursor ends the line there; at anything else, a double-byte
    // character included, the line goes back to the last break point seen.
    if (*p != '\r' && *p != ' ' && breakAt && breakWidth != 0) {
        // The line ends at the break point: its width loses the overhang of the glyph before it.
        cursor = reinterpret_cast<const char*>(breakAt);
        result[0] = Clamp(breakWidth - TrailingOverhang(font, breakAt[-1]));
    } else {
        cursor = reinterpret_cast<const char*>(p);
        result[0] = Clamp(width);
    }
    return false;
}
