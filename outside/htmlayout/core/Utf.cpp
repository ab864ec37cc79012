/*
 * Converts page text between UTF-8 and UTF-16, lower-cases ASCII, and picks the encoding of a
 * page's bytes. One decoder reads UTF-8 both for the conversion and for the validity test behind
 * the encoding choice, so the two agree on what is malformed. A malformed sequence costs one byte
 * and yields one U+FFFD, which keeps both loops moving. The functions share no state and may be
 * called in any order.
 */
#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed sequences give U+FFFD and consume
// one byte so decoding always makes progress.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // need counts the continuation bytes, cp gathers the payload bits, and min is the smallest
    // value a sequence of this length may carry.
    size_t need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The lead byte is among the bytes left, so need + 1 must remain: E5 AE at the end has 2 left
    // with need 2 and is refused before text[i + k] runs past the view.
    if (text.size() - i <= need) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 AF decodes to 2F, below its minimum of 80, so C0 gives one U+FFFD and the stray AF then
    // gives another.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += need + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = i;
        if (DecodeUtf8(text, i) == kReplacement) {
            // A literal U+FFFD is valid; a malformed sequence consumed exactly one byte.
            if (i - at != 3)
                return false;
        }
    }
    return true;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            // U+20000 leaves v = 0x10000, which makes the pair D840 DC00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate joins only a low one right after it; any other surrogate becomes
        // U+FFFD, and the unit after it is still read on its own.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

PageCharset DetectPageCharset(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return PageCharset::Utf8;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return PageCharset::Utf8;
    // The search covers the first 2048 bytes and stops at the first "charset". A name not listed
    // below decides nothing, so the validity test does.
    const std::string head =
        AsciiLower(std::string_view(reinterpret_cast<const char*>(bytes), length < 2048 ? length : 2048));
    const size_t at = head.find("charset");
    if (at != std::string::npos) {
        size_t p = at + 7;
        while (p < head.size() && (head[p] == ' ' || head[p] == '=' || head[p] == '"' || head[p] == '\''))
            ++p;
        const std::string_view name = std::string_view(head).substr(p, 8);
        if (name.substr(0, 5) == "utf-8" || name.substr(0, 4) == "utf8")
            return PageCharset::Utf8;
        if (name.substr(0, 3) == "gbk" || name.substr(0, 6) == "gb2312" || name.substr(0, 7) == "gb18030")
            return PageCharset::Gbk;
    }
    return IsValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes), length)) ? PageCharset::Utf8
                                                                                       : PageCharset::Gbk;
}

}  // namespace hl
