/*
 * Checks the GIF writer byte by byte, by reading its output back, and against DevIL as an
 * independent decoder, and checks the LZW coder beneath it on its own. Most tests build a
 * Picture24, encode it to memory, read that with ReadGifBytes and call UncompressImage before
 * looking at pixels, since the indexes are available only after that call. Expected colours follow
 * from the quantiser: a channel moves to the centre of its cell (8 wide in red, 4 in green and
 * blue) and then loses its two low bits. Random input comes from fixed seeds, so a failure can be
 * repeated.
 */
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "common/picture/DecodedPicture.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/gif/GifImageWriter.h"
#include "gfx/gif/GifLzw.h"
#include "gfx/gif/GifStream.h"
#include "gfx/gif/tests/GifTestFrames.h"
#include "testing/TempFolder.h"

using giftest::Picture24;

namespace {

// The codes of sub-blocked LZW data, read with the widths a decoder uses.
std::vector<std::pair<int32_t, int32_t>> ReadCodes(const std::vector<uint8_t>& blocks, int32_t minCode)
{
    // Codes may straddle two sub-blocks, so the length bytes are taken out first and the data
    // joined into one run of bits. The minimum code size is not part of this input; the caller
    // passes it.
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < blocks.size();) {
        const size_t n = blocks[i++];
        bytes.insert(bytes.end(), blocks.begin() + i, blocks.begin() + i + n);
        i += n;
    }
    std::vector<std::pair<int32_t, int32_t>> codes;  // code, width
    const int32_t clear = 1 << minCode;
    // The two values after the literals are reserved, clear and then end, so the first string
    // entry is clear + 2: 258 when minCode is 8.
    int32_t width = minCode + 1, next = clear + 2;
    bool first = true;
    size_t bit = 0;
    // Stops when fewer bits remain than one code needs, so padding in the last byte is not read
    // past the end even if no end code was found.
    while (bit + width <= bytes.size() * 8) {
        int32_t code = 0;
        // GIF packs codes starting from the lowest bit of a byte; the first bit read is therefore
        // bit 0 of the code.
        for (int32_t k = 0; k < width; ++k, ++bit)
            code |= ((bytes[bit / 8] >> (bit % 8)) & 1) << k;
        codes.emplace_back(code, width);
        if (code == clear) {
            width = minCode + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (code == clear + 1)
            break;
        // The first code after a clear has no predecessor and adds no entry. With minCode 8, next
        // reaches 512 after 255 data codes, and the 256th is read with 10 bits. At 4096 the table
        // is full and the width stays at 12, so a clear code that follows is still read with 12
        // bits.
        if (!first && next < 4096) {
            ++next;
            if (next >= (1 << width) && width < 12)
                ++width;
        }
        first = false;
    }
    return codes;
}

}  // namespace

TEST(GifImageWriter, OnePixelFileIsExact)
{
    Picture24 pic(1, 1, 0x1E140A);  // red 30, green 20, blue 10
    std::vector<uint8_t> gif;
    ASSERT_TRUE(EncodeGifImage(pic.bytes.data(), 1, 1, 3, 0xFFFFFF, false, gif));

    // The packed byte 0xE7 announces a global table of 256 entries at 8 bits a channel; 0xFF is
    // the background index.
    std::vector<uint8_t> want = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0xE7, 0xFF, 0};
    // One colour: its cell's centre (red 28, green 22, blue 10) with the two low bits cleared.
    want.insert(want.end(), {28, 20, 8});
    // The table is written at its full 256 entries however few colours are used, so the next block
    // starts at a fixed offset.
    want.insert(want.end(), 255 * 3, 0);
    // Flags 0x08 mean disposal 2 with the transparency bit off; the index 0xFF after the zero
    // delay therefore has no effect.
    want.insert(want.end(), {0x21, 0xF9, 4, 0x08, 0, 0, 0xFF, 0});
    // Position 0, 0, size 1 × 1, no local table, then the minimum code size of 8.
    want.insert(want.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8});
    // Clear 256, index 0, end 257 at 9 bits each.
    want.insert(want.end(), {4, 0x00, 0x01, 0x04, 0x04, 0, 0x3B});
    EXPECT_EQ(want, gif);
}

