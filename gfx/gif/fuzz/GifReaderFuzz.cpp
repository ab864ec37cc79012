// GIF bytes from anywhere: read, every image decoded, written back and read again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/gif/GifStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto stream = ReadGifBytes(data, size);
    if (!stream)
        return 0;
    size_t pixels = 0;
    for (auto& im : stream->images) {
        pixels += static_cast<size_t>(im->width) * im->height;
        if (pixels > (size_t{1} << 24))
            return 0;
        UncompressImage(*im);
    }
    std::vector<uint8_t> out;
    if (WriteGifBytes(*stream, out))
        ReadGifBytes(out.data(), out.size());
    return 0;
}
