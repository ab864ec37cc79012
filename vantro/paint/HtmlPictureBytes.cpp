/*
 * Prepares encoded picture bytes in memory for a decoder. ReadRest takes what remains of a stream,
 * and PackedDibToBitmapFile works out from the header fields where the pixels start and puts a
 * 14-byte file header in front. The string is replaced only once all checks have passed.
 */
#include "vantro/paint/HtmlPictureBytes.h"

#include <cstdint>

namespace html_picture_bytes {

namespace {

// Reads n little-endian bytes, highest first, so 28 00 00 00 in hex gives 40. The caller must make
// sure that at + n lies within b.
uint32_t Le(const std::string& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

void PutLe(std::string& b, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool ReadRest(HtmlStream& stream, std::string& out)
{
    out.clear();
    // A rest of exactly kMaxPictureBytes is still accepted.
    int rest = stream.Size() - stream.Tell();
    if (rest <= 0 || rest > kMaxPictureBytes)
        return false;
    out.resize(static_cast<size_t>(rest));
    if (!stream.Read(&out[0], rest)) {
        out.clear();
        return false;
    }
    return true;
}

bool PackedDibToBitmapFile(std::string& bytes)
{
    if (bytes.size() < 12)
        return false;
    uint32_t headerSize = Le(bytes, 0, 4);
    if (headerSize != 12 && headerSize != 40 && headerSize != 108 && headerSize != 124)
        return false;
    // This also covers the field reads below, which reach up to byte 36 of the longer headers.
    if (bytes.size() < headerSize)
        return false;
    uint32_t bitCount = 0;
    uint32_t paletteEntry = 4;
    uint32_t used = 0;
    uint32_t masks = 0;
    if (headerSize == 12) {
        bitCount = Le(bytes, 10, 2);
        paletteEntry = 3;
    } else {
        bitCount = Le(bytes, 14, 2);
        uint32_t compression = Le(bytes, 16, 4);
        used = Le(bytes, 32, 4);
        // BI_BITFIELDS after a plain info header: three colour masks follow it.
        if (headerSize == 40 && compression == 3)
            masks = 12;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    // A zero count stands for the full table at 8 bits or fewer, so 4 bits give 16 entries; deeper
    // formats then have none.
    uint32_t entries = used;
    if (entries == 0 && bitCount <= 8)
        entries = 1u << bitCount;
    if (entries > 256)
        return false;
    // For a 40-byte header at 8 bits with a zero colour count this gives 14 + 40 + 256 * 4 = 1078.
    uint64_t offset = 14 + uint64_t{headerSize} + masks + uint64_t{entries} * paletteEntry;
    if (offset > 14 + bytes.size())
        return false;
    std::string file;
    file.reserve(bytes.size() + 14);
    file += "BM";
    // The header is the two letters, the file size, four reserved zero bytes and the pixel offset:
    // 2 + 4 + 4 + 4 = 14 bytes.
    PutLe(file, static_cast<uint32_t>(bytes.size() + 14), 4);
    PutLe(file, 0, 4);
    PutLe(file, static_cast<uint32_t>(offset), 4);
    file += bytes;
    bytes.swap(file);
    return true;
}

}  // namespace html_picture_bytes
