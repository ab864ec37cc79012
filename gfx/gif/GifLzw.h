// GIF variable-length LZW: the encoder both writers share and the decoder of the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the LZW data of pixels (each below 2^minCodeSize; larger values are encoded as 0) in
// sub-blocks of at most blockSize bytes each preceded by its length, without the minimum code
// size byte and without the terminator. minCodeSize is 2-8. The string table is an open-addressing
// hash table of 5,003 slots; once the codes up to 4,095 are in use a clear code starts it again.
void LzwEncode(const uint8_t* pixels, size_t count, int32_t minCodeSize, size_t blockSize, std::vector<uint8_t>& out);

// Decodes sub-blocked LZW data (starting at the first sub-block length, after the minimum code
// size byte) into out, at most out.size() pixels; pixels not covered keep their value. A code
// above the next free code is taken as 0. Stops at the end code or at the end of the data.
void LzwDecode(const uint8_t* data, size_t size, int32_t minCodeSize, std::vector<uint8_t>& out);
