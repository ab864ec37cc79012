/*
 * Computes MD5 over a whole string. Digest sets up the context, feeds the text through Update,
 * lets Final append padding and length, and then zeroes the context. Update gathers bytes in
 * buffer_ and passes full 64-byte blocks to Transform, which folds each into state_. Final reuses
 * Update for its own padding, so the bit count must be taken before that call.
 */
#include "foundation/core/CMD5.h"

#include "foundation/core/LittleEndian.h"

#include <cstring>

namespace PublicLib {

namespace {

// S must lie between 1 and 31, because a shift by 32 is undefined for a 32-bit word.
template <int S>
uint32_t Rotl(uint32_t x)
{
    return (x << S) | (x >> (32 - S));
}

// The four rounds' functions, written so that the operand finished last (b) passes through as few
// operations as possible: the chain of steps, not the arithmetic, bounds the speed.
inline uint32_t F(uint32_t b, uint32_t c, uint32_t d)
{
    return d ^ (b & (c ^ d));
}
inline uint32_t H(uint32_t b, uint32_t c, uint32_t d)
{
    return b ^ (c ^ d);
}
inline uint32_t I(uint32_t b, uint32_t c, uint32_t d)
{
    return c ^ (b | ~d);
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

// Runs the 64 steps on a copy of the state. The block needs 64 readable bytes but no alignment,
// since GetLe32 reads it byte by byte.
void CMD5::Transform(const uint8_t block[64])
{
    // Unrolled, so that every shift and word index is a constant; the words are read from the
    // block where they are used, leaving no copy of the message behind. The constants are
    // floor(|sin(i + 1)| * 2^32) for steps i = 0..63.
    auto x = [block](int i) { return GetLe32(block + i * 4); };
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
// Each step overwrites its first operand; the calls rotate the roles of a, d, c and b, so no
// values have to be moved between variables. Here i is the word index and t the step's constant.
#define MD5_STEP(f, a, b, c, d, i, t, s) a = b + Rotl<s>((a + x(i) + t) + f(b, c, d))
// (b & d) | (c & ~d): the two halves share no bit, so they may be added, and c & ~d is ready
// before b is.
#define MD5_STEP_G(a, b, c, d, i, t, s) a = b + Rotl<s>(((a + x(i) + t) + (c & ~d)) + (b & d))
    MD5_STEP(F, a, b, c, d, 0, 0xD76AA478, 7);
    MD5_STEP(F, d, a, b, c, 1, 0xE8C7B756, 12);
    MD5_STEP(F, c, d, a, b, 2, 0x242070DB, 17);
    MD5_STEP(F, b, c, d, a, 3, 0xC1BDCEEE, 22);
    MD5_STEP(F, a, b, c, d, 4, 0xF57C0FAF, 7);
    MD5_STEP(F, d, a, b, c, 5, 0x4787C62A, 12);
    MD5_STEP(F, c, d, a, b, 6, 0xA8304613, 17);
    MD5_STEP(F, b, c, d, a, 7, 0xFD469501, 22);
    MD5_STEP(F, a, b, c, d, 8, 0x698098D8, 7);
    MD5_STEP(F, d, a, b, c, 9, 0x8B44F7AF, 12);
    MD5_STEP(F, c, d, a, b, 10, 0xFFFF5BB1, 17);
    MD5_STEP(F, b, c, d, a, 11, 0x895CD7BE, 22);
    MD5_STEP(F, a, b, c, d, 12, 0x6B901122, 7);
    MD5_STEP(F, d, a, b, c, 13, 0xFD987193, 12);
    MD5_STEP(F, c, d, a, b, 14, 0xA679438E, 17);
    MD5_STEP(F, b, c, d, a, 15, 0x49B40821, 22);

    // The second round reads word (5i + 1) mod 16 for i = 0..15: 1, 6, 11, 0 and so on.
    MD5_STEP_G(a, b, c, d, 1, 0xF61E2562, 5);
    MD5_STEP_G(d, a, b, c, 6, 0xC040B340, 9);
    MD5_STEP_G(c, d, a, b, 11, 0x265E5A51, 14);
    MD5_STEP_G(b, c, d, a, 0, 0xE9B6C7AA, 20);
    MD5_STEP_G(a, b, c, d, 5, 0xD62F105D, 5);
    MD5_STEP_G(d, a, b, c, 10, 0x02441453, 9);
    MD5_STEP_G(c, d, a, b, 15, 0xD8A1E681, 14);
    MD5_STEP_G(b, c, d, a, 4, 0xE7D3FBC8, 20);
    MD5_STEP_G(a, b, c, d, 9, 0x21E1CDE6, 5);
    MD5_STEP_G(d, a, b, c, 14, 0xC33707D6, 9);
    MD5_STEP_G(c, d, a, b, 3, 0xF4D50D87, 14);
    MD5_STEP_G(b, c, d, a, 8, 0x455A14ED, 20);
    MD5_STEP_G(a, b, c, d, 13, 0xA9E3E905, 5);
    MD5_STEP_G(d, a, b, c, 2, 0xFCEFA3F8, 9);
    MD5_STEP_G(c, d, a, b, 7, 0x676F02D9, 14);
    MD5_STEP_G(b, c, d, a, 12, 0x8D2A4C8A, 20);

    // The third round reads word (3i + 5) mod 16: 5, 8, 11, 14, 1 and so on.
    MD5_STEP(H, a, b, c, d, 5, 0xFFFA3942, 4);
    MD5_STEP(H, d, a, b, c, 8, 0x8771F681, 11);
    MD5_STEP(H, c, d, a, b, 11, 0x6D9D6122, 16);
    MD5_STEP(H, b, c, d, a, 14, 0xFDE5380C, 23);
    MD5_STEP(H, a, b, c, d, 1, 0xA4BEEA44, 4);
    MD5_STEP(H, d, a, b, c, 4, 0x4BDECFA9, 11);
    MD5_STEP(H, c, d, a, b, 7, 0xF6BB4B60, 16);
    MD5_STEP(H, b, c, d, a, 10, 0xBEBFBC70, 23);
    MD5_STEP(H, a, b, c, d, 13, 0x289B7EC6, 4);
    MD5_STEP(H, d, a, b, c, 0, 0xEAA127FA, 11);
    MD5_STEP(H, c, d, a, b, 3, 0xD4EF3085, 16);
    MD5_STEP(H, b, c, d, a, 6, 0x04881D05, 23);
    MD5_STEP(H, a, b, c, d, 9, 0xD9D4D039, 4);
    MD5_STEP(H, d, a, b, c, 12, 0xE6DB99E5, 11);
    MD5_STEP(H, c, d, a, b, 15, 0x1FA27CF8, 16);
    MD5_STEP(H, b, c, d, a, 2, 0xC4AC5665, 23);

    // The fourth round reads word 7i mod 16: 0, 7, 14, 5 and so on.
    MD5_STEP(I, a, b, c, d, 0, 0xF4292244, 6);
    MD5_STEP(I, d, a, b, c, 7, 0x432AFF97, 10);
    MD5_STEP(I, c, d, a, b, 14, 0xAB9423A7, 15);
    MD5_STEP(I, b, c, d, a, 5, 0xFC93A039, 21);
    MD5_STEP(I, a, b, c, d, 12, 0x655B59C3, 6);
    MD5_STEP(I, d, a, b, c, 3, 0x8F0CCC92, 10);
    MD5_STEP(I, c, d, a, b, 10, 0xFFEFF47D, 15);
    MD5_STEP(I, b, c, d, a, 1, 0x85845DD1, 21);
    MD5_STEP(I, a, b, c, d, 8, 0x6FA87E4F, 6);
    MD5_STEP(I, d, a, b, c, 15, 0xFE2CE6E0, 10);
    MD5_STEP(I, c, d, a, b, 6, 0xA3014314, 15);
    MD5_STEP(I, b, c, d, a, 13, 0x4E0811A1, 21);
    MD5_STEP(I, a, b, c, d, 4, 0xF7537E82, 6);
    MD5_STEP(I, d, a, b, c, 11, 0xBD3AF235, 10);
    MD5_STEP(I, c, d, a, b, 2, 0x2AD7D2BB, 15);
    MD5_STEP(I, b, c, d, a, 9, 0xEB86D391, 21);
#undef MD5_STEP
#undef MD5_STEP_G
    // Adding to the state from before the block chains the blocks; without it the 64 steps could
    // be run backwards.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void CMD5::Update(const uint8_t* data, size_t length)
{
    // The count is in bits, so shifting by 3 gives bytes, and the low six bits of that are the
    // fill of buffer_.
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
        // With 60 bytes buffered and 100 arriving, room is 4: those complete the buffer, one block
        // is read straight from data at offset 4, and the 32 bytes from offset 68 go to the
        // buffer's start.
        for (i = room; i + 63 < length; i += 64)
            Transform(data + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(buffer_ + index, data + i, length - i);
}

void CMD5::Final(uint8_t digest[16])
{
    // Saved before padding, since Update counts the padding bytes too.
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = uint8_t(count_[0] >> (8 * i));
        bits[i + 4] = uint8_t(count_[1] >> (8 * i));
    }
    static const uint8_t kPadding[64] = {0x80};
    size_t index = (count_[0] >> 3) & 63;
    // The padding must end at 56 mod 64 to leave room for the eight length bytes. With 3 bytes
    // buffered it is 53 long; with 60 it is 60 and runs into a second block. It lies between 1 and
    // 64, so kPadding suffices.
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
    // Needed on every call, because the previous digest left the state zeroed rather than at its
    // starting values.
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
