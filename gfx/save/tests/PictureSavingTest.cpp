// Saving pictures: DevIL formats decoded back, our GIF writer by the extension, pictures over a
// backdrop (of the same or another size), and the animated GIF of a frame cache.
#include "gfx/save/PictureSaving.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/picture/DecodedPicture.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/gif/GifAnimationExport.h"
#include "gfx/gif/GifStream.h"
#include "gfx/gif/tests/GifTestFrames.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/cache/GfxBuffer.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0x00000000;

// A picture of bytesPerPixel bytes from 0xAARRGGBB values given top row first, stored bottom-up.
void Fill(GfxImage& image, int32_t width, int32_t height, int32_t bytesPerPixel,
          uint32_t (*color)(int32_t x, int32_t topY))
{
    ASSERT_TRUE(image.Allocate(width, height, bytesPerPixel));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = color(x, y);
            uint8_t* p = image.GetPixels() + (static_cast<size_t>(height - 1 - y) * width + x) * bytesPerPixel;
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
            if (bytesPerPixel == 4)
                p[3] = c >> 24;
        }
}

std::string ReadAll(const std::string& nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const TempFolder& folder, const std::string& name)
{
    FILE* file = std::fopen(folder.Native(name).c_str(), "rb");
    if (file != nullptr)
        std::fclose(file);
    return file != nullptr;
}

DecodedPicture DecodeFile(const TempFolder& folder, const std::string& name)
{
    DecodedPicture picture;
    EXPECT_TRUE(DecodedPicture::Decode(ReadAll(folder.Native(name)), picture)) << name;
    return picture;
}

uint32_t At(const DecodedPicture& picture, int x, int topY)
{
    return picture.pixels[static_cast<size_t>(topY) * picture.width + x];
}

// Opaque and each colour channel within 8 of the expected one: the GIF writer's palette holds the
// centres of its colour boxes, with six bits per channel.
bool NearColor(uint32_t actual, uint32_t expected)
{
    if ((actual >> 24) != 0xFF)
        return false;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (a - e > 8 || e - a > 8)
            return false;
    }
    return true;
}

// Left half red, right half green, the top-left pixel blue; the last column clear where asked.
uint32_t Quarters(int32_t x, int32_t y)
{
    if (x == 0 && y == 0)
        return kBlue;
    return x < 3 ? kRed : kGreen;
}
uint32_t QuartersWithHole(int32_t x, int32_t y)
{
    return x == 5 ? kClear : Quarters(x, y);
}

// The pet: a red square in the middle of a clear picture of 6 × 4.
uint32_t Pet(int32_t x, int32_t y)
{
    return (x >= 2 && x <= 3 && y >= 1 && y <= 2) ? kRed : kClear;
}
uint32_t BlueBackdrop(int32_t, int32_t)
{
    return kBlue;
}

struct DevilCase {
    const char* name;
    int32_t bytesPerPixel;
    uint32_t (*color)(int32_t, int32_t);
};

