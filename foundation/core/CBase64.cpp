/*
 * Converts between bytes and Base64 text, writing through a pointer into output sized beforehand.
 * Characters are looked up in a table built at compile time. Decoding fills the full groups first
 * and then appends the last group, the only one where padding is checked.
 */
#include "foundation/core/CBase64.h"

#include <cstdint>

namespace PublicLib {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Character values; everything outside the alphabet counts as 0.
struct Values {
    uint8_t v[256] = {};
    constexpr Values()
    {
        // Stops at 64 so that the array's terminating NUL gets no value of its own.
        for (int i = 0; i < 64; ++i)
            v[static_cast<uint8_t>(kAlphabet[i])] = uint8_t(i);
    }
};

constexpr Values kValues;

uint32_t ValueOf(char c)
{
    // The cast keeps the index in 0 to 255 where char is signed.
    return kValues.v[static_cast<uint8_t>(c)];
}

}  // namespace

void CBase64::Encode(std::string& out, std::string in)
{
    const auto* p = reinterpret_cast<const uint8_t*>(in.data());
    const size_t n = in.size();
    // Rounds up to whole groups, so 4 bytes give 8 characters. The loop and the padding branches
    // below must together write exactly this many.
    out.resize((n + 2) / 3 * 4);
    char* o = &out[0];
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    if (n - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = '=';
    }
}

// The input is a copy, so clearing out does no harm when the caller passes one string for both.
void CBase64::Decode(std::string& out, std::string in)
{
    out.clear();
    const size_t n = in.size();
    if (n == 0)
        return;
    // The last group is the final one to four characters.
    const size_t last = (n - 1) / 4 * 4;
    // Leaves out the last group: 8 characters reserve 3 bytes here, and up to 3 more are appended
    // below.
    out.resize(last / 4 * 3);
    char* o = &out[0];
    for (size_t i = 0; i < last; i += 4) {
        uint32_t v =
            (ValueOf(in[i]) << 18) | (ValueOf(in[i + 1]) << 12) | (ValueOf(in[i + 2]) << 6) | ValueOf(in[i + 3]);
        *o++ = char(v >> 16);
        *o++ = char((v >> 8) & 0xFF);
        *o++ = char(v & 0xFF);
    }
    // Characters missing from a short last group count as padding.
    char c[4] = {'=', '=', '=', '='};
    for (size_t k = 0; last + k < n; ++k)
        c[k] = in[last + k];
    uint32_t v = (ValueOf(c[0]) << 18) | (ValueOf(c[1]) << 12) | (ValueOf(c[2]) << 6) | ValueOf(c[3]);
    // Appending may move the buffer, so o must not be used from here on.
    out += char(v >> 16);
    // A byte is added only when both characters that carry its bits are present: "TWE=" gives two
    // bytes, "TQ==" one.
    if (c[1] != '=' && c[2] != '=')
        out += char((v >> 8) & 0xFF);
    if (c[2] != '=' && c[3] != '=')
        out += char(v & 0xFF);
}

}  // namespace PublicLib
