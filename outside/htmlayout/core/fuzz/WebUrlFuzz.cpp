// Web addresses from hostile bytes: an address a page or a redirect names, and a reference made
// absolute against it. The input is the base address, then the reference after a NUL byte.
//
// What is parsed prints in a form that parses back to the same scheme, host, port and path, so
// whatever fetches the printed address reaches the site the same-site check saw; and a reference
// without a scheme or host of its own stays on its base's site.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/htmlayout/core/WebUrl.h"

namespace {

void CheckPrintedFormParsesBack(const hl::WebUrl& url)
{
    const std::string text = hl::WebUrlText(url);
    hl::WebUrl again;
    if (!hl::ParseWebUrl(text, again) || again.scheme != url.scheme || again.host != url.host ||
        again.port != url.port || again.path != url.path || hl::WebUrlText(again) != text)
        __builtin_trap();
}

std::string_view Trimmed(std::string_view s)
{
    const char* const blanks = " \t\n\r";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::string_view();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string_view base = input.substr(0, cut);
    const std::string_view reference = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    hl::WebUrl here;
    const bool baseParsed = hl::ParseWebUrl(base, here);
    if (baseParsed)
        CheckPrintedFormParsesBack(here);

    const std::string resolved = hl::ResolveWebUrl(base, reference);
    if (resolved.empty())
        return 0;
    hl::WebUrl there;
    if (!hl::ParseWebUrl(resolved, there) || hl::WebUrlText(there) != resolved)
        __builtin_trap();
    CheckPrintedFormParsesBack(there);
    // A path, query or fragment of the page's own site.
    const std::string_view ref = Trimmed(reference);
    if (ref.find(':') == std::string_view::npos && ref.substr(0, 2) != "//" &&
        (!baseParsed || !hl::SameWebSite(here, there)))
        __builtin_trap();
    return 0;
}
