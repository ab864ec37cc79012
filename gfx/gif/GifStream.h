// GIF files as streams of images held in memory, read from and written to GIF87a/GIF89a bytes.
// Images stay compressed after reading until an operation needs their pixels; compressed data
// that is still valid is written out unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One colour table entry. flag and value are scratch space of the algorithms: flag 0 not used,
// 1 used by some pixel, 2 used only as the transparent index, 255 not to be matched; value holds
// a mapped index (kGifUnmapped: not mapped yet) or a count.
struct GifColor {
    uint8_t flag = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint32_t value = 0;
};

constexpr uint32_t kGifUnmapped = 256;
// Largest image (width × height) that is decoded.
constexpr size_t kGifMaxPixels = size_t{1} << 26;

struct GifColormap {
    std::vector<GifColor> colors;
    // Bit 0: entry 255 is set aside for the background colour while frames are merged.
    uint32_t userFlags = 0;
};

// Comment strings, each any bytes (zeros included).
struct GifComment {
    std::vector<std::string> strings;
};

// An extension the model does not interpret, written back before the image it stood before.
struct GifExtension {
    int32_t kind = 0;             // the label; -1: not written
    std::string applicationName;  // kind 255 only
    std::vector<uint8_t> data;
    size_t position = 0;  // index of the image it stands before
};

struct GifImage {
    bool hasName = false;
    std::string name;
    std::shared_ptr<GifComment> comment;
    std::shared_ptr<GifColormap> localColormap;
    int16_t transparent = -1;
    uint16_t delay = 0;    // hundredths of a second
    uint8_t disposal = 0;  // 0 none, 1 keep, 2 restore to background, 3 restore to previous
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t interlaced = 0;
    // width × height bytes, top row first; empty while only the compressed form is held.
    std::vector<uint8_t> pixels;
    // The LZW data in file form: minimum code size, sub-blocks, terminator.
    std::vector<uint8_t> compressed;

    bool HasPixels() const { return !pixels.empty() || width == 0 || height == 0; }
    uint8_t* Row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

struct GifStream {
    std::shared_ptr<GifColormap> globalColormap;
    uint8_t background = 0;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    int32_t loopCount = -1;  // -1 none, 0 for ever, n repetitions
    GifComment endComment;
    std::vector<std::shared_ptr<GifImage>> images;
    std::vector<GifExtension> extensions;
};

// A copy of the table with the flag bytes cleared.
std::shared_ptr<GifColormap> CopyColormap(const GifColormap& source);

// Grows the screen to cover every image; a stream covering nothing with screen width 0 gets
// 640 × 480. Never shrinks.
void CalculateScreenSize(GifStream& stream);
// Cuts the image down to the rectangle left..right × top..bottom (exclusive ends); pixels, when
// present, follow.
void ClipImage(GifImage& image, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Makes the pixels from the compressed data when there are none yet; false when neither exists.
bool UncompressImage(GifImage& image);
// Makes the image's compressed data from its pixels, replacing the old; false without pixels.
bool CompressImage(const GifStream& stream, GifImage& image);

// A stream from GIF bytes (every image kept compressed); null for a wrong signature or bytes
// that end before the trailer.
std::shared_ptr<GifStream> ReadGifBytes(const uint8_t* data, size_t size);
std::shared_ptr<GifStream> ReadGifFile(const std::string& fileName);
// The stream as GIF bytes; false when an image has neither pixels nor compressed data.
bool WriteGifBytes(GifStream& stream, std::vector<uint8_t>& out);
// WriteGifBytes to fileName; true only when the whole file was written (nothing is left
// otherwise).
bool WriteGifFile(GifStream& stream, const std::string& fileName);
// Writes bytes to fileName, replacing it; a file that could not be written completely is deleted.
bool WriteWholeFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
