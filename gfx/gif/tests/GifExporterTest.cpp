#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "common/picture/DecodedPicture.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/gif/GifAnimationExport.h"
#include "gfx/gif/GifExporter.h"
#include "gfx/gif/GifImageWriter.h"
#include "gfx/gif/GifOptimizer.h"
#include "gfx/gif/tests/GifTestFrames.h"
#include "gfx/picture/GfxImage.h"
#include "testing/TempFolder.h"

using giftest::Picture24;
using giftest::RenderFrames;

namespace {

std::vector<uint8_t> Encode(const Picture24& pic)
{
    std::vector<uint8_t> gif;
    EXPECT_TRUE(EncodeGifImage(pic.bytes.data(), pic.width, pic.height, 3, 0xFFFFFF, false, gif));
    return gif;
}

std::vector<uint8_t> ReadAll(const std::string& native)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(native.c_str(), "rb");
    if (!f)
        return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

// A clip of 32-bit frames: a disc in three colours moving over a transparent background.
class DiscClip : public GifExportHost {
public:
    DiscClip(int32_t side, int32_t frames) : side_(side), frames_(frames) {}

    bool NextFrame(GfxImage& frame) override
    {
        if (index_ >= frames_)
            return false;
        if (!frame.Allocate(side_, side_, 4))
            return false;
        const double cx = side_ / 4.0 + index_ * (side_ / 2.0) / frames_, cy = side_ / 2.0, r = side_ / 5.0;
        for (int32_t row = 0; row < side_; ++row)
            for (int32_t x = 0; x < side_; ++x) {
                uint8_t* p = frame.GetPixels() + (static_cast<size_t>(row) * side_ + x) * 4;
                const double d = std::hypot(x - cx, row - cy);
                p[0] = p[1] = p[2] = p[3] = 0;
                if (d < r) {
                    // Colours at the centres of their quantiser cells: exact in the file.
                    const uint32_t rgb = d < r / 3 ? 0xB42A6A : d < r * 2 / 3 ? 0x54820E : 0x0C0602;
                    p[0] = rgb & 0xFF;
                    p[1] = (rgb >> 8) & 0xFF;
                    p[2] = (rgb >> 16) & 0xFF;
                    p[3] = 255;
                }
            }
        ++index_;
        return true;
    }

private:
    int32_t side_, frames_, index_ = 0;
};

// A 12 × 12 sprite in two colours crossing a still block of another colour that covers the lower
// third of the picture, the rest transparent: the sprite never leaves the block.
class SpriteClip : public GifExportHost {
public:
    bool NextFrame(GfxImage& frame) override
    {
        if (index_ >= 17)
            return false;
        if (!frame.Allocate(96, 96, 4))
            return false;
        for (int32_t top = 0; top < 96; ++top)
            for (int32_t x = 0; x < 96; ++x) {
                uint8_t* p = frame.GetPixels() + (static_cast<size_t>(95 - top) * 96 + x) * 4;
                uint32_t rgb = 0;
                if (top >= 64)
                    rgb = 0x54820E;
                const int32_t sx = 2 + index_ * 4, sy = 70;
                if (x >= sx && x < sx + 12 && top >= sy && top < sy + 12)
                    rgb = x < sx + 6 ? 0xB42A6A : 0x0C0602;
                p[0] = rgb & 0xFF;
                p[1] = (rgb >> 8) & 0xFF;
                p[2] = (rgb >> 16) & 0xFF;
                p[3] = rgb ? 255 : 0;
            }
        ++index_;
        return true;
    }

private:
    int32_t index_ = 0;
};

// Every frame of the clip (in colours at the centres of the quantiser's cells, so exact in the
// file) equals the frame shown.
void ExpectShowsClip(const std::vector<std::vector<uint32_t>>& shown, GifExportHost& clip, int32_t side, size_t frames)
{
    ASSERT_EQ(frames, shown.size());
    GfxImage frame;
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_TRUE(clip.NextFrame(frame));
        size_t mismatches = 0;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const uint8_t* p = frame.GetPixels() + (static_cast<size_t>(side - 1 - y) * side + x) * 4;
                const uint32_t want =
                    p[3] == 0 ? 0u : 0xFF000000u | ((uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]) & 0xFCFCFC);
                mismatches += shown[i][static_cast<size_t>(y) * side + x] != want;
            }
        EXPECT_EQ(0u, mismatches) << "frame " << i;
    }
}

}  // namespace

