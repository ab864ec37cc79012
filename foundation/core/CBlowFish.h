// The game protocol's own Blowfish variant: the session token of map requests is enciphered with
// it, and the map server expects exactly this form. It differs from the published cipher in three
// places: the round function takes S0 from the lowest byte, blocks are two little-endian words,
// and the key schedule reads key bytes sign-extended and shifted so that the first of every four
// drops out. Blocks are enciphered one by one (no chaining, no padding); a partial last block is
// copied unchanged, so the output is always as long as the input.
#pragma once

#include <cstdint>
#include <string>

namespace PublicLib {

class CBlowFish {
public:
    // Starts from the unkeyed table; SetKey belongs before the first Encrypt or Decrypt.
    CBlowFish();
    virtual ~CBlowFish() = default;

    void SetKey(std::string key);
    // Inputs are taken by value, so output and input may be the same string.
    void Encrypt(std::string& out, std::string in);
    void Decrypt(std::string& out, std::string in);

private:
    void Encipher(uint32_t& L, uint32_t& R) const;
    void Decipher(uint32_t& L, uint32_t& R) const;
    uint32_t F(uint32_t x) const
    {
        return ((S_[0][x & 0xFF] + S_[1][(x >> 8) & 0xFF]) ^ S_[2][(x >> 16) & 0xFF]) + S_[3][x >> 24];
    }
    template <bool kEncipher>
    void Blocks(std::string& out, std::string in) const;

    uint32_t S_[4][256];
    uint32_t P_[18];
};

}  // namespace PublicLib
