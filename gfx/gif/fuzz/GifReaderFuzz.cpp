// GIF bytes from anywhere: read, every image decoded, written back and read again. A small
// animation whose images lie on the screen and name only colours of the global table is then
// optimised at both levels: it shows the same frames as before.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/gif/GifOptimizer.h"
#include "gfx/gif/GifStream.h"
#include "gfx/gif/tests/GifTestFrames.h"
#include "testing/FuzzSupport.h"

namespace {

bool PlainAnimation(const GifStream& stream)
{
    if (!stream.globalColormap || stream.globalColormap->colors.empty() || stream.images.empty() ||
        stream.images.size() > 8 || stream.screenWidth == 0 || stream.screenHeight == 0 ||
        static_cast<size_t>(stream.screenWidth) * stream.screenHeight > 4096)
        return false;
    const size_t colours = stream.globalColormap->colors.size();
    for (const auto& im : stream.images) {
        if (im->localColormap || im->disposal > 3 || im->width == 0 || im->height == 0 ||
            im->left + im->width > stream.screenWidth || im->top + im->height > stream.screenHeight ||
            im->transparent >= static_cast<int>(colours) ||
            im->pixels.size() != static_cast<size_t>(im->width) * im->height)
            return false;
        for (uint8_t p : im->pixels)
            if (p >= colours)
                return false;
    }
    return true;
}

}  // namespace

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

    if (out.empty() || !PlainAnimation(*stream))
        return 0;
    const auto shown = giftest::RenderFrames(*stream);
    for (int32_t level : {1, 2}) {
        auto copy = ReadGifBytes(out.data(), out.size());
        felbix_fuzz::Check(copy && OptimizeAnimation(*copy, level));
        std::vector<uint8_t> optimised;
        felbix_fuzz::Check(WriteGifBytes(*copy, optimised));
        auto reread = ReadGifBytes(optimised.data(), optimised.size());
        felbix_fuzz::Check(reread && giftest::RenderFrames(*reread) == shown);
    }
    return 0;
}
