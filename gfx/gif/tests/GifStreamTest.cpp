/*
 * These tests build small GIF streams in memory, write them to bytes, and either read the bytes
 * back or look at fixed offsets in them. Map, Image and Find supply the colour tables, the
 * predictable pixels and the byte search that the tests share. Reading leaves an image compressed,
 * so a test must call UncompressImage before it compares pixels. The last tests cover compression
 * on its own, refusal of damaged input, screen sizing and clipping.
 */
#include <cstring>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/gif/GifStream.h"

namespace {

// Each value is 0xRRGGBB, so 0x123456 becomes red 0x12, green 0x34 and blue 0x56. The table keeps
// just the colours given; padding to a power of two is left to the writer.
std::shared_ptr<GifColormap> Map(std::initializer_list<uint32_t> rgbs)
{
    auto map = std::make_shared<GifColormap>();
    for (uint32_t rgb : rgbs) {
        GifColor c;
        c.red = (rgb >> 16) & 0xFF;
        c.green = (rgb >> 8) & 0xFF;
        c.blue = rgb & 0xFF;
        map->colors.push_back(c);
    }
    return map;
}

// Pixels cycle through the values 0 to 2: seed 0 starts 0, 1, 2, 0 and seed 1 starts 1, 2, 0, 1.
// Different seeds keep two images from matching by accident.
std::shared_ptr<GifImage> Image(uint16_t left, uint16_t top, uint16_t w, uint16_t h, uint8_t seed)
{
    auto im = std::make_shared<GifImage>();
    im->left = left;
    im->top = top;
    im->width = w;
    im->height = h;
    // Widening before the multiplication keeps the product of two 16-bit sizes out of int, where
    // the largest ones would overflow.
    im->pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < im->pixels.size(); ++i)
        im->pixels[i] = static_cast<uint8_t>((i * 7 + seed) % 3);
    return im;
}

// Gives the offset of the first match or npos. Adding the pattern's size to i, rather than
// subtracting it from the unsigned bytes.size(), keeps the bound right when the pattern is longer
// than the data.
size_t Find(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> what)
{
    const std::vector<uint8_t> w(what);
    for (size_t i = 0; i + w.size() <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, w.data(), w.size()) == 0)
            return i;
    return std::string::npos;
}

}  // namespace