TEST(PictureSavingTest, OtherFormatsGoThroughDevilAndDecodeBack)
{
    const DevilCase cases[] = {
        {"shot.png", 4, QuartersWithHole},
        {"shot.bmp", 3, Quarters},
        // Only the last extension counts.
        {"shot.gif.png", 4, Quarters},
    };
    for (const DevilCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        GfxImage image;
        Fill(image, 6, 4, c.bytesPerPixel, c.color);
        ASSERT_TRUE(SaveImageFile(image, folder.Path() + c.name));
        const DecodedPicture picture = DecodeFile(folder, c.name);
        ASSERT_EQ(picture.width, 6);
        ASSERT_EQ(picture.height, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(At(picture, x, y), c.color(x, y)) << x << "," << y;
    }
}

TEST(PictureSavingTest, GifExtensionGoesToOurWriter)
{
    for (const char* name : {"shot.gif", "shot.png.gif", "shot.agif"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        GfxImage image;
        Fill(image, 6, 4, 4, QuartersWithHole);
        ASSERT_TRUE(SaveImageFile(image, folder.Path() + name));
        EXPECT_EQ(ReadAll(folder.Native(name)).substr(0, 6), "GIF89a");

        // The clear column became white on the way, and white is the transparent colour.
        const DecodedPicture picture = DecodeFile(folder, name);
        ASSERT_EQ(picture.width, 6);
        ASSERT_EQ(picture.height, 4);
        EXPECT_EQ(At(picture, 5, 0) >> 24, 0u);
        EXPECT_EQ(At(picture, 5, 3) >> 24, 0u);
        EXPECT_TRUE(NearColor(At(picture, 1, 2), kRed)) << std::hex << At(picture, 1, 2);
        EXPECT_TRUE(NearColor(At(picture, 4, 2), kGreen)) << std::hex << At(picture, 4, 2);
        EXPECT_TRUE(NearColor(At(picture, 0, 0), kBlue)) << std::hex << At(picture, 0, 0);
    }
}

TEST(PictureSavingTest, UpperCaseGifIsNotOurs)
{
    // Capitals do not match: DevIL gets the name and writes no GIF of ours.
    TempFolder folder;
    GfxImage image;
    Fill(image, 6, 4, 4, Quarters);
    SaveImageFile(image, folder.Path() + "shot.GIF");
    EXPECT_NE(ReadAll(folder.Native("shot.GIF")).substr(0, 6), "GIF89a");
}

TEST(PictureSavingTest, RefusesPicturesItCannotWrite)
{
    TempFolder folder;
    GfxImage empty;
    EXPECT_FALSE(SaveImageFile(empty, folder.Path() + "a.gif"));
    EXPECT_FALSE(SaveImageFile(empty, folder.Path() + "a.png"));
    std::vector<uint8_t> twoBytes(6 * 4 * 2, 0x40);
    GfxImage wrapped(twoBytes.data(), 6, 4, 2);
    EXPECT_FALSE(SaveImageFile(wrapped, folder.Path() + "b.gif"));
    EXPECT_FALSE(SaveImageFile(wrapped, folder.Path() + "b.png"));
    for (const char* name : {"a.gif", "a.png", "b.gif", "b.png"})
        EXPECT_FALSE(FileExists(folder, name)) << name;
}

TEST(PictureSavingTest, AnEmptyNameWritesNoFile)
{
    GfxImage image;
    Fill(image, 6, 4, 4, Quarters);
    EXPECT_FALSE(SaveImageFile(image, ""));
}

TEST(PictureSavingTest, WithoutBackdropTheViewerPictureIsSavedAsItIs)
{
    TempFolder folder;
    GfxImage image;
    Fill(image, 6, 4, 4, QuartersWithHole);
    ASSERT_TRUE(SaveCompositedImage(image.GetPixels(), 6, 4, 4, folder.Path() + "p.png", nullptr));
    const DecodedPicture picture = DecodeFile(folder, "p.png");
    EXPECT_EQ(At(picture, 1, 1), kRed);
    EXPECT_EQ(At(picture, 5, 1), kClear);
}

TEST(PictureSavingTest, PetIsDrawnOverABackdropOfAnySize)
{
    // Of the picture's size, larger and smaller: the pet is in the photo, over the backdrop.
    const int32_t sizes[][2] = {{6, 4}, {12, 8}, {3, 2}, {9, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        TempFolder folder;
        GfxImage pet;
        Fill(pet, 6, 4, 4, Pet);
        GfxImage backdrop;
        Fill(backdrop, size[0], size[1], 4, BlueBackdrop);
        ASSERT_TRUE(SaveCompositedImage(pet.GetPixels(), 6, 4, 4, folder.Path() + "photo.png", &backdrop));
        const DecodedPicture photo = DecodeFile(folder, "photo.png");
        ASSERT_EQ(photo.width, 6);
        ASSERT_EQ(photo.height, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(At(photo, x, y), Pet(x, y) == kRed ? kRed : kBlue) << x << "," << y;
    }
}

TEST(PictureSavingTest, BackdropThatCannotTakeThePetSavesNothing)
{
    TempFolder folder;
    GfxImage pet;
    Fill(pet, 6, 4, 4, Pet);
    GfxImage backdrop24;
    Fill(backdrop24, 6, 4, 3, BlueBackdrop);
    EXPECT_FALSE(SaveCompositedImage(pet.GetPixels(), 6, 4, 4, folder.Path() + "a.png", &backdrop24));
    // A picture without alpha cannot go over a backdrop: the photo would show the backdrop alone.
    GfxImage backdrop;
    Fill(backdrop, 6, 4, 4, BlueBackdrop);
    GfxImage pet24;
    Fill(pet24, 6, 4, 3, Pet);
    EXPECT_FALSE(SaveCompositedImage(pet24.GetPixels(), 6, 4, 3, folder.Path() + "b.png", &backdrop));
    EXPECT_FALSE(FileExists(folder, "a.png"));
    EXPECT_FALSE(FileExists(folder, "b.png"));
}

TEST(PictureSavingTest, ScaleKeepsFlatColoursAndInterpolatesBetweenPixels)
{
    GfxImage source;
    ASSERT_TRUE(source.Allocate(2, 1, 4));
    const uint8_t pixels[] = {0, 0, 0, 255, 200, 100, 40, 255};
    std::copy(pixels, pixels + 8, source.GetPixels());
    GfxImage scaled;
    ASSERT_TRUE(ScaleImage32(source, 4, 2, scaled));
    ASSERT_EQ(scaled.GetWidth(), 4);
    ASSERT_EQ(scaled.GetHeight(), 2);
    const uint8_t* row = scaled.GetPixels();
    // Outer pixels keep their source, inner ones lie a quarter of the way in from each side.
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[4], 50);
    EXPECT_EQ(row[8], 150);
    EXPECT_EQ(row[12], 200);
    EXPECT_EQ(row[13], 100);
    EXPECT_EQ(row[15], 255);
    GfxImage empty;
    EXPECT_FALSE(ScaleImage32(empty, 4, 2, scaled));
}

// A frame cache of 6 × 4 frames in which the pet's red square moves one pixel right per frame.
bool WriteMovingCache(const std::string& path, uint32_t frames, uint32_t fps)
{
    GfxBufferHeader header;
    header.width = 6;
    header.height = 4;
    header.frames = frames;
    header.fps = fps;
    GfxBuffer cache;
    cache.SetHeader(header);
    if (!cache.Open(path, false, 0))
        return false;
    for (uint32_t i = 0; i < frames; ++i) {
        std::vector<uint8_t> frame(6 * 4 * 4, 0);
        for (int y = 1; y <= 2; ++y) {
            uint8_t* p = frame.data() + (static_cast<size_t>(y) * 6 + i % 5) * 4;
            p[2] = 255;
            p[3] = 255;
        }
        if (!cache.WriteFrame(frame.data(), frame.size()))
            return false;
    }
    return cache.Close();
}

TEST(PictureSavingTest, ExportsTheFrameCacheAsALoopingAnimation)
{
    TempFolder folder;
    ASSERT_TRUE(WriteMovingCache(folder.Path() + "123.dat", 3, 8));
    ASSERT_TRUE(ExportAnimatedGif(folder.Path() + "123.dat", folder.Path() + "pet.gif", nullptr));

    auto stream = ReadGifFile(folder.Path() + "pet.gif");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->screenWidth, 6);
    EXPECT_EQ(stream->screenHeight, 4);
    EXPECT_EQ(stream->loopCount, 0);
    ASSERT_EQ(stream->endComment.strings.size(), 1u);
    EXPECT_EQ(stream->endComment.strings[0], kGifExportComment);
    ASSERT_EQ(stream->images.size(), 3u);
    // 8 frames per second; the optimiser picks each frame's disposal, so what counts is what the
    // frames show.
    for (const auto& image : stream->images)
        EXPECT_EQ(image->delay, 12);
    // Each frame shows the square where the cache had it, the rest clear.
    const auto frames = giftest::RenderFrames(*stream);
    ASSERT_EQ(frames.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool square = x == static_cast<int>(i) && (y == 1 || y == 2);
                const uint32_t shown = frames[i][static_cast<size_t>(y) * 6 + x];
                if (square)
                    EXPECT_TRUE(NearColor(shown, kRed)) << i << ":" << x << "," << y << " " << std::hex << shown;
                else
                    EXPECT_EQ(shown >> 24, 0u) << i << ":" << x << "," << y;
            }
    }
}

TEST(PictureSavingTest, ExportOverABackdropOfAnotherSizeKeepsThePet)
{
    TempFolder folder;
    ASSERT_TRUE(WriteMovingCache(folder.Path() + "9.dat", 2, 3));
    GfxImage backdrop;
    Fill(backdrop, 10, 10, 4, BlueBackdrop);
    ASSERT_TRUE(ExportAnimatedGif(folder.Path() + "9.dat", folder.Path() + "photo.gif", &backdrop));
    auto stream = ReadGifFile(folder.Path() + "photo.gif");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->images.size(), 2u);
    EXPECT_EQ(stream->images[0]->delay, 33);  // 3 frames per second
    const auto frames = giftest::RenderFrames(*stream);
    ASSERT_EQ(frames.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool square = x == static_cast<int>(i) && (y == 1 || y == 2);
                const uint32_t shown = frames[i][static_cast<size_t>(y) * 6 + x];
                EXPECT_TRUE(NearColor(shown, square ? kRed : kBlue))
                    << i << ":" << x << "," << y << " " << std::hex << shown;
            }
}

TEST(PictureSavingTest, ExportThatWritesNothingFails)
{
    TempFolder folder;
    // No cache; a cache of no frames; a backdrop that cannot take the pet.
    EXPECT_FALSE(ExportAnimatedGif(folder.Path() + "missing.dat", folder.Path() + "a.gif", nullptr));
    if (WriteMovingCache(folder.Path() + "0.dat", 0, 8)) {
        EXPECT_FALSE(ExportAnimatedGif(folder.Path() + "0.dat", folder.Path() + "b.gif", nullptr));
    }
    ASSERT_TRUE(WriteMovingCache(folder.Path() + "1.dat", 1, 8));
    GfxImage backdrop24;
    Fill(backdrop24, 6, 4, 3, BlueBackdrop);
    EXPECT_FALSE(ExportAnimatedGif(folder.Path() + "1.dat", folder.Path() + "c.gif", &backdrop24));
    // An output that cannot be created.
    EXPECT_FALSE(ExportAnimatedGif(folder.Path() + "1.dat", folder.Path() + "no\\such\\d.gif", nullptr));
    for (const char* name : {"a.gif", "b.gif", "c.gif"})
        EXPECT_FALSE(FileExists(folder, name)) << name;
}

}  // namespace
