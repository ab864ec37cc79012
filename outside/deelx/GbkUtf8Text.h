// GBK text seen as UTF-8, so the matcher works on whole characters: a trail byte of a
// two-byte character (which may equal an ASCII letter, '\\' or '|') is never matched, escaped or
// case-folded on its own. Bytes that are no GBK character become private-use code points that
// stand for exactly those bytes, so the conversion loses nothing and the offsets map back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace deelx {

class GbkUtf8Text {
public:
    explicit GbkUtf8Text(const std::string& gbk);

    const std::string& Utf8() const { return utf8_; }
    // The GBK offset of a UTF-8 offset that starts a character (or is the end of the text).
    size_t GbkOffset(size_t utf8Offset) const { return offsets_[utf8Offset]; }
    // The UTF-8 offset just past the character that starts at `utf8Offset`.
    size_t NextChar(size_t utf8Offset) const;

private:
    std::string utf8_;
    std::vector<uint32_t> offsets_;  // one per UTF-8 byte, plus the end
};

}  // namespace deelx
