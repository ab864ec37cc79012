// Small PNG files built in a test, for the decoders and the pictures drawn from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace felbix_test {

// A PNG of straight (not premultiplied) pixels 0xAARRGGBB, top row first: 8-bit RGBA, or RGB
// without the alpha bytes when withAlpha is false.
std::string EncodePng(int width, int height, const std::vector<uint32_t>& argb, bool withAlpha = true);

}  // namespace felbix_test
