/*
 * Checks the picture class and its two free functions, with expected bytes worked out by hand or
 * by formula. The rotation and packing tests fill pictures through FillMarked, whose colour bytes
 * record each pixel's origin, and SourceOf reads that origin back after a turn. Tests of refused
 * calls first fill the target with one constant byte, so that a stray write would show. The tests
 * share no state, and all buffers are small enough to be compared whole.
 */
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "testing/gtest.h"

#include "gfx/picture/GfxImage.h"

namespace {

// A 32-bit picture whose pixel at memory row r, column c is (blue r, green c, red 7 × r + c,
// alpha 200), so every pixel tells where it came from.
void FillMarked(GfxImage& image, int32_t width, int32_t height)
{
    // A failed ASSERT leaves only this helper, not the calling test. Marks are single bytes, so
    // rows and columns must stay below 256 to remain distinct.
    ASSERT_TRUE(image.Allocate(width, height, 4));
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            uint8_t* p = image.GetPixels() + (r * width + c) * 4;
            p[0] = static_cast<uint8_t>(r);
            p[1] = static_cast<uint8_t>(c);
            p[2] = static_cast<uint8_t>(7 * r + c);
            p[3] = 200;
        }
    }
}

// (row, column) of the source pixel now at (r, c) of the image, read back from the marks.
std::pair<int, int> SourceOf(const GfxImage& image, int32_t r, int32_t c)
{
    // The step is fixed at 4 bytes, so this suits 32-bit pictures only; PixelAt takes the step
    // from the image.
    const uint8_t* p = image.GetPixels() + (r * image.GetWidth() + c) * 4;
    return {p[0], p[1]};
}

const uint8_t* PixelAt(const GfxImage& image, int32_t r, int32_t c)
{
    return image.GetPixels() + (static_cast<size_t>(r) * image.GetWidth() + c) * image.GetBpp();
}

TEST(GfxImageTest, AllocateAssignAndFree)
{
    GfxImage image;
    EXPECT_EQ(nullptr, image.GetPixels());
    EXPECT_EQ(0, image.GetBpp());
    ASSERT_TRUE(image.Allocate(3, 2, 4));
    EXPECT_EQ(3, image.GetWidth());
    EXPECT_EQ(2, image.GetHeight());
    EXPECT_EQ(4, image.GetBpp());
    EXPECT_EQ(24u, image.GetByteCount());

    // Six bytes are two 24-bit pixels in one row. Assigning them replaces the 24-byte picture
    // above, so size and format must change together with the contents.
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(image.Assign(bytes, 2, 1, 3));
    EXPECT_EQ(0, std::memcmp(bytes, image.GetPixels(), 6));
    EXPECT_EQ(3, image.GetBpp());
    // From its own pixels: the old array is freed only after the copy.
    ASSERT_TRUE(image.Assign(image.GetPixels() + 3, 1, 1, 3));
    // The second pixel, 4 5 6, has become the whole picture.
    EXPECT_EQ(0, std::memcmp(bytes + 3, image.GetPixels(), 3));

    image.Free();
    EXPECT_EQ(nullptr, image.GetPixels());
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_EQ(0, image.GetHeight());
    EXPECT_EQ(0, image.GetBpp());
}

TEST(GfxImageTest, ImpossibleSizesFailAndLeaveTheImageEmpty)
{
    // The last case multiplies to about 2 to the 93rd, which overflows even a 64-bit byte count,
    // so the product has to be checked before it is used as a size.
    const int32_t big = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t w, h, bpp;
    } cases[] = {{-1, 2, 4}, {2, -1, 4}, {2, 2, 0}, {2, 2, -4}, {big, big, big}};
    for (const auto& c : cases) {
        GfxImage image;
        // Starting from a valid picture shows that a failed Allocate also drops the old pixels
        // instead of keeping them.
        ASSERT_TRUE(image.Allocate(2, 2, 4));
        EXPECT_FALSE(image.Allocate(c.w, c.h, c.bpp)) << c.w << " " << c.h << " " << c.bpp;
        EXPECT_EQ(nullptr, image.GetPixels());
        EXPECT_EQ(0, image.GetWidth());
        EXPECT_EQ(0, image.GetBpp());
        // The size is refused before anything is copied, so the null source is not read.
        EXPECT_FALSE(image.Assign(nullptr, c.w, c.h, c.bpp));
    }
}

