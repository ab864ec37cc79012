// Pixels for a display that shows every pixel with any alpha opaque, in its premultiplied colour
// (layered windows without a compositing manager): a soft shadow there stands as a solid band.
// An ordered 4 x 4 threshold pattern turns each alpha into a share of opaque dots instead, so the
// eye sees about as much of what lies under them as blending would show.
#pragma once

#include <cstdint>

// Whether a pixel of that alpha (0 to 255) at (x, y) is one of the dots: of each 4 x 4 block an
// alpha shows about alpha / 16 dots (none at 8 and below, all 16 above 248), the same places
// for every picture, so a gradient stays a gradient.
inline bool AlphaShowsDot(uint32_t alpha, int x, int y)
{
    static constexpr uint8_t kThresholds[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return alpha > kThresholds[y & 3][x & 3] * 16u + 8u;
}

// Makes each of the rows of premultiplied blue-green-red-alpha pixels opaque in its straight
// colour (the premultiplied one would show darker once opaque) or clear, as AlphaShowsDot says.
// Opaque pixels stay as they are, clear ones clear; pixels already whole are left alone, so a
// second pass changes nothing.
void MakePixelsWhole(uint32_t* pixels, int width, int height);