TEST(GifImageWriter, OneColourPictureUsesOnePaletteEntry)
{
    Picture24 pic(7, 5, 0x808080);
    std::vector<uint8_t> gif;
    ASSERT_TRUE(EncodeGifImage(pic.bytes.data(), pic.width, pic.height, 3, 0xFFFFFF, false, gif));
    auto stream = ReadGifBytes(gif.data(), gif.size());
    ASSERT_TRUE(stream);
    ASSERT_EQ(1u, stream->images.size());
    ASSERT_TRUE(UncompressImage(*stream->images[0]));
    for (uint8_t p : stream->images[0]->pixels)
        EXPECT_EQ(0, p);
    const GifColor& c = stream->globalColormap->colors[0];
    EXPECT_EQ(0x84, c.red);    // centre 132 of red cell 16
    EXPECT_EQ(0x80, c.green);  // centre 130, low bits cleared
    EXPECT_EQ(0x80, c.blue);
}

TEST(GifImageWriter, LeavesTheCallersRowsAlone)
{
    Picture24 pic(3, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 3; ++x)
            pic.Set(x, y, static_cast<uint32_t>(y * 0x400000 + x * 0x40));
    // A writer that turned rows over or spread dithering error in the buffer it was given would
    // show up against this copy.
    const std::vector<uint8_t> before = pic.bytes;
    std::vector<uint8_t> gif;
    // The pixel at (0, 0) has the value 0 and so equals the key. The rows are compared by red
    // alone, which rises by 64 a row.
    ASSERT_TRUE(EncodeGifImage(pic.bytes.data(), 3, 4, 3, 0, true, gif));
    EXPECT_EQ(before, pic.bytes);
    // The rows still come out top first.
    auto stream = ReadGifBytes(gif.data(), gif.size());
    ASSERT_TRUE(stream);
    ASSERT_TRUE(UncompressImage(*stream->images[0]));
    const auto& map = stream->globalColormap->colors;
    EXPECT_LT(map[stream->images[0]->Row(0)[0]].red, map[stream->images[0]->Row(3)[0]].red);
}

