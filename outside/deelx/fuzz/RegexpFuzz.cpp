// Patterns and texts from hostile bytes, both GBK as the program has them: the input is the
// pattern, a NUL byte, then the text (a first byte of 0x01 asks for case-insensitive matching and
// is not part of the pattern). The pattern is compiled, the whole text matched, and every match
// replaced, under the layer's match limit. A replacement keeps each byte outside the matches, so
// replacing with nothing can only shorten the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "outside/deelx/CRegexp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int flags = NO_FLAG;
    if (!input.empty() && input[0] == '\x01') {
        flags = IGNORECASE;
        input.remove_prefix(1);
    }
    const size_t nul = input.find('\0');
    const std::string pattern(input.substr(0, nul));
    const std::string text(nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));

    CRegexp regexp;
    if (!regexp.Compile(pattern, flags))
        return 0;
    regexp.MatchExact(text);
    bool complete = false;
    if (regexp.Replace(text, "", &complete).size() > text.size())
        std::abort();
    regexp.Replace(text, "^_^", &complete);
    return 0;
}
