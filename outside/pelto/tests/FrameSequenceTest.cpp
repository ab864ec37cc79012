/*
 * Feeds the frame-sequence reader files built in memory and checks both what it accepts and what
 * it refuses. Parse is given sequence files, with or without an area block, while Load is also
 * given still pictures, an animated GIF and foreign formats. Accepted frames are compared as
 * premultiplied pixels, top row first. Refusals are checked together with the output object, which
 * must come back empty rather than partly filled.
 */
#include "outside/pelto/FrameSequence.h"

#include <string>
#include <vector>

#include "outside/pelto/tests/PeltoFixtures.h"
#include "testing/gtest.h"

using namespace pelto_test;

namespace {

// The same four pixels with straight alpha, as files carry them, and premultiplied, as the reader
// returns them. They differ just in the last one, where white at alpha 0x80 becomes 0x80 in each
// channel.
const std::vector<uint32_t> kFrame0 = {kRed, kGreen, kBlue, kHalfWhite};
const std::vector<uint32_t> kFrame0Premultiplied = {kRed, kGreen, kBlue, kHalfWhitePremultiplied};

}  // namespace

TEST(FrameSequence, RawFramesArePremultipliedTopRowFirst)
{
    FrameSequence seq;
    ASSERT_TRUE(FrameSequence::Parse(TwoFrameSequence(), seq));
    EXPECT_EQ(seq.width, 2);
    EXPECT_EQ(seq.height, 2);
    EXPECT_EQ(seq.frameMs, 100);
    ASSERT_EQ(seq.frameCount(), 2);
    EXPECT_EQ(seq.frames[0], kFrame0Premultiplied);
    EXPECT_EQ(seq.frames[1], std::vector<uint32_t>(4, kHalfBrownPremultiplied));
}

TEST(FrameSequence, PictureAndRawFramesMix)
{
    // Frame 0 is a PNG and frame 1 raw bytes of the same pixels, so both routes must end in
    // identical premultiplied frames.
    const std::string file =
        SequenceHead(2, 2, 40, 2) + FrameEntry(1, EncodePng(2, 2, kFrame0)) + FrameEntry(0, RawPixels(kFrame0));
    FrameSequence seq;
    ASSERT_TRUE(FrameSequence::Parse(file, seq));
    ASSERT_EQ(seq.frameCount(), 2);
    EXPECT_EQ(seq.frames[0], kFrame0Premultiplied);
    EXPECT_EQ(seq.frames[1], kFrame0Premultiplied);
}

TEST(FrameSequence, BrokenFilesAreRefusedWhole)
{
    // A valid entry reused by many cases, so that what is wrong there lies in the head or in the
    // bytes around it.
    const std::string frame = FrameEntry(0, RawPixels(kFrame0));
    // The last case writes its entry by hand, because FrameEntry puts the true byte count in front
    // of the body and could not claim 0xFFFFFFF0 bytes. The head cut short has 19 of its 20 bytes.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong magic", "PFSX" + SequenceHead(2, 2, 100, 1).substr(4) + frame},
        {"head cut short", SequenceHead(2, 2, 100, 1).substr(0, 19)},
        {"zero width", SequenceHead(0, 2, 100, 1) + frame},
        {"zero height", SequenceHead(2, 0, 100, 1) + frame},
        {"too wide", SequenceHead(4097, 1, 100, 1) + FrameEntry(0, std::string(4097 * 4, '\0'))},
        {"zero frame time", SequenceHead(2, 2, 0, 1) + frame},
        {"frame time over a minute", SequenceHead(2, 2, 60001, 1) + frame},
        {"no frames", SequenceHead(2, 2, 100, 0)},
        {"too many frames", SequenceHead(1, 1, 100, 1025) + FrameEntry(0, std::string(4, '\0'))},
        {"too many pixels", SequenceHead(4096, 4096, 100, 2) + FrameEntry(0, std::string(4, '\0'))},
        {"fewer frames than counted", SequenceHead(2, 2, 100, 3) + frame + frame},
        {"bytes after the last frame", SequenceHead(2, 2, 100, 1) + frame + "x"},
        {"raw frame of the wrong size", SequenceHead(2, 2, 100, 1) + FrameEntry(0, RawPixels({kRed, kRed, kRed}))},
        {"unknown frame kind", SequenceHead(2, 2, 100, 1) + FrameEntry(2, RawPixels(kFrame0))},
        {"picture of another size", SequenceHead(2, 2, 100, 1) + FrameEntry(1, EncodePng(1, 2, {kRed, kRed}))},
        {"picture that is not one", SequenceHead(2, 2, 100, 1) + FrameEntry(1, "not a picture at all")},
        {"byte count beyond the file",
         SequenceHead(2, 2, 100, 1) + std::string(1, '\0') + Le32(0xFFFFFFF0) + RawPixels(kFrame0)},
    };
    for (const auto& c : cases) {
        FrameSequence seq;
        // A leftover value from earlier use: a refused parse must reset it to 0, not merely leave
        // the object alone.
        seq.width = 7;
        EXPECT_FALSE(FrameSequence::Parse(c.bytes, seq)) << c.what;
        EXPECT_TRUE(seq.empty()) << c.what;
        EXPECT_EQ(seq.width, 0) << c.what;
    }
}

