#include "common/picture/DecodedPicture.h"

#include <string>
#include <vector>

#include "common/picture/tests/PalettedPictureFixtures.h"
#include "testing/PngFixture.h"
#include "testing/gtest.h"

namespace {

TEST(DecodedPicture, PixelsOutsideTheirPaletteAreRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool decoded;
    } cases[] = {
        {"GIF, two colours, pixels within", picturetest::Gif(2, 0, 1), true},
        {"GIF, two colours, code size allows four", picturetest::Gif(2, 3, 1), false},
        {"GIF, four colours", picturetest::Gif(4, 3, 2), true},
        {"GIF without a table", picturetest::Gif(0, 1, 0), false},
        // No GIF has codes of more than 8 bits a pixel (DevIL would lose its palette on it).
        {"GIF, code size 12",
         std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00\x00\xc8\x10\x3c\x8c\x10\x2c\x00\x00\x00\x00"
                     "\x02\x00\x01\x00\x00\x0c\x02\x5c\x0a\x00\x3b",
                     35),
         false},
        {"BMP naming three colours, pixels within", picturetest::Bmp8(3, 2, 0), true},
        {"BMP naming three colours, a pixel beyond", picturetest::Bmp8(3, 200, 0), false},
    };
    for (const Case& c : cases) {
        DecodedPicture picture;
        EXPECT_EQ(DecodedPicture::Decode(c.bytes, picture), c.decoded) << c.what;
        if (c.decoded) {
            EXPECT_EQ(picture.width, 2) << c.what;
            EXPECT_EQ(picture.height, 1) << c.what;
        }
    }
}

// The PNG with the checksum of its first chunk of that type damaged.
std::string DamageChecksum(std::string png, const char* type)
{
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length =
            static_cast<size_t>(static_cast<unsigned char>(png[at + 2])) << 8 | static_cast<unsigned char>(png[at + 3]);
        if (png.compare(at + 4, 4, type) == 0) {
            png[at + 11 + length] = static_cast<char>(png[at + 11 + length] ^ 0x5A);
            break;
        }
        at += 12 + length;
    }
    return png;
}

// A chunk the decoder reads with a wrong checksum fails the picture; the native run's leak checker
// shows that nothing of a refused picture stays behind.
TEST(DecodedPicture, ChunksWithWrongChecksums)
{
    // Ten rows: the decoder's table of rows is as long.
    const std::string png = felbix_test::EncodePng(2, 10, std::vector<uint32_t>(20, 0xFF204060u));
    const size_t end = png.size() - 12;
    struct Case {
        const char* what;
        std::string bytes;
        bool decoded;
    } cases[] = {
        {"the end chunk", DamageChecksum(png, "IEND"), true},
        {"the picture data", DamageChecksum(png, "IDAT"), false},
        {"the header", DamageChecksum(png, "IHDR"), false},
        {"a text chunk, skipped", png.substr(0, end) + std::string("\0\0\0\3tEXta\0b\1\2\3\4", 15) + png.substr(end),
         true},
    };
    for (const Case& c : cases) {
        DecodedPicture picture;
        EXPECT_EQ(DecodedPicture::Decode(c.bytes, picture), c.decoded) << c.what;
        EXPECT_EQ(picture.height, c.decoded ? 10 : 0) << c.what;
    }
}

}  // namespace