TEST(GifImageWriter, OnlyTheKeyColourIsTransparent)
{
    struct Case {
        const char* what;
        bool withKey;
        bool transparency;
        uint8_t flags;
    };
    const Case cases[] = {
        {"key present", true, true, 0x09},
        {"transparency off", true, false, 0x08},
        {"256 colours without the key", false, true, 0x08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 256 colours, each the centre of a cell of its own.
        Picture24 pic(16, 16);
        // Blue and green step by 16, four cells at a time, so no two colours share a cell and all
        // 256 places are needed. White at (5, 3) replaces colour 53, which keeps the count at 256.
        for (int32_t i = 0; i < 256; ++i) {
            const uint32_t blue = (i % 16) * 4 * 4 + 2, green = (i / 16) * 4 * 4 + 2, red = 4;
            pic.Set(i % 16, i / 16, (red << 16) | (green << 8) | blue);
        }
        if (c.withKey)
            pic.Set(5, 3, 0xFFFFFF);
        std::vector<uint8_t> gif;
        ASSERT_TRUE(EncodeGifImage(pic.bytes.data(), 16, 16, 3, 0xFFFFFF, c.transparency, gif));
        // 6 bytes of signature, 7 of screen descriptor and 256 * 3 of table come before the
        // graphic control block; its flags are three bytes further on.
        const size_t gce = 13 + 768;
        ASSERT_EQ(0x21, gif[gce]);
        EXPECT_EQ(c.flags, gif[gce + 3]);
        auto stream = ReadGifBytes(gif.data(), gif.size());
        ASSERT_TRUE(stream);
        GifImage& im = *stream->images[0];
        ASSERT_TRUE(UncompressImage(im));
        if (c.flags & 1) {
            EXPECT_EQ(im.Row(3)[5], im.transparent);
            const GifColor& key = stream->globalColormap->colors[static_cast<size_t>(im.transparent)];
            EXPECT_EQ(0xFC, key.red);
        } else {
            // The reader reports a clear transparency bit as -1, whatever index the file holds.
            EXPECT_EQ(-1, im.transparent);
        }
    }
}

TEST(GifImageWriter, RefusesPicturesItCannotWrite)
{
    Picture24 pic(2, 2);
    std::vector<uint8_t> gif;
    // The picture holds only 2 × 2 pixels of 3 bytes, so the calls that claim more must be refused
    // before a pixel is read. A width of 70000 does not fit GIF's 16-bit size field.
    EXPECT_FALSE(EncodeGifImage(nullptr, 2, 2, 3, 0, false, gif));
    EXPECT_FALSE(EncodeGifImage(pic.bytes.data(), 2, 2, 4, 0, false, gif));
    EXPECT_FALSE(EncodeGifImage(pic.bytes.data(), 0, 2, 3, 0, false, gif));
    EXPECT_FALSE(EncodeGifImage(pic.bytes.data(), 70000, 1, 3, 0, false, gif));
    TempFolder folder;
    EXPECT_FALSE(WriteGifImage(pic.bytes.data(), 2, 2, 3, 0, false, folder.Path() + "missing\\x.gif"));
    // The same arguments succeed in a folder that exists, so the failure above comes from the path
    // alone.
    EXPECT_TRUE(WriteGifImage(pic.bytes.data(), 2, 2, 3, 0, false, folder.Path() + "x.gif"));
    EXPECT_TRUE(PathExists(folder.Path() + "x.gif"));
}

TEST(GifLzw, TableStartsAgainAfter4096Codes)
{
    // The standard fixes the sequence of mt19937 for a given seed, so the code positions checked
    // below are the same with any library.
    std::mt19937 random(7);
    std::vector<uint8_t> pixels(30000);
    for (auto& p : pixels)
        p = static_cast<uint8_t>(random());
    std::vector<uint8_t> blocks;
    LzwEncode(pixels.data(), pixels.size(), 8, 254, blocks);

    const auto codes = ReadCodes(blocks, 8);
    // Guards the fixed indexes used below, up to codes[3841].
    ASSERT_GT(codes.size(), 3842u);
    EXPECT_EQ(256, codes[0].first);
    // Codes 258 to 4095 are given to the strings of the first 3,838 codes; the next new
    // string is not entered: a clear code (still 12 bits wide) follows and 9-bit codes again.
    for (size_t i = 1; i < 3840; ++i)
        ASSERT_NE(256, codes[i].first) << i;
    EXPECT_EQ(256, codes[3840].first);
    EXPECT_EQ(12, codes[3840].second);
    EXPECT_EQ(9, codes[3841].second);
    EXPECT_EQ(257, codes.back().first);

    // Decoding across the clear code shows that the decoder drops its table at the same point as
    // the encoder.
    std::vector<uint8_t> decoded(pixels.size(), 0);
    LzwDecode(blocks.data(), blocks.size(), 8, decoded);
    EXPECT_EQ(pixels, decoded);
}

TEST(GifLzw, RoundTrips)
{
    struct Case {
        size_t count;
        int32_t minCode;
        int32_t range;
    };
    // No range exceeds 1 << minCode, as a pixel value must lie below the clear code. The list goes
    // from a single pixel and a run of one value to inputs long enough to outgrow one table.
    const Case cases[] = {{1, 2, 4}, {2, 2, 1}, {5000, 2, 4}, {100000, 8, 3}, {70000, 5, 32}, {9000, 8, 256}};
    std::mt19937 random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<uint8_t> pixels(c.count);
        for (auto& p : pixels)
            p = static_cast<uint8_t>(random() % c.range);
        std::vector<uint8_t> blocks;
        LzwEncode(pixels.data(), pixels.size(), c.minCode, 255, blocks);
        // Steps from one length byte to the next. A zero length would end the image data in a GIF,
        // so the encoder must not produce one, not even at the end: the terminator is written by
        // its caller.
        for (size_t i = 0; i < blocks.size(); i += blocks[i] + 1)
            ASSERT_GT(blocks[i], 0);
        // The buffer has its full size before decoding. In the cases whose range is below 256, the
        // value 0xEE cannot be a pixel, so a place left unwritten is noticed.
        std::vector<uint8_t> decoded(pixels.size(), 0xEE);
        LzwDecode(blocks.data(), blocks.size(), c.minCode, decoded);
        EXPECT_EQ(pixels, decoded);
    }
}

