// Draws a frame into a target of another size: bilinear filtering on premultiplied pixels (so the
// result stays premultiplied), rows turned from top-first to the bottom-up order of a Windows
// bitmap.
#pragma once

#include <cstdint>

class FrameScaler {
public:
    // src: srcWidth x srcHeight pixels, top row first; dst: dstWidth x dstHeight x 4 bytes, bottom
    // row first. Sizes must be positive.
    static void Draw(const uint32_t* src, int32_t srcWidth, int32_t srcHeight, uint8_t* dst, int32_t dstWidth,
                     int32_t dstHeight);
};
