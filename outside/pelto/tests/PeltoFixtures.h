// Small movies for the player's tests: frame-sequence files and PNG pictures built in memory.
// Pixels are given as 0xAARRGGBB with straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelto_test {

std::string Le32(uint32_t v);
// The 20-byte head of a frame-sequence file.
std::string SequenceHead(uint32_t width, uint32_t height, uint32_t frameMs, uint32_t frameCount);
// One frame entry: kind (0 raw, 1 picture), byte count, bytes.
std::string FrameEntry(uint8_t kind, const std::string& body);
// Raw frame bytes: blue, green, red, alpha per pixel.
std::string RawPixels(const std::vector<uint32_t>& argb);
// A whole file of raw frames.
std::string RawSequence(uint32_t width, uint32_t height, uint32_t frameMs,
                        const std::vector<std::vector<uint32_t>>& frames);
// The area block that may follow the frames: x, y, width, height and label of each area.
struct AreaSpec {
    uint32_t x, y, width, height;
    std::string label;
};
std::string AreaBlock(const std::vector<AreaSpec>& areas);
// An 8-bit RGBA PNG.
std::string EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);

// The two-frame movie of the tests: 2 x 2 pixels, 100 ms a frame. Frame 0 is red, green (top
// row), blue, half-transparent white (bottom row); frame 1 is a half-transparent brown.
std::string TwoFrameSequence();
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kHalfWhite = 0x80FFFFFF, kHalfWhitePremultiplied = 0x80808080;
constexpr uint32_t kHalfBrown = 0x80C86432, kHalfBrownPremultiplied = 0x80643219;

}  // namespace pelto_test
