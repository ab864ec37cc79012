// A bit set over the numbered range [low, high]. The first bit of each byte is its most
// significant one: bit n is bit 7 - ((n - low) & 7) of byte (n - low) >> 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fund {

class BitMask {
public:
    BitMask() = default;
    // All bits clear. A range whose high end lies below its low end holds no bits.
    BitMask(uint32_t low, uint32_t high);

    // False outside the range.
    bool Test(uint32_t n) const;
    // Nothing outside the range.
    void Set(uint32_t n, bool on);

    uint32_t low = 0;
    uint32_t high = 0;
    std::vector<uint8_t> bits;  // ((high - low) >> 3) + 1 bytes

private:
    // The byte and the mask of bit n; false outside the range.
    bool Locate(uint32_t n, std::size_t* index, uint8_t* mask) const;
};

}  // namespace fund
