/*
 * Compares, searches and hashes texts byte by byte and checks relative paths. FindNoCase and
 * HtmlCompareNoCase both rest on HtmlCompareNoCaseBytes, which tracks lead bytes so that the
 * second byte of a character is not folded. KeywordHash folds every ASCII letter, so texts that
 * compare equal also hash equal.
 */
#include "vantro/text/HtmlText.h"

#include <cstring>

int HtmlCompareNoCaseBytes(const char* a, const char* b, size_t count)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    // Both texts are equal up to i, so a trail byte is one in both.
    bool trail = false;
    for (size_t i = 0; i < count; ++i) {
        unsigned char cx = x[i];
        unsigned char cy = y[i];
        if (!trail) {
            cx = HtmlFoldAscii(cx);
            cy = HtmlFoldAscii(cy);
        }
        if (cx != cy)
            return cx < cy ? -1 : 1;
        // Both bytes are zero here, so both texts end together; this also keeps the unlimited
        // count of HtmlCompareNoCase from running past the end.
        if (cx == 0)
            return 0;
        trail = !trail && HtmlIsLeadByte(x[i]);
    }
    return 0;
}

int HtmlCompareNoCase(const char* a, const char* b)
{
    return HtmlCompareNoCaseBytes(a, b, static_cast<size_t>(-1));
}

int FindNoCase(const char* haystack, const char* needle)
{
    if (!haystack || !*haystack)
        return -1;
    const size_t hayLength = std::strlen(haystack);
    const size_t needleLength = needle ? std::strlen(needle) : 0;
    if (needleLength > hayLength)
        return -1;
    for (size_t i = 0; i + needleLength <= hayLength; ++i) {
        // Each try starts as if at the beginning of a character, whatever byte precedes it.
        if (HtmlCompareNoCaseBytes(haystack + i, needle, needleLength) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

uint32_t KeywordHash(const char* name, uint32_t length)
{
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        // Byte 0xB0 enters as 0xFFFFFFB0. For "ab", 'A' gives 65, then 66 ^ 130 gives 192.
        const uint32_t extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
        h = extended ^ (h << 1);
    }
    return h;
}

bool HtmlIsSafeRelativePath(std::string_view path)
{
    if (path.empty() || path[0] == '\\' || path[0] == '/')
        return false;
    size_t dots = 0;
    bool onlyDots = true;
    // Judges the component just read: "..", "..." and ".. " are refused, while "." and "..a" pass.
    auto componentIsSafe = [&] { return !(onlyDots && dots >= 2); };
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // Skips the trail byte, which may have the value of a backslash. A lead byte at the very
        // end has no partner and counts as an ordinary character.
        if (HtmlIsLeadByte(c) && i + 1 < path.size()) {
            ++i;
            onlyDots = false;
            continue;
        }
        if (c == ':')
            return false;
        if (c == '\\' || c == '/') {
            if (!componentIsSafe())
                return false;
            dots = 0;
            onlyDots = true;
        } else if (c == '.') {
            ++dots;
        } else if (c != ' ') {
            onlyDots = false;
        }
    }
    // The last component has no separator after it, so it is judged here.
    return componentIsSafe();
}
