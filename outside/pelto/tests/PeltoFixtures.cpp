/*
 * Builds the byte layouts the tests feed to the player, from single little-endian numbers up to
 * whole movies. The larger builders join the smaller ones' output, and none of them checks its
 * input, so a test can ask for a broken file as easily as for a sound one.
 */
#include "outside/pelto/tests/PeltoFixtures.h"

#include "testing/PngFixture.h"

namespace pelto_test {

// Lowest byte first: 0x01020304 becomes 04 03 02 01.
std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string SequenceHead(uint32_t width, uint32_t height, uint32_t frameMs, uint32_t frameCount)
{
    return "PFSQ" + Le32(width) + Le32(height) + Le32(frameMs) + Le32(frameCount);
}

// The count is taken from the body, so an entry that lies about its size has to be assembled by
// hand.
std::string FrameEntry(uint8_t kind, const std::string& body)
{
    return std::string(1, static_cast<char>(kind)) + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string RawPixels(const std::vector<uint32_t>& argb)
{
    std::string s;
    for (uint32_t p : argb)
        s += Le32(p);  // 0xAARRGGBB little-endian is blue, green, red, alpha
    return s;
}

std::string RawSequence(uint32_t width, uint32_t height, uint32_t frameMs,
                        const std::vector<std::vector<uint32_t>>& frames)
{
    std::string s = SequenceHead(width, height, frameMs, static_cast<uint32_t>(frames.size()));
    for (const auto& f : frames)
        s += FrameEntry(0, RawPixels(f));
    return s;
}

// The count comes from the list. Each label's length goes into one byte, so labels must stay below
// 256 bytes to be written truly.
std::string AreaBlock(const std::vector<AreaSpec>& areas)
{
    std::string s = "AREA" + Le32(static_cast<uint32_t>(areas.size()));
    for (const AreaSpec& a : areas)
        s += Le32(a.x) + Le32(a.y) + Le32(a.width) + Le32(a.height) +
             std::string(1, static_cast<char>(a.label.size())) + a.label;
    return s;
}

std::string EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
{
    return felbix_test::EncodePng(static_cast<int>(width), static_cast<int>(height), argb);
}

std::string TwoFrameSequence()
{
    return RawSequence(2, 2, 100,
                       {{kRed, kGreen, kBlue, kHalfWhite}, {kHalfBrown, kHalfBrown, kHalfBrown, kHalfBrown}});
}

}  // namespace pelto_test