TEST(GifStream, ReadsBackWhatItWrote)
{
    GifStream stream;
    stream.globalColormap = Map({0xFF0000, 0x00FF00, 0x0000FF});
    stream.background = 2;
    stream.loopCount = 3;
    auto a = Image(0, 0, 20, 10, 0);
    a->delay = 12;
    a->disposal = 2;
    a->transparent = 1;
    a->hasName = true;
    a->name = "pose";
    a->comment = std::make_shared<GifComment>();
    // The explicit length keeps the zero byte inside the comment; built from the bare literal, the
    // string would end after "a".
    a->comment->strings.push_back(std::string("a\0b", 3));
    auto b = Image(5, 7, 9, 11, 1);
    b->localColormap = Map({0x123456, 0x654321, 0xABCDEF, 0x010203, 0x040506});
    b->interlaced = 1;
    // The stream shares a and b with the test, so the later comparison also shows that writing
    // left their pixels in place.
    stream.images = {a, b};
    stream.endComment.strings.push_back("the end");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteGifBytes(stream, bytes));
    // A delay, a transparent colour, a comment and a loop count all need extensions, which call
    // for the 89a signature.
    EXPECT_EQ(0, std::memcmp(bytes.data(), "GIF89a", 6));
    // Three colours make a table of four, the last black.
    EXPECT_EQ(0xF1, bytes[10]);
    // The colour table starts at byte 13 with three bytes an entry, so the padding entry 3 lies at
    // 13 + 9 to 13 + 11.
    EXPECT_EQ(0, bytes[13 + 9]);
    EXPECT_EQ(0, bytes[13 + 10]);
    EXPECT_EQ(0, bytes[13 + 11]);

    auto back = ReadGifBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    // No screen size was set, so it comes from the images: the width is max(0 + 20, 5 + 9) = 20
    // and the height is max(0 + 10, 7 + 11) = 18.
    EXPECT_EQ(20, back->screenWidth);
    EXPECT_EQ(18, back->screenHeight);
    EXPECT_EQ(2, back->background);
    EXPECT_EQ(3, back->loopCount);
    ASSERT_EQ(4u, back->globalColormap->colors.size());
    EXPECT_EQ(0xFF, back->globalColormap->colors[0].red);
    ASSERT_EQ(1u, back->endComment.strings.size());
    EXPECT_EQ("the end", back->endComment.strings[0]);
    ASSERT_EQ(2u, back->images.size());
    const std::shared_ptr<GifImage> want[] = {a, b};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        GifImage& im = *back->images[i];
        EXPECT_TRUE(im.pixels.empty());  // kept compressed until needed
        ASSERT_TRUE(UncompressImage(im));
        EXPECT_EQ(want[i]->pixels, im.pixels);
        EXPECT_EQ(want[i]->left, im.left);
        EXPECT_EQ(want[i]->top, im.top);
        EXPECT_EQ(want[i]->width, im.width);
        EXPECT_EQ(want[i]->height, im.height);
        EXPECT_EQ(want[i]->delay, im.delay);
        EXPECT_EQ(want[i]->disposal, im.disposal);
        EXPECT_EQ(want[i]->transparent, im.transparent);
        EXPECT_EQ(want[i]->interlaced, im.interlaced);
        EXPECT_EQ(want[i]->hasName, im.hasName);
        EXPECT_EQ(want[i]->name, im.name);
    }
    ASSERT_TRUE(back->images[0]->comment);
    EXPECT_EQ(std::string("a\0b", 3), back->images[0]->comment->strings.at(0));
    ASSERT_TRUE(back->images[1]->localColormap);
    // Five local colours are padded to the next power of two, 8, just as the three global ones
    // became 4.
    EXPECT_EQ(8u, back->images[1]->localColormap->colors.size());
    EXPECT_EQ(0xAB, back->images[1]->localColormap->colors[2].red);

    // Compressed data still valid is written unchanged.
    std::vector<uint8_t> again;
    ASSERT_TRUE(WriteGifBytes(*back, again));
    EXPECT_EQ(bytes.size(), again.size());
}

TEST(GifStream, LongCommentSplitsIntoSubBlocks)
{
    GifStream stream;
    stream.globalColormap = Map({0, 0xFFFFFF});
    stream.images = {Image(0, 0, 2, 2, 0)};
    stream.endComment.strings.push_back(std::string(300, 'x'));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteGifBytes(stream, bytes));
    // The 300 characters split as 255 + 45. From the label on, the bytes are 21 FE, length 255 and
    // its data, length 45 and its data, a zero terminator and the trailer 3B, which puts the
    // trailer at offset 2 + 256 + 47 = 305.
    const size_t at = Find(bytes, {0x21, 0xFE});
    ASSERT_NE(std::string::npos, at);
    ASSERT_LT(at + 2 + 1 + 255 + 1 + 45 + 1, bytes.size());
    EXPECT_EQ(255, bytes[at + 2]);
    EXPECT_EQ(45, bytes[at + 2 + 256]);
    EXPECT_EQ(0, bytes[at + 2 + 256 + 46]);
    EXPECT_EQ(0x3B, bytes[at + 2 + 256 + 47]);
}

