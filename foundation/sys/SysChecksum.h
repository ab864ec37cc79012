// Checksums and numbers used throughout the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The standard CRC-32 (IEEE 802.3, reflected polynomial 0xEDB88320): the value zlib gives for
// the same bytes. The library cache and user ids key on it, so it must never change.
uint32_t Crc32(const void* data, unsigned length);
inline uint32_t Crc32(std::string_view text)
{
    return Crc32(text.data(), static_cast<unsigned>(text.size()));
}

// One step of the same CRC on a raw register (no start value, no final complement): streams
// that checksum data piece by piece keep the register themselves.
uint32_t Crc32Update(uint32_t reg, const void* data, size_t length);

// rand() modulo n; 0 when n is 0 rather than a division fault.
int RandomInt(int n);
