// Checksums and numbers used throughout the program.
#pragma once

#include <cstdint>
#include <string_view>

// The standard CRC-32 (IEEE 802.3, reflected polynomial 0xEDB88320): the value zlib gives for
// the same bytes. The library cache and user ids key on it, so it must never change.
uint32_t Crc32(const void* data, unsigned length);
inline uint32_t Crc32(std::string_view text)
{
    return Crc32(text.data(), static_cast<unsigned>(text.size()));
}

// rand() modulo n; 0 when n is 0 rather than a division fault.
int RandomInt(int n);
