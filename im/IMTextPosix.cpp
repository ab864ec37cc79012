/*
 * Converts through byte strings in UTF-16LE order, so the result does not depend on the machine's
 * byte order. Both directions share one iconv loop that substitutes what cannot be converted and
 * carries on.
 */
#include "im/IMText.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Converts the bytes; a character the target lacks, or a malformed one, becomes `replacement` and
// the input goes on after that character.
void Convert(const char* to, const char* from, const char* data, size_t bytes, bool fromGbk,
             const std::string& replacement, std::string& out)
{
    out.clear();
    if (bytes == 0)
        return;
    // When iconv lacks one of the encodings, out stays empty.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    char* in = const_cast<char*>(data);
    size_t inLeft = bytes;
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1))
            break;
        // The 256-byte buffer was full: iconv has already advanced the input, so the next round
        // continues where it stopped.
        if (errno == E2BIG)
            continue;
        const unsigned char lead = static_cast<unsigned char>(*in);
        // In GBK a lead byte of 0x81 to 0xFE starts a two-byte character and any other byte stands
        // alone; a UTF-16 unit is always two bytes. The clamp below keeps inLeft from wrapping
        // under zero when the input ends inside a character.
        size_t skip = fromGbk ? (lead >= 0x81 && lead <= 0xFE ? 2 : 1) : 2;
        if (skip > inLeft)
            skip = inLeft;
        in += skip;
        inLeft -= skip;
        out += replacement;
        // Puts the converter back into its initial state before it reads on after the skipped
        // bytes.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
}

}  // namespace

void IMWideToAnsi(const std::u16string& text, std::string& out)
{
    std::string units;
    for (char16_t c : text) {
        units += static_cast<char>(c & 0xFF);
        units += static_cast<char>(c >> 8);
    }
    Convert("CP936", "UTF-16LE", units.data(), units.size(), false, "?", out);
}

void IMAnsiToWide(const std::string& text, std::u16string& out)
{
    std::string units;
    // The explicit length 2 keeps the zero byte, making the replacement one whole UTF-16LE unit; a
    // single byte would misalign everything after it.
    Convert("UTF-16LE", "CP936", text.data(), text.size(), true, std::string("?\0", 2), units);
    out.clear();
    for (size_t i = 0; i + 1 < units.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(units[i]) |
                                     (static_cast<unsigned char>(units[i + 1]) << 8));
}
