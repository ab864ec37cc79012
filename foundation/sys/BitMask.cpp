/*
 * Packs one bit per number of an inclusive range into bytes, with Test and Set sharing Locate to
 * find the bit.
 */
#include "foundation/sys/BitMask.h"

namespace fund {

BitMask::BitMask(uint32_t lowBit, uint32_t highBit) : low(lowBit), high(highBit)
{
    if (high >= low)
        bits.assign(((high - low) >> 3) + 1, 0);
}

bool BitMask::Locate(uint32_t n, std::size_t* index, uint8_t* mask) const
{
    if (n < low || n > high)
        return false;
    // With low 10, number 21 has offset 11: byte 1, mask 0x10.
    uint32_t offset = n - low;
    *index = offset >> 3;
    *mask = static_cast<uint8_t>(0x80u >> (offset & 7));
    // A default mask spans 0 to 0 but has no bytes, so number 0 is stopped here.
    return *index < bits.size();
}

bool BitMask::Test(uint32_t n) const
{
    std::size_t index;
    uint8_t mask;
    return Locate(n, &index, &mask) && (bits[index] & mask) != 0;
}

void BitMask::Set(uint32_t n, bool on)
{
    std::size_t index;
    uint8_t mask;
    if (!Locate(n, &index, &mask))
        return;
    if (on)
        bits[index] |= mask;
    else
        bits[index] &= static_cast<uint8_t>(~mask);
}

}  // namespace fund
