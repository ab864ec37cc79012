/*
 * Converts text between CP936 and UTF-8 with iconv; the two public functions differ only in the
 * code pages and in how a bad character is measured. Convert collects the output in pieces of up
 * to 256 bytes. Where iconv stops at a character, it writes '?', steps over the length its lead
 * byte implies and goes on.
 */
#include "net/NetText.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// Length of the UTF-8 sequence that a lead byte starts (1 for anything malformed).
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

size_t GbkLength(unsigned char lead)
{
    return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
}

void Convert(const char* to, const char* from, bool fromUtf8, const char* text, std::string& out)
{
    out.clear();
    if (!text || !*text)
        return;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    size_t inLeft = std::strlen(text);
    char* in = const_cast<char*>(text);
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1))
            break;
        // The output buffer is full, the input is not bad: iconv has already advanced in and
        // inLeft, so the next turn resumes there.
        if (errno == E2BIG)
            continue;
        // A character the target lacks, or malformed input: one '?' for the whole character.
        size_t skip =
            fromUtf8 ? Utf8Length(static_cast<unsigned char>(*in)) : GbkLength(static_cast<unsigned char>(*in));
        // A text cut inside its last character, such as a lone 0x81 with inLeft 1, would otherwise
        // wrap inLeft below zero.
        if (skip > inLeft)
            skip = inLeft;
        in += skip;
        inLeft -= skip;
        out += '?';
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
}

}  // namespace

void NetAnsiToUtf8(const char* text, std::string& out)
{
    Convert("UTF-8", "CP936", false, text, out);
}

void NetUtf8ToAnsi(const char* text, std::string& out)
{
    Convert("CP936", "UTF-8", true, text, out);
}
