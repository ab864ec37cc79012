#include "common/picture/DecodedPicture.h"

#include <mutex>

#include "common/native/devil.h"
#include "common/native/zlib.h"

namespace {

// A page's pictures are small; anything beyond these is refused before or after decoding.
constexpr size_t kMaxBytes = 16u << 20;
constexpr int kMaxSide = 4096;

// DevIL keeps global state: one decoder at a time, initialised once.
std::mutex& DecoderLock()
{
    static std::mutex m;
    return m;
}

uint32_t Be(std::string_view b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
uint32_t Le(std::string_view b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

uint32_t Byte(std::string_view b, size_t at)
{
    return static_cast<unsigned char>(b[at]);
}

uint32_t Crc(std::string_view b)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
}

// What a picture's first bytes say it is, and what its header claims, read before DevIL sees
// it. DevIL is told the type; left to guess, it reaches every format it knows, and several of
// its readers crash, hang or allocate gigabytes on a few crafted bytes.
struct Header {
    ILenum type = IL_TYPE_UNKNOWN;  // unknown: refused
    uint32_t width = 0;
    uint32_t height = 0;
    size_t decodeBytes = 0;  // how much of the file DevIL gets for its first picture
    uint32_t frames = 0;     // a GIF's complete frames
    size_t framesBytes = 0;  // a GIF up to the end of its last complete frame
};

bool Fits(uint32_t w, uint32_t h)
{
    return w > 0 && h > 0 && w <= static_cast<uint32_t>(kMaxSide) && h <= static_cast<uint32_t>(kMaxSide);
}

bool ReadPng(std::string_view b, Header& out)
{
    // The signature, then the IHDR chunk, which must come first: its length, type, width, height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR")
        return false;
    out.width = Be(b, 16, 4);
    out.height = Be(b, 20, 4);
    // Every chunk up to IEND must lie within the data: DevIL's reader spins for minutes when
    // asked for bytes beyond the end.
    size_t at = 8;
    bool inData = false, pastData = false;
    while (at + 12 <= b.size()) {
        const size_t length = Be(b, at, 4);
        if (length > b.size() - at - 12)
            return false;
        const std::string_view type = b.substr(at + 4, 4);
        if (type == "IEND")
            return true;
        // A critical chunk (capital first letter) up to the end of the picture data with a wrong
        // checksum fails the decoder, and DevIL loses its table of rows failing inside the
        // picture data: refused here, with the same answer. Chunks after the data it never reads.
        pastData = pastData || (inData && type != "IDAT");
        inData = type == "IDAT";
        if (!pastData && !(Byte(b, at + 4) & 0x20) && Be(b, at + 8 + length, 4) != Crc(b.substr(at + 4, 4 + length)))
            return false;
        at += 12 + length;
    }
    return false;
}

bool ReadBmp(std::string_view b, Header& out)
{
    // The file header, then the Windows info header (DevIL cannot read the older 12-byte one).
    if (b.size() < 54)
        return false;
    const uint32_t infoSize = Le(b, 14, 4);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    // DevIL seeks to the pixels unchecked and reads wherever that lands.
    const uint32_t pixels = Le(b, 10, 4);
    if (pixels < 14 + infoSize || pixels >= b.size())
        return false;
    // Only the depths and codings Windows writes, each coding with its own depths: DevIL takes
    // any pairing and then reads a palette that is not there. It sizes the palette by the colour
    // count alone, unbounded.
    const uint32_t depth = Le(b, 28, 2), coding = Le(b, 30, 4), colours = Le(b, 46, 4);
    bool paired = false;
    switch (coding) {
    case 0: paired = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32; break;
    case 1: paired = depth == 8; break;                  // run lengths of bytes
    case 2: paired = depth == 4; break;                  // run lengths of nibbles
    case 3: paired = depth == 16 || depth == 32; break;  // colour masks
    }
    if (!paired || colours > 256)
        return false;
    out.width = Le(b, 18, 4);
    const int32_t h = static_cast<int32_t>(Le(b, 22, 4));  // negative: top row first
    out.height = h < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(h)) : static_cast<uint32_t>(h);
    if (static_cast<int32_t>(out.width) < 0)
        out.width = 0;
    return true;
}

bool ReadJpeg(std::string_view b, Header& out)
{
    // Every segment up to the end of the picture: the frame header gives the size, and each
    // segment must end within the data (DevIL's reader never returns from skipping past the end).
    bool framed = false;
    size_t at = 2;
    while (at < b.size()) {
        if (Byte(b, at) != 0xFF)
            return false;
        while (at + 1 < b.size() && Byte(b, at + 1) == 0xFF)
            ++at;  // fill bytes
        if (at + 1 >= b.size())
            break;
        const uint32_t marker = Byte(b, at + 1);
        at += 2;
        if (marker == 0xD9)
            break;  // the end of the picture
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a segment
        if (marker == 0x00 || marker == 0xD8 || at + 2 > b.size())
            return false;
        const size_t length = Be(b, at, 2);
        if (length < 2 || at + length > b.size())
            return false;
        if (!framed && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (length < 8)
                return false;
            out.height = Be(b, at + 3, 2);
            out.width = Be(b, at + 5, 2);
            framed = true;
        }
        at += length;
        if (marker == 0xDA) {
            if (!framed)
                return false;  // image data before a frame header
            // The coded data runs to the next marker; zero-stuffed bytes, restarts and fill
            // bytes belong to it.
            while (at + 1 < b.size()) {
                const uint32_t next = Byte(b, at + 1);
                if (Byte(b, at) == 0xFF && next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7))
                    break;
                ++at;
            }
            if (at + 1 >= b.size())
                break;  // the data ends inside it: the decoder ends the picture there
        }
    }
    return framed;
}