TEST(GifImageWriter, DevilDecodesOurFile)
{
    // Four colours at the centres of their cells come back as the table holds them.
    const uint32_t colours[] = {0x0C0602, 0xF4FAFE, 0x54820E, 0xB42A6A};
    // The pattern shifts by one colour a row: row 0 starts with colours[0] and row 5 with
    // colours[1], so a picture turned upside down would not match.
    Picture24 pic(8, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            pic.Set(x, y, colours[(x / 2 + y) % 4]);
    std::vector<uint8_t> gif;
    ASSERT_TRUE(EncodeGifImage(pic.bytes.data(), 8, 6, 3, 0, false, gif));
    DecodedPicture decoded;
    ASSERT_TRUE(DecodedPicture::Decode(std::string(gif.begin(), gif.end()), decoded));
    ASSERT_EQ(8, decoded.width);
    ASSERT_EQ(6, decoded.height);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const uint32_t c = colours[(x / 2 + y) % 4];
            // The decoded pixel has alpha in its top byte, then red, green and blue. 0x54820E
            // comes back as 0xFF54800C.
            const uint32_t want = 0xFF000000u | (c & 0xFCFCFC);
            EXPECT_EQ(want, decoded.pixels[static_cast<size_t>(y) * 8 + x]) << x << "," << y;
        }
}

TEST(GifImageWriter, PictureInMemoryIsWhatTheFileReadsBackAs)
{
    // A gradient (dithered), a white ground with a blot (white kept without error), and flat
    // colours; each with and without a transparent key.
    Picture24 gradient(90, 70), blot(64, 48, 0xFFFFFF), flat(33, 17, 0x54820E);
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 90; ++x)
            gradient.Set(x, y, static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 3) << 8 | 0x40);
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 20; x < 44; ++x)
            blot.Set(x, y, static_cast<uint32_t>((x * 7) & 0xFF) << 16 | 0x3080);
    flat.Set(5, 5, 0xFFFFFF);
    for (const Picture24* pic : {&gradient, &blot, &flat})
        for (bool transparent : {false, true}) {
            SCOPED_TRACE(std::to_string(pic->width) + (transparent ? " transparent" : " opaque"));
            std::vector<uint8_t> file;
            ASSERT_TRUE(EncodeGifImage(pic->bytes.data(), pic->width, pic->height, 3, 0xFFFFFF, transparent, file));
            auto read = ReadGifBytes(file.data(), file.size());
            // The picture held in memory has its indexes at once, while the one read from the file
            // must be uncompressed before the two can be compared.
            auto held = QuantizeGifImage(pic->bytes.data(), pic->width, pic->height, 3, 0xFFFFFF, transparent);
            ASSERT_TRUE(read);
            ASSERT_TRUE(held);
            EXPECT_EQ(read->screenWidth, held->screenWidth);
            EXPECT_EQ(read->screenHeight, held->screenHeight);
            EXPECT_EQ(read->background, held->background);
            EXPECT_EQ(read->loopCount, held->loopCount);
            ASSERT_TRUE(held->globalColormap);
            ASSERT_EQ(read->globalColormap->colors.size(), held->globalColormap->colors.size());
            for (size_t i = 0; i < read->globalColormap->colors.size(); ++i) {
                const GifColor &a = read->globalColormap->colors[i], &b = held->globalColormap->colors[i];
                // Compared channel by channel, since GifColor has a fourth member that is not part
                // of the file's table.
                EXPECT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << i;
            }
            ASSERT_EQ(1u, held->images.size());
            GifImage &r = *read->images[0], &h = *held->images[0];
            ASSERT_TRUE(UncompressImage(r));
            EXPECT_EQ(r.pixels, h.pixels);
            EXPECT_EQ(r.transparent, h.transparent);
            EXPECT_EQ(r.disposal, h.disposal);
            EXPECT_EQ(r.delay, h.delay);
            EXPECT_EQ(r.width, h.width);
            EXPECT_EQ(r.height, h.height);
            EXPECT_FALSE(h.localColormap);
        }
    // A refused picture gives a null result, for an empty width as for 4 bytes a pixel.
    EXPECT_FALSE(QuantizeGifImage(flat.bytes.data(), 0, 17, 3, 0xFFFFFF, false));
    EXPECT_FALSE(QuantizeGifImage(flat.bytes.data(), 33, 17, 4, 0xFFFFFF, false));
}

