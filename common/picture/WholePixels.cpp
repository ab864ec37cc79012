/*
 * Rewrites premultiplied pixels in place so that each alpha ends as 0 or 255, with AlphaShowsDot
 * choosing which by position.
 */
#include "common/picture/WholePixels.h"

#include <cstddef>

void MakePixelsWhole(uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            const uint32_t alpha = pixel >> 24;
            if (alpha == 255)
                continue;
            // Alpha 0 never passes, so the division below has no zero divisor.
            if (!AlphaShowsDot(alpha, x, y)) {
                pixel = 0;
                continue;
            }
            uint32_t whole = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                // Rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128.
                const uint32_t channel = (((pixel >> shift) & 0xFFu) * 255u + alpha / 2u) / alpha;
                // Unclamped, a channel above its alpha could spill into the next byte.
                whole |= (channel > 255u ? 255u : channel) << shift;
            }
            pixel = whole;
        }
}
