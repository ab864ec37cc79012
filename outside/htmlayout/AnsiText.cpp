/*
 * Turns page bytes into text: code-page bytes become UTF-16 by measuring and then converting, and
 * whole pages become UTF-8 after their charset is detected.
 */
#include "outside/htmlayout/AnsiText.h"

#include <climits>

#include "outside/htmlayout/core/Utf.h"

namespace htmlayout {

std::u16string MultiByteToU16(UINT codePage, std::string_view text)
{
    // MultiByteToWideChar takes an int length, so anything longer gives an empty result rather
    // than a wrapped count.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::u16string out(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<WCHAR*>(&out[0]), n);
    return out;
}

std::string PageTextUtf8(std::string_view bytes)
{
    if (hl::DetectPageCharset(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) == hl::PageCharset::Gbk)
        return hl::Utf16ToUtf8(MultiByteToU16(936, bytes));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return std::string(bytes);
}

}  // namespace htmlayout