TEST(GfxImageTest, WrappedBufferIsNeverFreed)
{
    // The vector owns these 16 bytes and frees them itself. If a wrapper freed them too, the
    // memory would be released twice.
    std::vector<uint8_t> frame(2 * 2 * 4, 9);
    {
        GfxImage wrapper(frame.data(), 2, 2, 4);
        EXPECT_EQ(frame.data(), wrapper.GetPixels());
        EXPECT_EQ(4, wrapper.GetBpp());
        wrapper.Free();
        EXPECT_EQ(nullptr, wrapper.GetPixels());
    }
    {
        GfxImage wrapper(frame.data(), 2, 2, 4);
        // Allocating drops the wrapped buffer without freeing it.
        ASSERT_TRUE(wrapper.Allocate(1, 1, 3));
    }
    // Detach hands an owned array to the caller.
    GfxImage owner;
    ASSERT_TRUE(owner.Allocate(1, 1, 4));
    // The pointer must be fetched before Detach, which sets the image's own pointer to null.
    // Afterwards the caller has to release the array with delete[], the counterpart of the array
    // new behind Allocate.
    uint8_t* taken = owner.GetPixels();
    owner.Detach();
    EXPECT_EQ(nullptr, owner.GetPixels());
    delete[] taken;
    EXPECT_EQ(9, frame[0]);
}

TEST(GfxImageTest, BlendFromDrawsOverTwentyFourBits)
{
    // Three pixels in a row: opaque, transparent, alpha 102 (a = 0.4).
    GfxImage over;
    ASSERT_TRUE(over.Allocate(3, 1, 4));
    const uint8_t top[12] = {10, 20, 30, 255, 10, 20, 30, 0, 200, 100, 50, 102};
    std::memcpy(over.GetPixels(), top, sizeof top);
    GfxImage under;
    const uint8_t below[9] = {90, 80, 70, 90, 80, 70, 100, 0, 250};
    ASSERT_TRUE(under.Assign(below, 3, 1, 3));
    // The opaque pixel replaces the one below and the transparent one leaves it as it was; only
    // the third is a real mixture.
    under.BlendFrom(over);
    // 200 × 0.4 + 100 × 0.6 = 140, 100 × 0.4 + 0 = 40, 50 × 0.4 + 250 × 0.6 = 170.
    const uint8_t expected[9] = {10, 20, 30, 90, 80, 70, 140, 40, 170};
    EXPECT_EQ(0, std::memcmp(expected, under.GetPixels(), 9));
}

TEST(GfxImageTest, BlendFromIgnoresMismatchedPictures)
{
    // The marked pictures have alpha 200, so drawing them by mistake would visibly change the
    // target's bytes.
    GfxImage source;
    FillMarked(source, 2, 2);
    GfxImage other;
    FillMarked(other, 2, 3);
    GfxImage source24;
    ASSERT_TRUE(source24.Allocate(2, 2, 3));
    std::memset(source24.GetPixels(), 1, 12);

    struct Case {
        const char* name;
        int32_t w, h, bpp;
        const GfxImage* source;
    };
    // Each case breaks one condition: the source has fewer rows than the target, the target is not
    // 24-bit, the source has no alpha, or the source has more rows than the target.
    const Case cases[] = {{"other size", 2, 3, 3, &source},
                          {"32-bit target", 2, 2, 4, &source},
                          {"24-bit source", 2, 2, 3, &source24},
                          {"other shape", 2, 2, 3, &other}};
    for (const Case& c : cases) {
        GfxImage image;
        ASSERT_TRUE(image.Allocate(c.w, c.h, c.bpp));
        std::memset(image.GetPixels(), 0x5A, image.GetByteCount());
        image.BlendFrom(*c.source);
        const std::vector<uint8_t> unchanged(image.GetByteCount(), 0x5A);
        EXPECT_EQ(0, std::memcmp(unchanged.data(), image.GetPixels(), unchanged.size())) << c.name;
    }
}

