/*
 * Reads numbers from attribute text and turns font sizes into device heights. The parsers skip
 * leading blanks, read digits through ReadDigits and ignore what follows apart from a known
 * suffix. Sizes share one int: positive is an index, negative is points. HtmlFontHeightForDpi
 * chains HtmlFontPoints and HtmlMulDiv.
 */
#include "vantro/text/HtmlAttributeValues.h"

#include <cstdint>
#include <limits>

#include "vantro/text/HtmlText.h"

namespace {

// Digits beyond this value are still read but no longer counted, so no sum can overflow.
constexpr int64_t kMaxNumber = 0x3FFFFFFF;

size_t SkipBlanks(std::string_view text, size_t i)
{
    while (i < text.size() && HtmlIsBlank(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// Moves *i past all the digits, even those no longer counted, so the caller finds the suffix
// there. No digits give 0.
int64_t ReadDigits(std::string_view text, size_t* i)
{
    int64_t value = 0;
    for (; *i < text.size() && text[*i] >= '0' && text[*i] <= '9'; ++*i) {
        if (value <= kMaxNumber)
            value = value * 10 + (text[*i] - '0');
    }
    return value > kMaxNumber ? kMaxNumber : value;
}

// The range is symmetric: the smallest int never comes out, so a result can always be negated.
int Clamped(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < -std::numeric_limits<int>::max())
        return -std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Point sizes of the size indices 1..7 at zoom 0..4.
const int kPointSizes[7][5] = {
    {6, 7, 7, 9, 12},     {8, 9, 9, 12, 14},    {9, 9, 12, 14, 16},   {9, 12, 14, 16, 18},
    {12, 16, 18, 20, 24}, {16, 20, 24, 27, 31}, {24, 29, 36, 41, 47},
};
// Zoom factors for point sizes, in tenths.
const int kZoomTenths[5] = {7, 8, 10, 15, 19};

}  // namespace

// With base 3, "+2" gives 5, "+9" stops at 7 and "-5" stops at 1. With a base of 10 points (-10),
// "+2" gives -12 and "-2" gives -8. An unsigned number replaces the base and is not limited to 7.
int ParseFontSize(std::string_view value, int base)
{
    if (value.empty())
        return base;
    size_t i = SkipBlanks(value, 0);
    char sign = 0;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        sign = value[i++];
    int64_t v = ReadDigits(value, &i);
    if (value.substr(i, 2) == "pt")
        v = -v;
    const int64_t b = base;
    int64_t r = v;
    if (sign == '+') {
        if (b < 0) {
            r = b - v;
            // Zero is neither an index nor a point size, so a step that lands on it becomes one
            // point: base -2 with "-2" gives -1.
            if (r == 0)
                r = -1;
        } else {
            r = b + v;
            if (r > 7)
                r = 7;
        }
    } else if (sign == '-') {
        if (b < 0) {
            r = b + v;
            if (r == 0)
                r = -1;
        } else {
            r = b - v;
            if (r < 1)
                r = 1;
        }
    }
    return Clamped(r);
}

// The default serves only an empty value; text without leading digits gives 0. No sign is read,
// since a negative result means percent.
int ParseLength(std::string_view value, int defaultValue)
{
    if (value.empty())
        return defaultValue;
    size_t i = SkipBlanks(value, 0);
    const int64_t v = ReadDigits(value, &i);
    return static_cast<int>(i < value.size() && value[i] == '%' ? -v : v);
}

int ParseSignedInt(std::string_view value, int defaultValue)
{
    if (value.empty())
        return defaultValue;
    size_t i = SkipBlanks(value, 0);
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    const int64_t v = ReadDigits(value, &i);
    return static_cast<int>(negative ? -v : v);
}

int HtmlFontPoints(int size, int zoom)
{
    if (zoom < 0)
        zoom = 0;
    if (zoom > 4)
        zoom = 4;
    if (size < 0) {
        const int64_t points = -int64_t{size};
        // Ten points at zoom 4 become 10 * 19 / 10 = 19; the division drops any fraction.
        return Clamped(zoom == 2 ? points : points * kZoomTenths[zoom] / 10);
    }
    if (size > 7)
        size = 7;
    if (size == 0)
        size = 1;
    return kPointSizes[size - 1][zoom];
}

// The product is formed in 64 bits, so it cannot overflow before the division. Half the divisor is
// added to the magnitude: 10 * 96 / 72 is (960 + 36) / 72 = 13, and -3 * 1 / 2 gives -2.
int HtmlMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t product = int64_t{a} * b;
    const int64_t half = (c < 0 ? -int64_t{c} : c) / 2;
    // Rounded half away from zero.
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -int64_t{c} : c);
    return Clamped(negative ? -magnitude : magnitude);
}

// Size 3 at zoom 2 is 12 points, which at 96 dpi gives -16.
int HtmlFontHeightForDpi(int size, int zoom, int dpi)
{
    return -HtmlMulDiv(HtmlFontPoints(size, zoom), dpi, 72);
}

int BoundedPixels(int value)
{
    constexpr int kLimit = 0x7FFF;
    return value > kLimit ? kLimit : (value < -kLimit ? -kLimit : value);
}
