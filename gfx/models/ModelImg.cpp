/*
 * Reads a picture entry, accepts it only as a PNG, and keeps its pixels with the rows turned
 * upside down.
 */
#include "gfx/models/ModelImg.h"

#include <cstring>
#include <string_view>

#include "common/picture/DecodedPicture.h"

bool ModelImg::Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index)
{
    index_ = index;
    std::vector<unsigned char> bytes;
    if (!ReadWholeEntry(archivePath, entryName, nullptr, bytes, index))
        return false;
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    DecodedPicture picture;
    // The signature is tested before decoding, so data in another format is refused whatever the
    // decoder could read.
    if (bytes.size() < sizeof(kPngSignature) || std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) != 0 ||
        !DecodedPicture::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), picture) ||
        picture.empty())
        return false;
    width_ = picture.width;
    height_ = picture.height;
    bytesPerPixel_ = 4;
    const size_t row = size_t(width_) * 4;
    pixels_.resize(row * size_t(height_));
    // Row y lands at height - 1 - y: with 3 rows, row 0 becomes row 2. The source offset counts
    // whole pixels, the target offset bytes.
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels_.data() + size_t(height_ - 1 - y) * row, picture.pixels.data() + size_t(y) * size_t(width_),
                    row);
    return true;
}