TEST(GifExporter, IdenticalFrameIsStoredAsOnePixel)
{
    Picture24 pic(12, 9, 0x54820E);
    pic.Set(3, 3, 0xB42A6A);
    Picture24 changed = pic;
    changed.Set(6, 4, 0x0C0602);
    struct Case {
        const char* what;
        const Picture24* second;
        uint16_t left, top;
        uint32_t shownAt64;
    };
    const Case cases[] = {{"identical", &pic, 0, 0, 0xFF54800Cu}, {"one pixel changed", &changed, 6, 4, 0xFF0C0400u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t disposal : {0, 1}) {
            GifExporter exporter;
            exporter.Begin();
            exporter.SetOptions(2, 255, 0);
            const auto first = Encode(pic), second = Encode(*c.second);
            ASSERT_TRUE(exporter.AddFrameBytes(first.data(), first.size(), 10, disposal));
            ASSERT_TRUE(exporter.AddFrameBytes(second.data(), second.size(), 10, disposal));
            std::vector<uint8_t> out;
            ASSERT_TRUE(exporter.WriteBytes(out));
            EXPECT_EQ(0u, exporter.FrameCount());
            auto stream = ReadGifBytes(out.data(), out.size());
            ASSERT_TRUE(stream);
            ASSERT_EQ(2u, stream->images.size());
            const GifImage& im = *stream->images[1];
            EXPECT_EQ(1, im.width);
            EXPECT_EQ(1, im.height);
            EXPECT_EQ(c.left, im.left);
            EXPECT_EQ(c.top, im.top);
            // What is shown is what was given.
            auto shown = RenderFrames(*stream);
            ASSERT_EQ(2u, shown.size());
            EXPECT_EQ(c.shownAt64, shown[1][4 * 12 + 6]);
            EXPECT_EQ(0xFFB42868u, shown[1][3 * 12 + 3]);
            EXPECT_EQ(0xFF54800Cu, shown[1][0]);
        }
    }
}

TEST(GifExporter, ManyColoursEndInOneGlobalTableOf255)
{
    // Three frames of 300 colours each, different in every frame.
    GifExporter exporter;
    exporter.Begin();
    exporter.SetOptions(2, 255, 0);
    for (int32_t f = 0; f < 3; ++f) {
        Picture24 pic(20, 15);
        for (int32_t i = 0; i < 300; ++i) {
            const uint32_t red = static_cast<uint32_t>(i % 20) * 12 + static_cast<uint32_t>(f) * 4 + 4;
            const uint32_t green = static_cast<uint32_t>(i / 20) * 16 + 2;
            const uint32_t blue = static_cast<uint32_t>(f) * 80 + 2;
            pic.Set(i % 20, i / 20, (red << 16) | (green << 8) | blue);
        }
        const auto gif = Encode(pic);
        ASSERT_TRUE(exporter.AddFrameBytes(gif.data(), gif.size(), 12, 1));
    }
    std::vector<uint8_t> out;
    ASSERT_TRUE(exporter.WriteBytes(out));
    auto stream = ReadGifBytes(out.data(), out.size());
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->globalColormap);
    std::set<uint32_t> shownColours;
    for (const auto& frame : RenderFrames(*stream))
        for (uint32_t p : frame)
            shownColours.insert(p);
    for (auto& im : stream->images)
        EXPECT_FALSE(im->localColormap);
    EXPECT_LE(shownColours.size(), 255u);
    EXPECT_GT(shownColours.size(), 200u);
}