TEST(GifStream, VersionAndLoopExtension)
{
    GifStream stream;
    stream.globalColormap = Map({0, 0xFFFFFF});
    stream.images = {Image(0, 0, 4, 4, 0)};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteGifBytes(stream, bytes));
    // With no extension in use the writer picks the older signature, and an untouched loopCount
    // writes no loop block.
    EXPECT_EQ(0, std::memcmp(bytes.data(), "GIF87a", 6));
    EXPECT_EQ(std::string::npos, Find(bytes, {0x21, 0xFF}));

    // Zero is a real loop count, meaning repeat forever, so it must differ from the default. The
    // same vector is passed again, so the writer has to replace its old contents.
    stream.loopCount = 0;
    ASSERT_TRUE(WriteGifBytes(stream, bytes));
    EXPECT_EQ(0, std::memcmp(bytes.data(), "GIF89a", 6));
    const size_t at = Find(bytes, {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'});
    ASSERT_NE(std::string::npos, at);
    // After the 14 bytes matched above come a sub-block length of 3, the id 1, the 16-bit loop
    // count 0 and the terminator.
    const uint8_t tail[] = {0x03, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(bytes.data() + at + 14, tail, sizeof tail));
    auto back = ReadGifBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(0, back->loopCount);
}

TEST(GifStream, MinimumCodeSizeFollowsTheLargestPixel)
{
    struct Case {
        uint8_t value;
        uint8_t minCode;
    };
    // The cases sit on both sides of the bit-width steps: 3 fits in 2 bits, 4 needs 3, 127 needs 7
    // and 128 needs 8. A picture of zeros still gets 2, the smallest code size GIF allows.
    const Case cases[] = {{0, 2}, {3, 2}, {4, 3}, {127, 7}, {128, 8}, {255, 8}};
    GifStream stream;
    for (const Case& c : cases) {
        GifImage im;
        im.width = 3;
        im.height = 2;
        im.pixels.assign(6, 0);
        // The one large pixel sits in the middle of the second row, so looking at the first pixel
        // or the first row alone would give the wrong size.
        im.pixels[4] = c.value;
        ASSERT_TRUE(CompressImage(stream, im));
        EXPECT_EQ(c.minCode, im.compressed[0]) << int(c.value);
    }
}

TEST(GifStream, RefusesBrokenFiles)
{
    GifStream stream;
    stream.globalColormap = Map({0, 0xFFFFFF});
    stream.images = {Image(0, 0, 8, 8, 0)};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteGifBytes(stream, bytes));
    // The intact file has to be accepted first, or the refusals below would prove nothing.
    EXPECT_TRUE(ReadGifBytes(bytes.data(), bytes.size()));
    // Every cut before the trailer is refused as a whole.
    for (size_t n = 0; n + 1 < bytes.size(); ++n)
        EXPECT_FALSE(ReadGifBytes(bytes.data(), n)) << n;
    std::vector<uint8_t> wrong = bytes;
    wrong[0] = 'J';
    EXPECT_FALSE(ReadGifBytes(wrong.data(), wrong.size()));
}

TEST(GifStream, ScreenAndClipping)
{
    // With no images and no size set, the screen falls back to 640 by 480.
    GifStream empty;
    CalculateScreenSize(empty);
    EXPECT_EQ(640, empty.screenWidth);
    EXPECT_EQ(480, empty.screenHeight);

    GifStream stream;
    stream.screenWidth = 50;
    stream.screenHeight = 5;
    stream.images = {Image(30, 2, 10, 10, 0)};
    // The image reaches 30 + 10 = 40 across and 2 + 10 = 12 down, so the width of 50 stands and
    // the height grows from 5 to 12.
    CalculateScreenSize(stream);
    EXPECT_EQ(50, stream.screenWidth);  // never shrinks
    EXPECT_EQ(12, stream.screenHeight);

    GifImage& im = *stream.images[0];
    const std::vector<uint8_t> whole = im.pixels;
    // The bounds are left, top, right and bottom, the last two exclusive. The image starts at (30,
    // 2), so 35 - 30 = 5 columns and 5 - 2 = 3 rows remain.
    ClipImage(im, 0, 0, 35, 5);
    EXPECT_EQ(30, im.left);
    EXPECT_EQ(2, im.top);
    EXPECT_EQ(5, im.width);
    EXPECT_EQ(3, im.height);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(whole[static_cast<size_t>(y) * 10 + x], im.Row(y)[x]);
    // This rectangle misses the image altogether, which must leave an empty image, not a negative
    // size wrapped into a large unsigned one.
    ClipImage(im, 40, 40, 50, 50);
    EXPECT_EQ(0, im.width);
    EXPECT_EQ(0, im.height);
}
