// Text forms the page engine works with: pages and element HTML are UTF-8, attribute values and
// inner text are UTF-16 (std::u16string; wchar_t is not 16-bit everywhere we build).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hl {

// Invalid input becomes U+FFFD; nothing is ever read beyond the given range.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The encoding a page's bytes are in: a byte-order mark or a charset declaration decides, else
// bytes that are valid UTF-8 are taken as UTF-8 and anything else as GBK.
enum class PageCharset { Utf8, Gbk };
PageCharset DetectPageCharset(const uint8_t* bytes, size_t length);

// ASCII lower case; other bytes unchanged.
std::string AsciiLower(std::string_view text);

}  // namespace hl