TEST(GfxImageTest, FlattenOnColorTakesTheColoursChannels)
{
    GfxImage source;
    ASSERT_TRUE(source.Allocate(2, 1, 4));
    // Transparent, then alpha 51 (a = 0.2) over blue 250.
    const uint8_t pixels[8] = {1, 2, 3, 0, 250, 0, 100, 51};
    std::memcpy(source.GetPixels(), pixels, sizeof pixels);

    struct Case {
        uint32_t color;
        uint8_t expected[6];
    };
    // The second pixel adds a fifth of the source to four fifths of the colour, rounded down. For
    // 0x33 the blue byte is 50 + 40 = 90, from 90.8. Over white the three bytes are 50 + 204, 0 +
    // 204 and 20 + 204. Both spellings of white must agree because the top byte is ignored.
    const Case cases[] = {
        // 0x00RRGGBB: blue from the low byte.
        {0x00112233, {0x33, 0x22, 0x11, 50 + 0x33 * 4 / 5, 0x22 * 4 / 5, 20 + 0x11 * 4 / 5}},
        {0xFFFFFFFF, {255, 255, 255, 254, 204, 224}},
        {0x00FFFFFF, {255, 255, 255, 254, 204, 224}},
        {0x00000000, {0, 0, 0, 50, 0, 20}},
    };
    for (const Case& c : cases) {
        GfxImage flat;
        // The destination starts with another size and format to show that flattening replaces
        // both.
        ASSERT_TRUE(flat.Allocate(5, 5, 4));
        ASSERT_TRUE(FlattenOnColor(source, c.color, flat)) << std::hex << c.color;
        ASSERT_EQ(2, flat.GetWidth());
        ASSERT_EQ(1, flat.GetHeight());
        ASSERT_EQ(3, flat.GetBpp());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.expected[i], flat.GetPixels()[i]) << std::hex << c.color << " byte " << i;
    }

    // Flattened in place.
    ASSERT_TRUE(FlattenOnColor(source, 0, source));
    EXPECT_EQ(3, source.GetBpp());
    // With 3 bytes per pixel, byte 3 is now the blue of the second pixel: 250 × 0.2 over black is
    // 50. The result has to be computed before the source's old pixels go.
    EXPECT_EQ(50, source.GetPixels()[3]);

    // Only 32-bit sources.
    GfxImage kept;
    ASSERT_TRUE(kept.Allocate(1, 1, 4));
    // The source became 24-bit just above, so it now serves as the refused input, and the
    // destination must keep its old format.
    EXPECT_FALSE(FlattenOnColor(source, 0, kept));
    EXPECT_EQ(4, kept.GetBpp());
}

TEST(GfxImageTest, RotatesPicturesOfAnyShape)
{
    struct Case {
        int32_t w, h, degrees;
    };
    // Single rows, single columns and one pixel catch mixed-up width and height, which square
    // pictures would hide.
    const Case cases[] = {{3, 2, 90}, {3, 2, 180}, {3, 2, 270}, {1, 5, 90},  {5, 1, 270},
                          {4, 4, 90}, {4, 4, 180}, {4, 4, 270}, {2, 7, 180}, {1, 1, 90}};
    for (const Case& t : cases) {
        GfxImage source;
        FillMarked(source, t.w, t.h);
        const bool turned = t.degrees != 180;
        GfxImage turn;
        // A quarter turn needs a destination with width and height exchanged; RotateImage does not
        // allocate it.
        ASSERT_TRUE(turn.Allocate(turned ? t.h : t.w, turned ? t.w : t.h, 4));
        ASSERT_TRUE(RotateImage(source, turn, t.degrees)) << t.w << "x" << t.h << " " << t.degrees;
        for (int32_t r = 0; r < turn.GetHeight(); ++r) {
            for (int32_t c = 0; c < turn.GetWidth(); ++c) {
                // The formulas go backwards, from a destination place to its source. For 3 × 2
                // turned by 90, destination (2, 0) comes from (2 - 1 - 0, 2) = (1, 2); turned by
                // 270 it comes from (0, 3 - 1 - 2) = (0, 0).
                std::pair<int, int> from;
                if (t.degrees == 90)
                    from = {t.h - 1 - c, r};
                else if (t.degrees == 180)
                    from = {t.h - 1 - r, t.w - 1 - c};
                else
                    from = {c, t.w - 1 - r};
                EXPECT_EQ(from, SourceOf(turn, r, c))
                    << t.w << "x" << t.h << " " << t.degrees << " at " << r << "," << c;
                // SourceOf looks only at blue and green, so alpha is checked separately.
                EXPECT_EQ(200, PixelAt(turn, r, c)[3]);
            }
        }
    }
}

TEST(GfxImageTest, RotationByHandOnAWidePicture)
{
    // 3 wide, 2 high, rows bottom-up: memory row 0 is a b c, row 1 is d e f.
    GfxImage source;
    FillMarked(source, 3, 2);
    GfxImage turn;
    ASSERT_TRUE(turn.Allocate(2, 3, 4));
    ASSERT_TRUE(RotateImage(source, turn, 90));
    // 90: rows (d a), (e b), (f c).
    const std::pair<int, int> expected90[3][2] = {{{1, 0}, {0, 0}}, {{1, 1}, {0, 1}}, {{1, 2}, {0, 2}}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(expected90[r][c], SourceOf(turn, r, c)) << r << "," << c;
    }
    // A quarter turn back restores the picture.
    GfxImage back;
    ASSERT_TRUE(back.Allocate(3, 2, 4));
    ASSERT_TRUE(RotateImage(turn, back, 270));
    // Comparing all 24 bytes also covers red and alpha, which the check by origin leaves out.
    EXPECT_EQ(0, std::memcmp(source.GetPixels(), back.GetPixels(), source.GetByteCount()));
}

