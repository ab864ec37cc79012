/*
 * Tells web addresses by their scheme alone; the rest of the text is not checked.
 */
#include "app/WebAddress.h"

#include <cctype>
#include <cstring>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (text.size() <= n)
        return false;
    // Only the text is lowered, so prefixes must be given in lower case.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

bool IsWebAddress(const std::string& text)
{
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
}