// The blocks of a GIF after its screen descriptor: every frame's place and size is checked, and
// DevIL gets the file up to the end of the first frame (the one shown), closed by the trailer,
// since it makes a screen-sized picture of every frame.
bool ReadGif(std::string_view b, Header& out)
{
    if (b.size() < 13 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a"))
        return false;
    out.width = Le(b, 6, 2);
    out.height = Le(b, 8, 2);
    size_t at = 13;
    if (Byte(b, 10) & 0x80)
        at += size_t(3) << ((Byte(b, 10) & 7) + 1);
    // Sub-blocks up to their empty terminator; false when the data ends first.
    auto skipSubBlocks = [&]() {
        while (at < b.size()) {
            const size_t n = Byte(b, at);
            at += 1 + n;
            if (n == 0)
                return at <= b.size();
        }
        return false;
    };
    while (at < b.size()) {
        const uint32_t block = Byte(b, at);
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            at += 2;
            if (!skipSubBlocks())
                break;
        } else if (block == 0x2C) {
            if (at + 10 > b.size())
                break;
            const uint32_t left = Le(b, at + 1, 2), top = Le(b, at + 3, 2);
            const uint32_t w = Le(b, at + 5, 2), h = Le(b, at + 7, 2);
            // DevIL writes a frame into the screen's picture unclipped: one reaching outside it
            // corrupts the heap.
            if (!Fits(w, h) || left + w > out.width || top + h > out.height)
                return false;
            const uint32_t flags = Byte(b, at + 9);
            at += 10;
            if (flags & 0x80)
                at += size_t(3) << ((flags & 7) + 1);
            // The code size: DevIL loses its palette reading one a GIF cannot have (later
            // frames are cut off before DevIL sees them).
            if (!out.decodeBytes && at < b.size() && (Byte(b, at) < 1 || Byte(b, at) > 8))
                return false;
            ++at;
            if (!skipSubBlocks())
                break;
            if (!out.decodeBytes)
                out.decodeBytes = at;
            out.framesBytes = at;
            ++out.frames;
        } else {
            break;  // not a block: whatever follows is not read
        }
    }
    return out.decodeBytes != 0;  // no complete frame: nothing to show
}

// The header of a picture of a kind the program uses; false (refused) for any other kind, or a
// header too short to tell its size.
bool ReadHeader(std::string_view b, Header& out)
{
    out = Header();
    bool ok = false;
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        out.type = IL_PNG;
        ok = ReadPng(b, out);
    } else if (b.size() >= 2 && b.substr(0, 2) == "BM") {
        out.type = IL_BMP;
        ok = ReadBmp(b, out);
    } else if (b.size() >= 3 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8 && Byte(b, 2) == 0xFF) {
        out.type = IL_JPG;
        ok = ReadJpeg(b, out);
    } else if (b.size() >= 6 && b.substr(0, 3) == "GIF") {
        out.type = IL_GIF;
        ok = ReadGif(b, out);
    }
    if (!out.decodeBytes)
        out.decodeBytes = b.size();
    return ok && Fits(out.width, out.height);
}

// DevIL converts a paletted picture by looking every pixel up in the palette it read, unchecked:
// a GIF whose code size allows more values than its table holds (or that has no table) or a BMP
// naming fewer colours than its depth allows would be read outside the palette. Such a picture
// is refused when a pixel is outside its palette.
bool IndexesWithinPalette(int w, int h)
{
    if (ilGetInteger(IL_IMAGE_FORMAT) != IL_COLOUR_INDEX)
        return true;
    const int colours = ilGetInteger(IL_PALETTE_NUM_COLS);
    const ILubyte* pixels = ilGetData();
    if (colours <= 0 || !pixels || ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 1 || ilGetInteger(IL_IMAGE_DEPTH) != 1)
        return false;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < count; ++i)
        if (pixels[i] >= colours)
            return false;
    return true;
}

