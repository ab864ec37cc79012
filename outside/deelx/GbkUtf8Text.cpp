/*
 * Turns GBK bytes into UTF-8 and records, for each UTF-8 byte, where its source character began.
 * The constructor walks the text once, looks pairs up in a shared table, and appends to the string
 * and the offset list in step. Bytes without a mapping become private code points, so malformed
 * input is still converted.
 */
#include "outside/deelx/GbkUtf8Text.h"

#include "outside/deelx/GbkTable.h"

namespace deelx {

namespace {

// Pairs that are no character and lone bytes get code points of their own in planes 15 and 16:
// never letters, never equal to anything GBK can spell.
constexpr char32_t kPairPrivate = 0xF0000;
constexpr char32_t kBytePrivate = 0x100000;

// Built on first use and shared by all conversions afterwards; initialisation of a local static is
// thread-safe, and the table is only read from then on.
const char16_t* Table()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(kGbkTableSize, 0);
        FillGbkTable(t.data());
        return t;
    }();
    return table.data();
}

// Expects no surrogates; the constructor filters them out. 0x4E2D takes the three-byte branch and
// becomes E4 B8 AD, while the private code points take the four-byte one.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The range check also keeps GbkTableIndex within the table.
bool IsTrail(unsigned char c)
{
    return c >= kGbkTrailFirst && c <= kGbkTrailLast && c != 0x7F;
}

}  // namespace

GbkUtf8Text::GbkUtf8Text(const std::string& gbk)
{
    const char16_t* table = Table();
    utf8_.reserve(gbk.size() * 3 / 2);
    offsets_.reserve(gbk.size() * 3 / 2 + 1);
    size_t i = 0;
    while (i < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        char32_t c;
        size_t width = 1;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= kGbkLeadFirst && lead <= kGbkLeadLast && i + 1 < gbk.size() &&
                   IsTrail(static_cast<unsigned char>(gbk[i + 1]))) {
            const auto trail = static_cast<unsigned char>(gbk[i + 1]);
            char16_t unit = table[GbkTableIndex(lead, trail)];
            // A surrogate would not be a character on its own; GBK maps to none, but be sure.
            c = unit != 0 && (unit < 0xD800 || unit > 0xDFFF) ? char32_t(unit)
                                                              : kPairPrivate + ((char32_t(lead) << 8) | trail);
            width = 2;
        } else {
            // Only the lead is consumed, so the next byte is judged on its own: 81 20 becomes
            // U+100081 and then a plain space.
            c = kBytePrivate + lead;
        }
        size_t before = utf8_.size();
        AppendUtf8(utf8_, c);
        // Each byte of a character gets the same GBK offset: "A" followed by D6 D0 gives 0, 1, 1,
        // 1, and the final entry 3 added after the loop.
        offsets_.insert(offsets_.end(), utf8_.size() - before, static_cast<uint32_t>(i));
        i += width;
    }
    offsets_.push_back(static_cast<uint32_t>(gbk.size()));
}

size_t GbkUtf8Text::NextChar(size_t utf8Offset) const
{
    size_t next = utf8Offset + 1;
    while (next < utf8_.size() && (static_cast<unsigned char>(utf8_[next]) & 0xC0) == 0x80)
        ++next;
    return next;
}

}  // namespace deelx