TEST(FrameSequence, AreasAfterTheFramesNameClickableRectangles)
{
    // The movie is 4 x 3. The first area covers x 0-1 and y 0-2, the second x 1-3 and y 1-2, so
    // they overlap in column 1.
    const std::string file = RawSequence(4, 3, 100, {std::vector<uint32_t>(12, kRed)}) +
                             AreaBlock({{0, 0, 2, 3, "left"}, {1, 1, 3, 2, "right-low"}});
    FrameSequence seq;
    ASSERT_TRUE(FrameSequence::Parse(file, seq));
    ASSERT_EQ(seq.areas.size(), 2u);
    EXPECT_EQ(seq.areas[1].label, "right-low");
    EXPECT_EQ(seq.areas[1].width, 3);
    // The first area listed wins where two overlap.
    const struct {
        // Point (1, 2) lies in both areas and gives 0, (2, 0) is in the frame but above the second
        // area, and the last three points fall outside the frame.
        int x, y, area;
    } cases[] = {{0, 0, 0}, {1, 2, 0}, {2, 1, 1}, {3, 2, 1}, {2, 0, -1}, {4, 2, -1}, {-1, 0, -1}, {3, 3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(seq.AreaAt(c.x, c.y), c.area) << c.x << "," << c.y;
}

TEST(FrameSequence, BrokenAreaBlocksAreRefusedWhole)
{
    // A complete movie on its own, so each refusal below comes from the tail appended to it.
    const std::string movie = RawSequence(4, 3, 100, {std::vector<uint32_t>(12, kRed)});
    // The block has 8 bytes of magic and count, then 16 bytes of numbers, a length byte and the
    // label for each area. Cutting at 20 therefore ends within the numbers and at 27 after two of
    // the three label bytes. The wrapping width matters because 2 + 0xFFFFFFFF is 1 in 32 bits,
    // which would look as if it fitted the frame.
    const struct {
        const char* what;
        std::string tail;
    } cases[] = {
        {"another block", "AREX" + AreaBlock({{0, 0, 1, 1, "a"}}).substr(4)},
        {"no areas", AreaBlock({})},
        {"cut inside an area", AreaBlock({{0, 0, 1, 1, "abc"}}).substr(0, 20)},
        {"label cut short", AreaBlock({{0, 0, 1, 1, "abc"}}).substr(0, 27)},
        {"empty label", AreaBlock({{0, 0, 1, 1, ""}})},
        {"label with a blank", AreaBlock({{0, 0, 1, 1, "a b"}})},
        {"label of 64 bytes", AreaBlock({{0, 0, 1, 1, std::string(64, 'a')}})},
        {"zero width", AreaBlock({{0, 0, 0, 1, "a"}})},
        {"beyond the right edge", AreaBlock({{3, 0, 2, 1, "a"}})},
        {"beyond the bottom", AreaBlock({{0, 2, 1, 2, "a"}})},
        {"width that wraps", AreaBlock({{2, 0, 0xFFFFFFFF, 1, "a"}})},
        {"left of the frame", AreaBlock({{0xFFFFFFFF, 0, 1, 1, "a"}})},
        {"bytes after the areas", AreaBlock({{0, 0, 1, 1, "a"}}) + "x"},
        {"more areas than counted", "AREA" + Le32(2) + AreaBlock({{0, 0, 1, 1, "a"}}).substr(8)},
    };
    for (const auto& c : cases) {
        FrameSequence seq;
        EXPECT_FALSE(FrameSequence::Parse(movie + c.tail, seq)) << c.what;
        EXPECT_TRUE(seq.empty() && seq.areas.empty()) << c.what;
    }
    // Dropping the first 8 bytes of a one-area block leaves its bare 18-byte entry, which can be
    // repeated behind a count of the test's choosing.
    std::string many = "AREA" + Le32(257);
    for (int i = 0; i < 257; ++i)
        many += AreaBlock({{0, 0, 1, 1, "a"}}).substr(8);
    FrameSequence seq;
    EXPECT_FALSE(FrameSequence::Parse(movie + many, seq)) << "more than 256 areas";
    // The first 256 entries of the same bytes, 256 * 18 in all, pass under a count of 256, so the
    // limit itself is allowed.
    EXPECT_TRUE(FrameSequence::Parse(movie + "AREA" + Le32(256) + many.substr(8, 256 * 18), seq)) << "256 areas";
}

// Goes through Load rather than Parse, so a cut sequence must not slip in as a still picture
// either. The lengths run from 0 to one byte short of the whole file.
TEST(FrameSequence, EveryTruncationIsRefused)
{
    const std::string file =
        SequenceHead(2, 2, 40, 2) + FrameEntry(1, EncodePng(2, 2, kFrame0)) + FrameEntry(0, RawPixels(kFrame0));
    for (size_t n = 0; n < file.size(); ++n) {
        FrameSequence seq;
        EXPECT_FALSE(FrameSequence::Load(file.substr(0, n), seq)) << n << " bytes";
        EXPECT_TRUE(seq.empty()) << n << " bytes";
    }
}

TEST(FrameSequence, LoadTakesAStillPictureAsOneFrameWithoutTiming)
{
    FrameSequence seq;
    ASSERT_TRUE(FrameSequence::Load(EncodePng(2, 2, kFrame0), seq));
    EXPECT_EQ(seq.width, 2);
    EXPECT_EQ(seq.height, 2);
    // A still has no frame time; the player never divides by this 0 because it does not step
    // movies of fewer than two frames.
    EXPECT_EQ(seq.frameMs, 0);
    ASSERT_EQ(seq.frameCount(), 1);
    EXPECT_EQ(seq.frames[0], kFrame0Premultiplied);
}

TEST(FrameSequence, LoadTakesEveryFrameOfAnAnimatedGif)
{
    // 2 x 2, three frames of 250 ms: red at the top left, then blue there, then red at the bottom
    // right over green. Cut inside its third frame, the file still plays the two complete ones.
    const std::string gif(
        "GIF89a\x02\x00\x02\x00\xf2\x00\x00\x00\x00\x00\xff\x00\x00\x00\x00\xff\x00\xff\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x21\xf9\x04\x04\x19\x00\x00\x00\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00"
        "\x03\x03\x18\x33\x93\x00\x21\xf9\x04\x04\x19\x00\x00\x00\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00\x03"
        "\x03\x28\x33\x93\x00\x21\xf9\x04\x04\x19\x00\x00\x00\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00\x03\x03"
        "\x38\x33\x91\x00\x3b",
        110);
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    // Each expected frame is the complete 2 x 2 picture, top row first, not just the pixels that
    // changed. The second case drops the last four bytes and must still succeed, unlike a cut
    // frame-sequence file.
    const struct {
        size_t bytes;
        std::vector<std::vector<uint32_t>> frames;
    } kCases[] = {
        {gif.size(), {{red, green, green, green}, {blue, green, green, green}, {green, green, green, red}}},
        {gif.size() - 4, {{red, green, green, green}, {blue, green, green, green}}},
    };
    for (const auto& c : kCases) {
        FrameSequence seq;
        ASSERT_TRUE(FrameSequence::Load(gif.substr(0, c.bytes), seq)) << c.bytes;
        EXPECT_EQ(seq.width, 2);
        EXPECT_EQ(seq.height, 2);
        // The frame time must be the same for the whole file and for the cut one.
        EXPECT_EQ(seq.frameMs, 250);
        EXPECT_EQ(seq.frames, c.frames) << c.bytes;
    }
}

TEST(FrameSequence, LoadRefusesWhatIsNeitherASequenceNorAPicture)
{
    // Flash-format movies (plain, deflated and LZMA-packed) are not decoded.
    const std::string flash[] = {std::string("FWS\x0a\x20\x00\x00\x00", 8) + std::string(24, '\0'),
                                 std::string("CWS\x0a\x20\x00\x00\x00", 8) + std::string(24, 'x'),
                                 std::string("ZWS\x0d\x20\x00\x00\x00", 8) + std::string(24, '\x5d')};
    // The literals above are built with explicit lengths because they hold zero bytes, at which a
    // plain C string would end.
    for (const std::string& bytes : flash) {
        FrameSequence seq;
        EXPECT_FALSE(FrameSequence::Load(bytes, seq));
        EXPECT_TRUE(seq.empty());
    }
    FrameSequence seq;
    EXPECT_FALSE(FrameSequence::Load("", seq));
    EXPECT_FALSE(FrameSequence::Load("PFSQ", seq));  // the magic alone: a broken sequence, not a picture
}
