/*
 * Computes CRC-32 one byte at a time from a table built at compile time, and draws bounded numbers
 * from the C library's shared rand() sequence.
 */
#include "foundation/sys/SysChecksum.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Eight single-bit steps per index: 128 shifts down to 1, then becomes 0xEDB88320.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t Crc32Update(uint32_t reg, const void* data, size_t length)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i)
        reg = kCrcTable[(reg ^ p[i]) & 0xFF] ^ (reg >> 8);
    return reg;
}

uint32_t Crc32(const void* data, unsigned length)
{
    // Empty input gives 0.
    return ~Crc32Update(0xFFFFFFFFu, data, length);
}

int RandomInt(int n)
{
    return n == 0 ? 0 : std::rand() % n;
}