TEST(GifExporter, ExportedClipShowsEveryFrameWithItsDelay)
{
    TempFolder folder;
    DiscClip clip(192, 17);
    const std::string name = folder.Path() + "clip.gif";
    ASSERT_TRUE(ExportAnimatedGifFrames(clip, 8.0, name));

    const auto bytes = ReadAll(folder.Native("clip.gif"));
    auto stream = ReadGifBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(stream);
    EXPECT_EQ(0, stream->loopCount);
    EXPECT_EQ(192, stream->screenWidth);
    ASSERT_EQ(1u, stream->endComment.strings.size());
    EXPECT_EQ(kGifExportComment, stream->endComment.strings[0]);
    ASSERT_EQ(17u, stream->images.size());
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(12, stream->images[i]->delay) << i;
        EXPECT_FALSE(stream->images[i]->localColormap) << i;
        // Every frame but the last clears what must go before the next one.
        EXPECT_EQ(i + 1 < 17 ? 2 : 1, stream->images[i]->disposal) << i;
    }

    // Each frame as shown equals the frame written alone.
    DiscClip again(192, 17);
    const auto shown = RenderFrames(*stream);
    ExpectShowsClip(shown, again, 192, 17);

    // DevIL shows the first frame as we do.
    DecodedPicture decoded;
    ASSERT_TRUE(DecodedPicture::Decode(std::string(bytes.begin(), bytes.end()), decoded));
    ASSERT_EQ(192, decoded.width);
    ASSERT_EQ(192, decoded.height);
    size_t differ = 0;
    for (size_t k = 0; k < shown[0].size(); ++k)
        differ += shown[0][k] == 0 ? (decoded.pixels[k] >> 24) != 0 : decoded.pixels[k] != shown[0][k];
    EXPECT_EQ(0u, differ);
}

TEST(GifExporter, SpriteOverAStillPictureIsClearedAndDrawnAgain)
{
    // Every frame but the last is cleared after display, though nothing has to vanish: the next
    // frame draws again the part of the still block that was cleared.
    TempFolder folder;
    SpriteClip clip;
    ASSERT_TRUE(ExportAnimatedGifFrames(clip, 8.0, folder.Path() + "sprite.gif"));
    const auto bytes = ReadAll(folder.Native("sprite.gif"));
    auto stream = ReadGifBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(stream);
    EXPECT_EQ(0, stream->loopCount);
    ASSERT_EQ(17u, stream->images.size());
    for (size_t i = 0; i < 17; ++i) {
        const GifImage& im = *stream->images[i];
        EXPECT_EQ(12, im.delay) << i;
        EXPECT_EQ(i + 1 < 17 ? 2 : 1, im.disposal) << i;
        // After the first, a frame holds no more than the block's rows.
        if (i > 0) {
            EXPECT_GE(im.top, 64) << i;
        }
    }
    SpriteClip again;
    ExpectShowsClip(RenderFrames(*stream), again, 96, 17);
}

TEST(GifExporter, DelayFollowsTheRate)
{
    struct Case {
        double fps;
        uint16_t delay;
    };
    const Case cases[] = {{8, 12}, {3, 33}, {10, 10}, {0, 0}, {-1, 0}, {0.001, 65535}};
    for (const Case& c : cases)
        EXPECT_EQ(c.delay, GifDelayForRate(c.fps)) << c.fps;
}

TEST(GifExporter, FailsWhenNothingIsWritten)
{
    TempFolder folder;
    DiscClip none(16, 0);
    EXPECT_FALSE(ExportAnimatedGifFrames(none, 8, folder.Path() + "none.gif"));
    EXPECT_FALSE(PathExists(folder.Path() + "none.gif"));

    DiscClip clip(16, 3);
    EXPECT_FALSE(ExportAnimatedGifFrames(clip, 8, folder.Path() + "no such folder\\clip.gif"));

    GifExporter exporter;
    exporter.Begin();
    const std::string junk = "GIF89a not really";
    EXPECT_FALSE(exporter.AddFrameBytes(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), 1, 1));
    EXPECT_FALSE(exporter.AddFrame(folder.Path() + "missing.gif", 1, 1));
    EXPECT_FALSE(exporter.Write(folder.Path() + "empty.gif"));
    EXPECT_FALSE(PathExists(folder.Path() + "empty.gif"));

    // The export leaves nothing but its result in the folder.
    DiscClip small(16, 2);
    ASSERT_TRUE(ExportAnimatedGifFrames(small, 8, folder.Path() + "small.gif"));
    std::vector<SysDirItem> items;
    ASSERT_TRUE(ListFolder(folder.Path(), "*.*", items));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("small.gif", items[0].name);
}

