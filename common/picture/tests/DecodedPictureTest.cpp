#include "common/picture/DecodedPicture.h"

#include <string>

#include "common/picture/tests/PalettedPictureFixtures.h"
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

}  // namespace
