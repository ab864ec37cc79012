/*
 * Converts between bytes and Base64 text, three bytes to four characters through a 24-bit value.
 * Both directions treat the final group apart, since only there does padding matter.
 */
#include "foundation/CBase64.h"

#include <cstdint>

namespace PublicLib {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint32_t ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return uint32_t(c - 'A');
    if (c >= 'a' && c <= 'z')
        return uint32_t(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return uint32_t(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Padding and characters outside the alphabet count as zero bits; nothing is rejected.
    return 0;
}

}  // namespace

// The input is a copy, so the same string may be passed as both arguments.
void CBase64::Encode(std::string& out, std::string in)
{
    out.clear();
    out.reserve((in.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const uint8_t*>(in.data());
    size_t n = in.size();
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left gives two characters: "M" (0x4D) splits into 19 and 16, hence "TQ==".
    if (n - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
}

void CBase64::Decode(std::string& out, std::string in)
{
    out.clear();
    const size_t n = in.size();
    // Also keeps n - 1 below from wrapping around.
    if (n == 0)
        return;
    out.reserve(n / 4 * 3 + 3);
    // The last group is the final one to four characters.
    const size_t last = (n - 1) / 4 * 4;
    // Every group before the last yields three bytes, even if it contains '='.
    for (size_t i = 0; i < last; i += 4) {
        uint32_t v = (ValueOf(in[i]) << 18) | (ValueOf(in[i + 1]) << 12) | (ValueOf(in[i + 2]) << 6) | ValueOf(in[i + 3]);
        out += char(v >> 16);
        out += char((v >> 8) & 0xFF);
        out += char(v & 0xFF);
    }
    // Characters missing from a short last group count as padding.
    char c[4] = {'=', '=', '=', '='};
    for (size_t k = 0; last + k < n; ++k)
        c[k] = in[last + k];
    uint32_t v = (ValueOf(c[0]) << 18) | (ValueOf(c[1]) << 12) | (ValueOf(c[2]) << 6) | ValueOf(c[3]);
    // The last group gives at least one byte. "TQ==" yields only "M", and "TWE=" yields "Ma".
    out += char(v >> 16);
    if (c[1] != '=' && c[2] != '=')
        out += char((v >> 8) & 0xFF);
    if (c[2] != '=' && c[3] != '=')
        out += char(v & 0xFF);
}

}  // namespace PublicLib
