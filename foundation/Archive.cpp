/*
 * Stores strings in an Archive as a four-byte length, low byte first, followed by the bytes. The
 * default Seek does nothing.
 */
#include "foundation/Archive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

void Archive::Seek(int, int)
{
}

void WriteString(Archive& stream, const std::string& text)
{
    uint32_t length = static_cast<uint32_t>(text.size());
    unsigned char bytes[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    stream.Write(bytes, 4);
    stream.Write(text.data(), static_cast<int>(text.size()));
}

bool ReadString(Archive& stream, std::string& text)
{
    // If the prefix cannot be read, length stays 0 and the result is an empty string with true.
    unsigned char bytes[4] = {0, 0, 0, 0};
    uint32_t length = 0;
    if (stream.Read(bytes, 4))
        length = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    // Read takes its count as an int.
    if (length > 0x7FFFFFFFu)
        return false;
    // Read in bounded pieces: the buffer only grows by what the stream really delivers.
    constexpr uint32_t kPiece = 64 * 1024;
    std::vector<char> buffer;
    uint32_t done = 0;
    while (done < length) {
        // A length of 150000 is read as 65536, 65536 and 18928.
        uint32_t piece = std::min(kPiece, length - done);
        buffer.resize(done + piece);
        if (!stream.Read(buffer.data() + done, static_cast<int>(piece)))
            return false;
        done += piece;
    }
    // Text stops at the first NUL, though the whole length has been consumed.
    size_t used = buffer.empty() ? 0 : strnlen(buffer.data(), buffer.size());
    text.assign(buffer.data() ? buffer.data() : "", used);
    return true;
}
