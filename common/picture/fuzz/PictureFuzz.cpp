// Picture files from anywhere through the checked decoder: each is decoded or refused, never read
// beyond; a decoded picture has its pixels, premultiplied, and decodes the same again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/picture/DecodedPicture.h"
#include "testing/FuzzSupport.h"

// DevIL's own leaks, inside DecodedPicture's call, matched by the DevIL function that makes the
// lost allocation: its GIF reader loses the 768-byte palette of a frame whose picture data is
// broken (corpus/gif-broken-data), and its PNG reader its table of rows (8 bytes a row, at most
// 4096 rows) when the picture data fails to inflate; a wrong checksum is refused before DevIL
// (corpus/png-bad-data-checksum). Every other leak, DevIL's too, still stops the run.
// DevIL is built without frame pointers: the fast unwinder's stacks end at its allocator, so the
// names above are only seen with the full unwinder (few allocations an input; the speed holds).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:iGetPalette\nleak:readpng_get_image\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DecodedPicture picture;
    if (!DecodedPicture::Decode(bytes, picture)) {
        felbix_fuzz::Check(picture.empty() && picture.pixels.empty());
        return 0;
    }
    felbix_fuzz::Check(picture.width > 0 && picture.height > 0 && picture.width <= 4096 && picture.height <= 4096);
    felbix_fuzz::Check(picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height);
    for (uint32_t p : picture.pixels) {
        const uint32_t a = p >> 24;
        felbix_fuzz::Check((p & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && ((p >> 16) & 0xFF) <= a);
    }
    DecodedPicture again;
    felbix_fuzz::Check(DecodedPicture::Decode(bytes, again) && again.pixels == picture.pixels);
    return 0;
}
