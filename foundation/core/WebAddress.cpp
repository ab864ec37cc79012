/*
 * Looks for control characters in the whole text first, then compares its start with each scheme.
 */
#include "foundation/core/WebAddress.h"

#include <cctype>
#include <cstring>

bool IsWebAddress(const std::string& text)
{
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    for (const char* scheme : {"http://", "https://"}) {
        const size_t n = std::strlen(scheme);
        if (text.size() <= n)
            continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[i])) == scheme[i];
        if (same)
            return true;
    }
    return false;
}