TEST(GfxImageTest, RotationRefusesWhatItCannotDo)
{
    GfxImage source;
    FillMarked(source, 3, 2);
    GfxImage source24;
    ASSERT_TRUE(source24.Allocate(3, 2, 3));
    struct Case {
        const char* name;
        const GfxImage* source;
        int32_t w, h, bpp, degrees;
    };
    // Angles are matched exactly: -90 is not taken as 270, and 0 and 360 are not plain copies. The
    // size cases pair a valid angle with a wrong shape, and the format cases have the right shape,
    // so each failure has a single cause.
    const Case cases[] = {
        {"45 degrees", &source, 2, 3, 4, 45},      {"0 degrees", &source, 3, 2, 4, 0},
        {"-90 degrees", &source, 2, 3, 4, -90},    {"360 degrees", &source, 3, 2, 4, 360},
        {"90 unswapped", &source, 3, 2, 4, 90},    {"180 swapped", &source, 2, 3, 4, 180},
        {"270 too small", &source, 2, 2, 4, 270},  {"24-bit destination", &source, 2, 3, 3, 90},
        {"24-bit source", &source24, 2, 3, 4, 90},
    };
    for (const Case& c : cases) {
        GfxImage destination;
        ASSERT_TRUE(destination.Allocate(c.w, c.h, c.bpp));
        std::memset(destination.GetPixels(), 0x77, destination.GetByteCount());
        EXPECT_FALSE(RotateImage(*c.source, destination, c.degrees)) << c.name;
        EXPECT_EQ(c.w, destination.GetWidth()) << c.name;
        const std::vector<uint8_t> unchanged(destination.GetByteCount(), 0x77);
        EXPECT_EQ(0, std::memcmp(unchanged.data(), destination.GetPixels(), unchanged.size())) << c.name;
    }
}

TEST(GfxImageTest, HalfTurnInPlace)
{
    GfxImage image;
    FillMarked(image, 3, 2);
    // Source and destination share memory, so opposite pixels must be exchanged. A plain forward
    // copy would overwrite (0, 0) before it was needed for (1, 2), which the second check below
    // would reveal.
    ASSERT_TRUE(RotateImage(image, image, 180));
    EXPECT_EQ((std::pair<int, int>{1, 2}), SourceOf(image, 0, 0));
    EXPECT_EQ((std::pair<int, int>{0, 0}), SourceOf(image, 1, 2));
}

TEST(GfxImageTest, PacksATwentyFourBitDib)
{
    GfxImage image;
    FillMarked(image, 2, 3);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(image.PackDib24(dib));
    // Rows of 6 bytes padded to 8.
    ASSERT_EQ(40u + 8u * 3u, dib.size());
    // Reads a little-endian 32-bit value byte by byte, which needs no alignment. The top byte is
    // made unsigned before its shift so that it cannot run into the sign bit.
    auto u32 = [&dib](size_t at) {
        return static_cast<uint32_t>(dib[at]) | dib[at + 1] << 8 | dib[at + 2] << 16 |
               static_cast<uint32_t>(dib[at + 3]) << 24;
    };
    // The header fields in order: its own size, width, height, one plane, 24 bits per pixel, no
    // compression, and the pixel bytes, 3 rows × 8 = 24. The positive height marks the rows as
    // bottom-up.
    EXPECT_EQ(40u, u32(0));
    EXPECT_EQ(2u, u32(4));
    EXPECT_EQ(3u, u32(8));
    EXPECT_EQ(1, dib[12] | dib[13] << 8);
    EXPECT_EQ(24, dib[14] | dib[15] << 8);
    EXPECT_EQ(0u, u32(16));
    EXPECT_EQ(24u, u32(20));
    for (int r = 0; r < 3; ++r) {
        const uint8_t* row = dib.data() + 40 + r * 8;
        // Two pixels without their alpha, then two zero bytes of padding. Row 2 is 2 0 14, 2 1 15,
        // 0 0.
        const uint8_t expected[8] = {static_cast<uint8_t>(r),
                                     0,
                                     static_cast<uint8_t>(7 * r),
                                     static_cast<uint8_t>(r),
                                     1,
                                     static_cast<uint8_t>(7 * r + 1),
                                     0,
                                     0};
        EXPECT_EQ(0, std::memcmp(expected, row, 8)) << "row " << r;
    }

    GfxImage empty;
    EXPECT_FALSE(empty.PackDib24(dib));
}

}  // namespace
