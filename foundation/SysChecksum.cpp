/*
 * Computes CRC-32 one byte at a time from a table built at compile time.
 */
#include "foundation/SysChecksum.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Eight shifts, one per bit of the index, low bit first.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t Crc32(const void* data, unsigned length)
{
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned i = 0; i < length; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    // With no bytes, the initial all-ones value inverts to 0.
    return ~crc;
}

int RandomInt(int n)
{
    return n == 0 ? 0 : std::rand() % n;
}
