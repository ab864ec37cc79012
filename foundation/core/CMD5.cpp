#include "foundation/core/CMD5.h"

#include "foundation/core/LittleEndian.h"

#include <cstring>

namespace PublicLib {

namespace {

// floor(|sin(i + 1)| * 2^32) for i = 0..63.
const uint32_t kT[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

// Left-rotation amounts, four per round.
const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t Rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

}  // namespace

CMD5::CMD5()
{
    Init();
}

void CMD5::Init()
{
    state_[0] = 0x67452301;
    state_[1] = 0xEFCDAB89;
    state_[2] = 0x98BADCFE;
    state_[3] = 0x10325476;
    count_[0] = count_[1] = 0;
    std::memset(buffer_, 0, sizeof buffer_);
}

void CMD5::Transform(const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = GetLe32(block + i * 4);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        switch (i / 16) {
        case 0:
            f = (b & c) | (~b & d);
            g = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
            break;
        }
        uint32_t next = b + Rotl(a + f + kT[i] + x[g], kShift[i / 16][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    std::memset(x, 0, sizeof x);
}

void CMD5::Update(const uint8_t* data, size_t length)
{
    size_t index = (count_[0] >> 3) & 63;
    // The bit count is 64 bits wide, kept as two words.
    uint64_t bits = (uint64_t(count_[1]) << 32 | count_[0]) + uint64_t(length) * 8;
    count_[0] = uint32_t(bits);
    count_[1] = uint32_t(bits >> 32);
    size_t i = 0;
    const size_t room = 64 - index;
    if (length >= room) {
        std::memcpy(buffer_ + index, data, room);
        Transform(buffer_);
        for (i = room; i + 63 < length; i += 64)
            Transform(data + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(buffer_ + index, data + i, length - i);
}

void CMD5::Final(uint8_t digest[16])
{
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = uint8_t(count_[0] >> (8 * i));
        bits[i + 4] = uint8_t(count_[1] >> (8 * i));
    }
    static const uint8_t kPadding[64] = {0x80};
    size_t index = (count_[0] >> 3) & 63;
    size_t padLength = index < 56 ? 56 - index : 120 - index;
    Update(kPadding, padLength);
    Update(bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k)
            digest[i * 4 + k] = uint8_t(state_[i] >> (8 * k));
    }
}

void CMD5::Digest(std::string& out, std::string in)
{
    Init();
    Update(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    uint8_t digest[16];
    Final(digest);
    out.assign(reinterpret_cast<const char*>(digest), sizeof digest);
    std::memset(state_, 0, sizeof state_);
    std::memset(count_, 0, sizeof count_);
    std::memset(buffer_, 0, sizeof buffer_);
}

}  // namespace PublicLib
