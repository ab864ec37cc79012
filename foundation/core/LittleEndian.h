// 32-bit little-endian words in byte buffers: the order of the program's stored lengths, the
// script-value frame and the ciphers' blocks, whatever the machine's own order.
#pragma once

#include <cstdint>

inline uint32_t GetLe32(const void* in)
{
    const auto* b = static_cast<const unsigned char*>(in);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline void PutLe32(void* out, uint32_t v)
{
    auto* b = static_cast<unsigned char*>(out);
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
    b[2] = uint8_t(v >> 16);
    b[3] = uint8_t(v >> 24);
}