TEST(GifExporter, GreyTableMapsByLuminance)
{
    // Black and white win the two places; green is nearer black by distance but brighter than
    // half, so it becomes white.
    GifStream stream;
    stream.globalColormap = std::make_shared<GifColormap>();
    stream.globalColormap->colors.resize(3);
    stream.globalColormap->colors[1].red = stream.globalColormap->colors[1].green =
        stream.globalColormap->colors[1].blue = 255;
    stream.globalColormap->colors[2].green = 255;
    auto im = std::make_shared<GifImage>();
    im->width = 16;
    im->height = 1;
    im->pixels = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2};
    stream.images.push_back(im);
    ReduceColors(stream, 2);
    ASSERT_EQ(2u, stream.globalColormap->colors.size());
    const GifColor& green = stream.globalColormap->colors[im->pixels[15]];
    EXPECT_EQ(255, green.red);
    EXPECT_EQ(255, green.blue);
    const GifColor& black = stream.globalColormap->colors[im->pixels[0]];
    EXPECT_EQ(0, black.green);
    EXPECT_FALSE(im->localColormap);
}

namespace {

// A 4×1 screen over a three-colour table (2 transparent in the first image) and a few images:
// (left, pixels, disposal).
struct SmallImage {
    uint16_t left;
    std::vector<uint8_t> pixels;
    uint8_t disposal;
};

std::shared_ptr<GifStream> SmallAnimation(bool transparentFirst, const std::vector<SmallImage>& images)
{
    auto stream = std::make_shared<GifStream>();
    stream->screenWidth = 4;
    stream->screenHeight = 1;
    stream->globalColormap = std::make_shared<GifColormap>();
    stream->globalColormap->colors = {GifColor{200, 0, 0, 0}, GifColor{0, 200, 0, 0}, GifColor{0, 0, 200, 0}};
    for (const SmallImage& s : images) {
        auto im = std::make_shared<GifImage>();
        im->left = s.left;
        im->width = static_cast<uint16_t>(s.pixels.size());
        im->height = 1;
        im->pixels = s.pixels;
        im->disposal = s.disposal;
        im->delay = 10;
        if (transparentFirst)
            im->transparent = 2;
        stream->images.push_back(im);
    }
    return stream;
}

}  // namespace

// A frame cleared on input is cleared whenever the screen is transparent and another frame
// follows, even when the next one covers all of it; over an opaque screen it is kept and the next
// frame draws what changed. A frame restored on input stays restored: kept, it could not give the
// transparency under it back. Every case shows the same frames as its input.
TEST(GifOptimizer, FramesAreWrittenKeptOrCleared)
{
    struct Case {
        const char* what;
        bool transparent;
        std::vector<SmallImage> images;
        std::vector<uint8_t> written;
    } cases[] = {
        {"a cleared frame the next covers", true, {{0, {0, 1}, 2}, {0, {1, 0, 1, 1}, 1}}, {2, 1}},
        {"a cleared frame that vanishes", true, {{0, {0, 1}, 2}, {3, {1}, 2}, {2, {0}, 2}}, {2, 2, 1}},
        {"cleared over an opaque screen", false, {{0, {0, 1}, 2}, {3, {1}, 2}}, {1, 1}},
        {"a restore over transparency", true, {{0, {0, 2, 2, 0}, 1}, {1, {1}, 3}, {3, {1}, 1}}, {1, 3, 1}},
        {"two restores in a row", true, {{0, {2, 2, 2, 2}, 3}, {1, {0, 1}, 3}, {2, {0}, 1}}, {3, 3, 1}},
        {"a cleared frame under a restore", true, {{0, {0, 0, 2, 2}, 2}, {0, {1, 1}, 3}, {2, {1}, 1}}, {2, 3, 1}},
        {"opaque restores", false, {{0, {0, 1, 1, 0}, 1}, {1, {2}, 3}, {3, {2}, 1}}, {1, 3, 1}},
        {"an opaque cleared frame under a restore",
         false,
         {{0, {0, 0, 1, 1}, 2}, {0, {1, 1}, 3}, {2, {1}, 1}},
         {1, 3, 1}},
    };
    for (const Case& c : cases) {
        for (int32_t level : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + " level " + std::to_string(level));
            auto expected = SmallAnimation(c.transparent, c.images);
            auto stream = SmallAnimation(c.transparent, c.images);
            ASSERT_TRUE(OptimizeAnimation(*stream, level));
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(WriteGifBytes(*stream, bytes));
            auto written = ReadGifBytes(bytes.data(), bytes.size());
            ASSERT_TRUE(written);
            std::vector<uint8_t> disposals;
            for (const auto& im : written->images)
                disposals.push_back(im->disposal);
            EXPECT_EQ(c.written, disposals);
            EXPECT_EQ(RenderFrames(*expected), RenderFrames(*written));
        }
    }
}
