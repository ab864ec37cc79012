// Picture files from anywhere through the checked decoder: each is decoded or refused, never read
// beyond; a decoded picture has its pixels, premultiplied, and decodes the same again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/picture/DecodedPicture.h"
#include "testing/FuzzSupport.h"

// DevIL loses the 768-byte palette of a GIF whose frame data is broken (corpus/gif-broken-data),
// and 16 bytes of a PNG whose end chunk has a wrong checksum, inside DecodedPicture's call; its
// allocations carry no frame but the library's own, so the library is the narrowest match. Every
// other leak still stops the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libIL.so\n";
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
