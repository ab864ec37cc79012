/*
 * Builds the text in front of a list item and chooses which kind of marker a list uses.
 * HtmlMarkerText starts from an empty string and lets Letters or Roman fill it, while decimal
 * numbers and symbols are written directly. SetType changes the marker only for a value it
 * recognises, so an unknown one keeps the earlier choice.
 */
#include "vantro/sections/HtmlListElement.h"

#include <cstdio>

#include "vantro/document/HtmlText.h"

namespace {

// Counts A..Z, AA, AB and so on, with no digit for zero, which is why n - 1 is divided at each
// step. The letters come out last first and are reversed: 28 gives 'B', then 1 gives 'A', so "AB".
// Zero is shown as 1.
void Letters(HtmlString& out, uint32_t n, char first)
{
    if (n == 0)
        n = 1;
    char digits[16];
    int count = 0;
    while (n != 0 && count < 11) {
        digits[count++] = static_cast<char>(first + (n - 1) % 26);
        n = (n - 1) / 26;
    }
    while (count > 0)
        out.AppendChar(digits[--count]);
}

// Takes the largest value that still fits, over and over. The pairs such as CM and IV stand in the
// table in descending order, so 1994 becomes M, CM, XC, IV without a special case. Zero gives an
// empty text.
void Roman(HtmlString& out, uint32_t n, bool upper)
{
    static const uint32_t values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char* const upperNames[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
    static const char* const lowerNames[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    // The marker holds at most 11 characters; a longer numeral is cut there.
    for (int i = 0; i < 13; ++i) {
        while (n >= values[i]) {
            const char* name = upper ? upperNames[i] : lowerNames[i];
            for (const char* p = name; *p; ++p) {
                // The cut falls between characters, not numerals: 3888 ends up as "MMMDCCCLXXX".
                if (out.Length() < 11)
                    out.AppendChar(*p);
            }
            n -= values[i];
        }
    }
}

// True when the value is a beginning of the word, not the reverse: "circ" matches "circle",
// "circles" does not.
bool StartsNoCase(std::string_view value, const char* word)
{
    size_t n = 0;
    while (word[n])
        ++n;
    return value.size() <= n && HtmlCompareNoCaseBytes(value.data(), word, value.size()) == 0;
}

}  // namespace

HtmlString HtmlMarkerText(HtmlMarkerKind kind, uint32_t number)
{
    HtmlString out;
    switch (kind) {
    case HtmlMarkerKind::Decimal: {
        // The longest text, "4294967295.", takes 12 bytes with its zero. Only decimal markers
        // carry a period.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%u.", number);
        out.Assign(buffer);
        break;
    }
    case HtmlMarkerKind::UpperAlpha: Letters(out, number, 'A'); break;
    case HtmlMarkerKind::LowerAlpha: Letters(out, number, 'a'); break;
    case HtmlMarkerKind::UpperRoman: Roman(out, number, true); break;
    case HtmlMarkerKind::LowerRoman: Roman(out, number, false); break;
    case HtmlMarkerKind::Bullet: out.AppendChar(static_cast<char>(0xB7)); break;
    case HtmlMarkerKind::Ring: out.AppendChar(static_cast<char>(0xB0)); break;
    case HtmlMarkerKind::Lozenge: out.AppendChar(static_cast<char>(0xE0)); break;
    }
    return out;
}

void HtmlListElement::SetType(std::string_view type)
{
    // Single letters are case-sensitive and count for ordered and unordered lists alike; the words
    // below count only for unordered ones.
    if (type.size() == 1) {
        switch (type[0]) {
        case 'A': marker = HtmlMarkerKind::UpperAlpha; break;
        case 'a': marker = HtmlMarkerKind::LowerAlpha; break;
        case 'I': marker = HtmlMarkerKind::UpperRoman; break;
        case 'i': marker = HtmlMarkerKind::LowerRoman; break;
        default: break;
        }
        return;
    }
    if (ordered)
        return;
    if (StartsNoCase(type, "circle"))
        marker = HtmlMarkerKind::Ring;
    else if (StartsNoCase(type, "disc"))
        marker = HtmlMarkerKind::Bullet;
    else if (StartsNoCase(type, "square"))
        marker = HtmlMarkerKind::Lozenge;
}

void HtmlListElement::ResetMeasure()
{
    for (auto& item : items)
        item->ResetMeasure();
}