TEST(GifImageWriter, PicturesKeepTheColoursAndPixelsTheyAlwaysHad)
{
    // What a picture shows (its table, its dithered indexes and transparent entry) is part of what
    // exported animations show: a faster writer gives exactly the same. The hashes are those of the
    // writer's first form, for a gradient, a shaded disc on white and noise.
    Picture24 gradient(96, 64), disc(80, 60, 0xFFFFFF), noise(64, 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 96; ++x)
            gradient.Set(x, y,
                         static_cast<uint32_t>(x * 255 / 95) << 16 | static_cast<uint32_t>(y * 4) << 8 |
                             static_cast<uint32_t>((x + y) * 2));
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            // Inside the radius of 22 the three shades stay between 80 and 240, so the conversions
            // to unsigned never see a negative value.
            const double d = std::hypot(x - 40, y - 30);
            if (d < 22)
                disc.Set(x, y,
                         static_cast<uint32_t>(240 - d * 4) << 16 | static_cast<uint32_t>(160 - d * 3) << 8 |
                             static_cast<uint32_t>(80 + d));
        }
    uint32_t seed = 12345;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            // The product wraps at 32 bits by the rules for unsigned numbers. The low 8 bits are
            // left out because they repeat after short periods in such a generator.
            seed = seed * 1103515245u + 12345u;
            noise.Set(x, y, (seed >> 8) & 0xFFFFFF);
        }
    struct Case {
        const char* what;
        const Picture24* pic;
        bool transparent;
        // Hash over the table, the indexes and the transparent entry, in that order; the
        // compressed bytes are not in it, so a change in LZW coding alone leaves it as it is.
        uint64_t shown;
    };
    const Case cases[] = {
        {"gradient", &gradient, false, 0x63b2350a937ee66cull},
        {"disc on white", &disc, false, 0x4370e3e44ca80701ull},
        {"disc on transparent white", &disc, true, 0x4370ede44ca817ffull},
        {"noise", &noise, false, 0x1a86ef64a7025175ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file;
        ASSERT_TRUE(EncodeGifImage(c.pic->bytes.data(), c.pic->width, c.pic->height, 3, 0xFFFFFF, c.transparent, file));
        auto stream = ReadGifBytes(file.data(), file.size());
        ASSERT_TRUE(stream);
        ASSERT_TRUE(stream->globalColormap);
        GifImage& im = *stream->images[0];
        ASSERT_TRUE(UncompressImage(im));
        uint64_t hash = 1469598103934665603ull;  // FNV-1a
        auto add = [&hash](uint8_t b) {
            hash ^= b;
            hash *= 1099511628211ull;
        };
        for (const GifColor& colour : stream->globalColormap->colors) {
            add(colour.red);
            add(colour.green);
            add(colour.blue);
        }
        for (uint8_t p : im.pixels)
            add(p);
        // No transparent entry is -1 and enters the hash as 255.
        add(static_cast<uint8_t>(im.transparent));
        EXPECT_EQ(c.shown, hash);
    }
}
