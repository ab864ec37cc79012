/*
 * Enciphers strings in eight-byte blocks under P and S tables derived from a key. SetKey reloads
 * the starting tables, mixes the key into P, then replaces P and S with the cipher's own output.
 * Encrypt and Decrypt share Blocks, which only reads the tables. Deciphering runs the same rounds
 * with P in reverse order.
 */
#include "foundation/core/CBlowFish.h"

#include "foundation/core/CBlowFishTable.h"
#include "foundation/core/LittleEndian.h"

#include <cstring>
#include <utility>

namespace PublicLib {

namespace {

void LoadInitial(uint32_t (&S)[4][256], uint32_t (&P)[18])
{
    std::memcpy(P, kBlowFishInit, sizeof P);
    std::memcpy(S, kBlowFishInit + 18, sizeof S);
}

}  // namespace

CBlowFish::CBlowFish()
{
    LoadInitial(S_, P_);
}

void CBlowFish::Encipher(uint32_t& L, uint32_t& R) const
{
    for (int i = 0; i < 16; ++i) {
        L ^= P_[i];
        R ^= F(L);
        std::swap(L, R);
    }
    // Undoes the swap of the last round; Decipher relies on this to run the same steps with P
    // reversed.
    std::swap(L, R);
    R ^= P_[16];
    L ^= P_[17];
}

void CBlowFish::Decipher(uint32_t& L, uint32_t& R) const
{
    for (int i = 17; i > 1; --i) {
        L ^= P_[i];
        R ^= F(L);
        std::swap(L, R);
    }
    std::swap(L, R);
    R ^= P_[1];
    L ^= P_[0];
}

void CBlowFish::SetKey(std::string key)
{
    // Without this reload a second SetKey would build on the first key's tables.
    LoadInitial(S_, P_);
    size_t pos = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t w = 0;
        for (int k = 0; k < 4; ++k) {
            uint8_t b = 0;  // an empty key reads zero bytes
            if (!key.empty()) {
                b = static_cast<uint8_t>(key[pos]);
                if (++pos == key.size())
                    pos = 0;
            }
            // Sign extension is part of the schedule: a byte of 0x80 or more sets every bit above
            // its place.
            uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)));
            // The bytes 01 02 03 04 give 0x02030400: four shifts push the first byte out and leave
            // the lowest byte 0.
            w = (w | c) << 8;
        }
        P_[i] ^= w;
    }
    uint32_t L = 0;
    uint32_t R = 0;
    // Each call already uses the entries replaced before it, and L and R carry over from P into
    // the S boxes, so the order is fixed.
    for (int i = 0; i < 18; i += 2) {
        Encipher(L, R);
        P_[i] = L;
        P_[i + 1] = R;
    }
    for (auto& box : S_) {
        for (int j = 0; j < 256; j += 2) {
            Encipher(L, R);
            box[j] = L;
            box[j + 1] = R;
        }
    }
}

template <bool kEncipher>
void CBlowFish::Blocks(std::string& out, std::string in) const
{
    const size_t whole = in.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) {
        uint32_t L = GetLe32(&in[i]);
        uint32_t R = GetLe32(&in[i + 4]);
        if (kEncipher)
            Encipher(L, R);
        else
            Decipher(L, R);
        PutLe32(&in[i], L);
        PutLe32(&in[i + 4], R);
    }
    out = std::move(in);  // the bytes after the last whole block stay as they were
}

void CBlowFish::Encrypt(std::string& out, std::string in)
{
    Blocks<true>(out, std::move(in));
}

void CBlowFish::Decrypt(std::string& out, std::string in)
{
    Blocks<false>(out, std::move(in));
}

}  // namespace PublicLib