void InitDecoder()
{
    static bool done = false;
    if (done)
        return;
    ilInit();
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    done = true;
}

// The bound DevIL picture as premultiplied pixels; false when it is not one the program takes.
bool TakePixels(DecodedPicture& out)
{
    const int w = ilGetInteger(IL_IMAGE_WIDTH);
    const int h = ilGetInteger(IL_IMAGE_HEIGHT);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || !IndexesWithinPalette(w, h) ||
        ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) != IL_TRUE)
        return false;
    const ILubyte* data = ilGetData();
    if (!data)
        return false;
    out.width = w;
    out.height = h;
    out.opaque = true;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const ILubyte* p = data + i * 4;
        const uint32_t a = p[3];
        if (a != 255)
            out.opaque = false;
        const uint32_t b = p[0] * a / 255, g = p[1] * a / 255, r = p[2] * a / 255;
        out.pixels[i] = b | (g << 8) | (r << 16) | (a << 24);
    }
    return true;
}

// The file DevIL gets: a GIF is cut after `end` bytes and closed by its trailer.
std::string_view Cut(std::string_view bytes, size_t end, std::string& gif)
{
    if (end == 0 || end >= bytes.size())
        return bytes;
    gif.assign(bytes.data(), end);
    gif += '\x3B';
    return gif;
}

// Loads the file (cut after `end` bytes, see Cut) into a fresh DevIL picture, bound, and hands
// it to `read`; true when both succeed. The picture and DevIL's errors are gone afterwards.
template <class Read>
bool LoadAndRead(std::string_view bytes, ILenum type, size_t end, Read read)
{
    std::lock_guard<std::mutex> lock(DecoderLock());
    InitDecoder();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    std::string gif;
    const std::string_view decode = Cut(bytes, end, gif);
    const bool ok = ilLoadL(type, decode.data(), static_cast<ILuint>(decode.size())) == IL_TRUE && read(id);
    ilDeleteImages(1, &id);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return ok;
}

}  // namespace

bool DecodedPicture::Decode(std::string_view bytes, DecodedPicture& out)
{
    out = DecodedPicture();
    if (bytes.empty() || bytes.size() > kMaxBytes)
        return false;
    Header header;
    if (!ReadHeader(bytes, header))
        return false;
    const bool ok = LoadAndRead(bytes, header.type, header.decodeBytes, [&](ILuint) { return TakePixels(out); });
    if (!ok)
        out = DecodedPicture();
    return ok;
}

bool DecodedPicture::DecodeFrames(std::string_view bytes, std::vector<DecodedPicture>& frames, int& frameMs)
{
    frames.clear();
    frameMs = 0;
    if (bytes.empty() || bytes.size() > kMaxBytes)
        return false;
    Header header;
    if (!ReadHeader(bytes, header))
        return false;
    // DevIL makes a screen-sized picture of every frame: a file that would take more than
    // kMaxFramePixelBytes shows its first frame only.
    const uint64_t screenBytes = uint64_t(header.width) * header.height * 4;
    if (header.type != IL_GIF || header.frames < 2 || header.frames > kMaxFrames ||
        screenBytes * header.frames > kMaxFramePixelBytes) {
        DecodedPicture one;
        if (!Decode(bytes, one))
            return false;
        frames.push_back(std::move(one));
        return true;
    }
    const bool ok = LoadAndRead(bytes, header.type, header.framesBytes, [&](ILuint id) {
        const int more = ilGetInteger(IL_NUM_IMAGES);
        for (int i = 0; i <= more && i < static_cast<int>(kMaxFrames); ++i) {
            // The frame is chosen from the first picture each time: DevIL counts from the active one.
            ilBindImage(id);
            if (i > 0 && ilActiveImage(static_cast<ILuint>(i)) != IL_TRUE)
                break;
            if (i == 0)
                frameMs = ilGetInteger(IL_IMAGE_DURATION);
            DecodedPicture frame;
            if (!TakePixels(frame) ||
                (!frames.empty() && (frame.width != frames[0].width || frame.height != frames[0].height)))
                return false;
            frames.push_back(std::move(frame));
        }
        return true;
    });
    if (!ok || frames.empty()) {
        frames.clear();
        frameMs = 0;
        return false;
    }
    if (frames.size() < 2)
        frameMs = 0;
    else if (frameMs <= 0)
        frameMs = kDefaultFrameMs;
    return true;
}
