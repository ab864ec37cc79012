/*
 * Parses GIF bytes into a GifStream and turns one back into bytes, with the screen, clipping and
 * pixel conversion helpers that work on the same images. Reading walks the blocks once, gathering
 * extension settings in a pending image until its descriptor arrives, and leaves the LZW data in
 * file form. UncompressImage and CompressImage convert between that form and rows of colour
 * indexes. Writing reuses compressed data where an image holds it and compresses the pixels
 * otherwise, so code that edits pixels must clear or rebuild the compressed form first. The file
 * functions are thin wrappers around the byte functions.
 */
#include "gfx/gif/GifStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/sys/SysFiles.h"
#include "gfx/gif/GifLzw.h"

namespace {

// Rows in the order interlaced data holds them.
std::vector<int32_t> InterlaceOrder(int32_t height)
{
    std::vector<int32_t> rows;
    rows.reserve(static_cast<size_t>(height));
    // Four passes, each with its own first row and spacing, together visit every row once. For
    // height 10 they give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. Heights under 5 simply
    // leave some passes empty.
    const int32_t starts[] = {0, 4, 2, 1};
    const int32_t steps[] = {8, 8, 4, 2};
    for (int32_t pass = 0; pass < 4; ++pass)
        for (int32_t y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    return rows;
}

// Forward-only cursor over bytes it does not own, so the buffer must outlive it. Multi-byte reads
// check the remaining length before moving, so a refused read leaves the position where it was;
// the block readers, being loops, may have consumed and appended earlier sub-blocks before they
// fail.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // pos_ never passes size_, so the subtraction cannot wrap; writing it as pos_ + n <= size_
    // could overflow for a large n.
    bool Left(size_t n) const { return size_ - pos_ >= n; }
    bool Byte(uint8_t& v)
    {
        if (!Left(1))
            return false;
        v = data_[pos_++];
        return true;
    }
    bool U16(uint16_t& v)
    {
        if (!Left(2))
            return false;
        v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    // Appends to out rather than replacing it, which is what lets Blocks and RawBlocks build one
    // vector from many sub-blocks.
    bool Bytes(size_t n, std::vector<uint8_t>& out)
    {
        if (!Left(n))
            return false;
        out.insert(out.end(), data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return true;
    }
    // Sub-blocks joined; false when the data ends before the terminator.
    bool Blocks(std::vector<uint8_t>& out)
    {
        for (;;) {
            uint8_t n = 0;
            if (!Byte(n))
                return false;
            if (n == 0)
                return true;
            if (!Bytes(n, out))
                return false;
        }
    }
    // Sub-blocks kept in file form, terminator included.
    bool RawBlocks(std::vector<uint8_t>& out)
    {
        for (;;) {
            uint8_t n = 0;
            if (!Byte(n))
                return false;
            // The length byte is stored before the test for zero so that the terminator ends up in
            // the output too.
            out.push_back(n);
            if (n == 0)
                return true;
            if (!Bytes(n, out))
                return false;
        }
    }
    // The length of the whole table is checked once, which is why the loop can read without
    // checks. map is replaced only after that check, so a short table leaves it as it was.
    bool Colormap(int32_t count, std::shared_ptr<GifColormap>& map)
    {
        if (!Left(static_cast<size_t>(count) * 3))
            return false;
        map = std::make_shared<GifColormap>();
        map->colors.resize(static_cast<size_t>(count));
        for (auto& c : map->colors) {
            c.red = data_[pos_++];
            c.green = data_[pos_++];
            c.blue = data_[pos_++];
        }
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Splits data into runs of at most 255 bytes, the most a length byte can state, then ends with a
// zero length. 600 bytes become blocks of 255, 255 and 90; empty data gives just the terminator.
void PutBlocks(std::vector<uint8_t>& out, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const size_t n = std::min<size_t>(size, 255);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data, data + n);
        data += n;
        size -= n;
    }
    out.push_back(0);
}

// Smallest number of bits, from 1 to 8, whose power of two holds count entries: 5 colours need 3
// bits, 0 or 1 colour still gives 1. Counts above 256 also give 8, so callers have to refuse those
// themselves.
int32_t TableBits(size_t count)
{
    int32_t bits = 1;
    while ((size_t{1} << bits) < count && bits < 8)
        ++bits;
    return bits;
}

void PutColormap(std::vector<uint8_t>& out, const GifColormap& map)
{
    // The file can only state table sizes that are powers of two, so a table of 5 colours is
    // written as 8 entries with the last three black. The size must come from TableBits, as the
    // flag bytes do, or the reader would lose its place.
    const size_t size = size_t{1} << TableBits(map.colors.size());
    for (size_t i = 0; i < size; ++i) {
        if (i < map.colors.size()) {
            out.push_back(map.colors[i].red);
            out.push_back(map.colors[i].green);
            out.push_back(map.colors[i].blue);
        } else {
            out.insert(out.end(), 3, 0);
        }
    }
}

void PutComment(std::vector<uint8_t>& out, const GifComment& comment)
{
    for (const auto& s : comment.strings) {
        out.push_back(0x21);
        out.push_back(0xFE);
        PutBlocks(out, reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
}

void PutExtension(std::vector<uint8_t>& out, const GifExtension& ext)
{
    // Kind -1 marks an extension that is not to be written, and a label has to fit one byte
    // anyway.
    if (ext.kind < 0 || ext.kind > 255)
        return;
    out.push_back(0x21);
    out.push_back(static_cast<uint8_t>(ext.kind));
    if (ext.kind == 0xFF) {
        const size_t n = std::min<size_t>(ext.applicationName.size(), 255);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), ext.applicationName.begin(), ext.applicationName.begin() + n);
    }
    PutBlocks(out, ext.data.data(), ext.data.size());
}

}  // namespace

// Only the flags are reset; the value fields and userFlags come across unchanged, so a caller that
// uses value as scratch space must set it itself.
std::shared_ptr<GifColormap> CopyColormap(const GifColormap& source)
{
    auto map = std::make_shared<GifColormap>(source);
    for (auto& c : map->colors)
        c.flag = 0;
    return map;
}

void CalculateScreenSize(GifStream& stream)
{
    // Sums are kept in 32 bits because left + width can reach 131070, beyond the 16-bit fields.
    // The result is capped at 65535 on the way back.
    uint32_t w = 0, h = 0;
    for (const auto& im : stream.images) {
        w = std::max<uint32_t>(w, uint32_t{im->left} + im->width);
        h = std::max<uint32_t>(h, uint32_t{im->top} + im->height);
    }
    if (w == 0 && h == 0 && stream.screenWidth == 0) {
        w = 640;
        h = 480;
    }
    stream.screenWidth = static_cast<uint16_t>(std::min<uint32_t>(std::max<uint32_t>(stream.screenWidth, w), 0xFFFF));
    stream.screenHeight = static_cast<uint16_t>(std::min<uint32_t>(std::max<uint32_t>(stream.screenHeight, h), 0xFFFF));
}

// Intersects the image with the rectangle, both in screen coordinates. An image at left 10 with
// width 20, cut to 15..25, becomes left 15 with width 10, copied from column 5 of each old row.
// Without overlap the max calls keep the size at zero instead of letting it go negative.
void ClipImage(GifImage& image, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const int32_t l0 = image.left, t0 = image.top;
    const int32_t l = std::max(l0, left), t = std::max(t0, top);
    const int32_t r = std::max(l, std::min<int32_t>(l0 + image.width, right));
    const int32_t b = std::max(t, std::min<int32_t>(t0 + image.height, bottom));
    if (l == l0 && t == t0 && r - l == image.width && b - t == image.height)
        return;
    const int32_t w = r - l, h = b - t;
    if (!image.pixels.empty()) {
        // Source rows are addressed with the old width and origin, so the copy has to come before
        // the image's fields are updated below.
        std::vector<uint8_t> clipped(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(clipped.data() + static_cast<size_t>(y) * w,
                        image.pixels.data() + static_cast<size_t>(y + t - t0) * image.width + (l - l0), w);
        image.pixels.swap(clipped);
    }
    // The compressed form no longer matches the rectangle.
    if (!image.pixels.empty() || w == 0 || h == 0)
        image.compressed.clear();
    image.left = static_cast<uint16_t>(std::min(l, 0xFFFF));
    image.top = static_cast<uint16_t>(std::min(t, 0xFFFF));
    image.width = static_cast<uint16_t>(w);
    image.height = static_cast<uint16_t>(h);
}

// The compressed form is kept beside the new pixels, so an image that was only looked at can be
// written back with its old data. Images with a zero side count as having pixels and return true
// at once.
bool UncompressImage(GifImage& image)
{
    if (image.HasPixels())
        return true;
    if (image.compressed.empty())
        return false;
    const size_t count = static_cast<size_t>(image.width) * image.height;
    // Beyond any screen the program shows; refused rather than allocating gigabytes for a
    // hostile header.
    if (count > kGifMaxPixels)
        return false;
    std::vector<uint8_t> linear(count, 0);
    // The first compressed byte is the minimum code size and the sub-blocks follow it. The buffer
    // starts as index 0 throughout, and no decoding result is examined here, so this step does not
    // make the function fail.
    LzwDecode(image.compressed.data() + 1, image.compressed.size() - 1, image.compressed[0], linear);
    if (image.interlaced) {
        image.pixels.assign(count, 0);
        const std::vector<int32_t> order = InterlaceOrder(image.height);
        // Row n of the decoded data belongs at screen row order[n]; CompressImage applies the same
        // order in the other direction, so pixels are always held top row first.
        for (size_t n = 0; n < order.size(); ++n)
            std::memcpy(image.Row(order[n]), linear.data() + n * image.width, image.width);
    } else {
        image.pixels.swap(linear);
    }
    return true;
}

bool CompressImage(const GifStream&, GifImage& image)
{
    const size_t count = static_cast<size_t>(image.width) * image.height;
    if (image.pixels.size() != count)
        return false;
    // The scan stops after a row containing an index of 128 or more, because the code size is then
    // already the largest, 8 bits.
    int32_t largest = 0;
    for (int32_t y = 0; y < image.height && largest < 128; ++y) {
        const uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x)
            largest = std::max<int32_t>(largest, row[x]);
    }
    // The format's smallest code size is 2, even for two colours. A largest index of 3 keeps 2, 5
    // gives 3, and 128 to 255 gives 8.
    int32_t minCode = 2;
    while ((1 << minCode) <= largest)
        ++minCode;
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(minCode));
    if (image.interlaced) {
        std::vector<uint8_t> ordered;
        ordered.reserve(count);
        for (int32_t y : InterlaceOrder(image.height))
            ordered.insert(ordered.end(), image.Row(y), image.Row(y) + image.width);
        LzwEncode(ordered.data(), ordered.size(), minCode, 255, out);
    } else {
        LzwEncode(image.pixels.data(), count, minCode, 255, out);
    }
    out.push_back(0);
    // The old data is replaced only once the new is complete.
    image.compressed.swap(out);
    return true;
}

std::shared_ptr<GifStream> ReadGifBytes(const uint8_t* data, size_t size)
{
    // Six bytes are needed before data + 6 may be formed; only the three letters are compared, so
    // the version digits do not matter.
    if (!data || size < 6 || std::memcmp(data, "GIF", 3) != 0)
        return nullptr;
    try {
        Reader in(data + 6, size - 6);
        auto stream = std::make_shared<GifStream>();
        uint8_t flags = 0, aspect = 0;
        if (!in.U16(stream->screenWidth) || !in.U16(stream->screenHeight) || !in.Byte(flags) ||
            !in.Byte(stream->background) || !in.Byte(aspect))
            return nullptr;
        // The low three bits hold the table size as a power of two less one: 0 means 2 entries, 7
        // means 256.
        if ((flags & 0x80) && !in.Colormap(1 << ((flags & 7) + 1), stream->globalColormap))
            return nullptr;

        // What extensions set for the next image.
        auto next = std::make_shared<GifImage>();
        bool trailer = false;
        while (!trailer) {
            uint8_t b = 0;
            if (!in.Byte(b))
                return nullptr;
            if (b == 0x3B) {
                trailer = true;
            } else if (b == 0x21) {
                uint8_t label = 0;
                if (!in.Byte(label))
                    return nullptr;
                if (label == 0xF9) {
                    std::vector<uint8_t> body;
                    if (!in.Blocks(body))
                        return nullptr;
                    if (body.size() >= 4) {
                        // A first byte of 0x09 means disposal 2 with a transparent index. Each
                        // control block sets all three values, so when several stand before one
                        // image the last one counts.
                        next->disposal = static_cast<uint8_t>((body[0] >> 2) & 7);
                        next->delay = static_cast<uint16_t>(body[1] | (body[2] << 8));
                        next->transparent = (body[0] & 1) ? static_cast<int16_t>(body[3]) : int16_t{-1};
                    }
                } else if (label == 0xFE) {
                    std::vector<uint8_t> body;
                    if (!in.Blocks(body))
                        return nullptr;
                    if (!next->comment)
                        next->comment = std::make_shared<GifComment>();
                    next->comment->strings.emplace_back(body.begin(), body.end());
                } else if (label == 0xCE) {
                    std::vector<uint8_t> body;
                    if (!in.Blocks(body))
                        return nullptr;
                    next->hasName = true;
                    next->name.assign(body.begin(), body.end());
                } else if (label == 0xFF) {
                    uint8_t n = 0;
                    std::vector<uint8_t> name;
                    if (!in.Byte(n) || !in.Bytes(n, name))
                        return nullptr;
                    std::vector<uint8_t> body;
                    if (n == 11 && std::memcmp(name.data(), "NETSCAPE2.0", 11) == 0) {
                        // Sub-blocks one by one: a 3-byte one carries the loop count.
                        for (;;) {
                            uint8_t len = 0;
                            if (!in.Byte(len))
                                return nullptr;
                            if (len == 0)
                                break;
                            std::vector<uint8_t> sub;
                            if (!in.Bytes(len, sub))
                                return nullptr;
                            // The count is the little-endian pair after the first byte: 1, 5, 0
                            // gives 5. The block is not kept as an extension, since the writer
                            // builds it again from loopCount.
                            if (len == 3)
                                stream->loopCount = sub[1] | (sub[2] << 8);
                        }
                    } else {
                        if (!in.Blocks(body))
                            return nullptr;
                        GifExtension ext;
                        ext.kind = 0xFF;
                        ext.applicationName.assign(name.begin(), name.end());
                        ext.data = std::move(body);
                        // The number of images read so far is the index of the next one. An
                        // extension after the last image gets a position equal to the image count
                        // and is written after all images.
                        ext.position = stream->images.size();
                        stream->extensions.push_back(std::move(ext));
                    }
                } else {
                    GifExtension ext;
                    ext.kind = label;
                    if (!in.Blocks(ext.data))
                        return nullptr;
                    ext.position = stream->images.size();
                    stream->extensions.push_back(std::move(ext));
                }
            } else if (b == 0x2C) {
                uint8_t imageFlags = 0;
                if (!in.U16(next->left) || !in.U16(next->top) || !in.U16(next->width) || !in.U16(next->height) ||
                    !in.Byte(imageFlags))
                    return nullptr;
                if ((imageFlags & 0x80) && !in.Colormap(1 << ((imageFlags & 7) + 1), next->localColormap))
                    return nullptr;
                next->interlaced = (imageFlags & 0x40) ? 1 : 0;
                uint8_t minCode = 0;
                if (!in.Byte(minCode))
                    return nullptr;
                // Code size and sub-blocks are stored in file form without decoding, so a large
                // width and height cost no pixel memory here.
                next->compressed.push_back(minCode);
                if (!in.RawBlocks(next->compressed))
                    return nullptr;
                stream->images.push_back(next);
                // A fresh image must follow, or the next one would inherit this one's settings and
                // share its object.
                next = std::make_shared<GifImage>();
            }
            // Any other byte is skipped.
        }
        // Comments still pending at the trailer have no image to belong to and become the end
        // comment; other settings pending then are dropped.
        if (next->comment)
            stream->endComment = *next->comment;
        return stream;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<GifStream> ReadGifFile(const std::string& fileName)
{
    const std::string path = NativeFilePath(fileName);
    if (path.empty())
        return nullptr;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error, so the error state has to be read before
    // the file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return nullptr;
    return ReadGifBytes(bytes.data(), bytes.size());
}

// Works on the stream itself: the screen may grow, and images without compressed data gain it. On
// failure out may hold a partial file, since only running out of memory clears it, so callers must
// check the result.
bool WriteGifBytes(GifStream& stream, std::vector<uint8_t>& out)
{
    out.clear();
    try {
        bool gif89 = !stream.endComment.strings.empty() || stream.loopCount >= 0;
        for (const auto& im : stream.images)
            if (im->hasName || im->transparent >= 0 || im->disposal != 0 || im->delay != 0 ||
                (im->comment && !im->comment->strings.empty()))
                gif89 = true;
        const char* sig = gif89 ? "GIF89a" : "GIF87a";
        out.assign(sig, sig + 6);
        CalculateScreenSize(stream);
        PutU16(out, stream.screenWidth);
        PutU16(out, stream.screenHeight);
        const auto& global = stream.globalColormap;
        if (global && global->colors.size() > 256)
            return false;
        // The top bit announces a table and the low three bits are its size less one bit, so 5
        // colours give 0xF2. An empty table is treated like a missing one.
        out.push_back(global && !global->colors.empty()
                          ? static_cast<uint8_t>(0xF0 | (TableBits(global->colors.size()) - 1))
                          : 0x70);
        out.push_back(stream.background);
        out.push_back(0);
        if (global && !global->colors.empty())
            PutColormap(out, *global);
        if (stream.loopCount >= 0) {
            // Name length 11, the name, then a 3-byte sub-block whose first byte is 1; the count
            // and terminator follow. This is the shape ReadGifBytes takes loopCount from.
            const uint8_t head[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S',  'C',
                                    'A',  'P',  'E',  '2', '.', '0', 0x03, 0x01};
            out.insert(out.end(), head, head + sizeof head);
            PutU16(out, static_cast<uint32_t>(stream.loopCount));
            out.push_back(0);
        }
        size_t nextExtension = 0;
        for (size_t i = 0; i < stream.images.size(); ++i) {
            GifImage& im = *stream.images[i];
            // The cursor only moves forward, so extensions should be sorted by position, as the
            // reader leaves them. With positions 0, 2, 1 the last would wait behind the second and
            // come out before image 2.
            while (nextExtension < stream.extensions.size() && stream.extensions[nextExtension].position <= i)
                PutExtension(out, stream.extensions[nextExtension++]);
            if (im.comment)
                PutComment(out, *im.comment);
            if (im.hasName) {
                out.push_back(0x21);
                out.push_back(0xCE);
                PutBlocks(out, reinterpret_cast<const uint8_t*>(im.name.data()), im.name.size());
            }
            // Left out when all three values are at their defaults, which is what the reader
            // assumes for an image without this block.
            if (im.transparent >= 0 || im.disposal != 0 || im.delay != 0) {
                out.push_back(0x21);
                out.push_back(0xF9);
                out.push_back(4);
                out.push_back(static_cast<uint8_t>(((im.disposal & 7) << 2) | (im.transparent >= 0 ? 1 : 0)));
                PutU16(out, im.delay);
                out.push_back(im.transparent >= 0 ? static_cast<uint8_t>(im.transparent & 0xFF) : 255);
                out.push_back(0);
            }
            out.push_back(0x2C);
            PutU16(out, im.left);
            PutU16(out, im.top);
            PutU16(out, im.width);
            PutU16(out, im.height);
            const auto& local = im.localColormap;
            if (local && local->colors.size() > 256)
                return false;
            uint8_t flags = 0;
            if (local && !local->colors.empty())
                flags = static_cast<uint8_t>(0x80 | (TableBits(local->colors.size()) - 1));
            if (im.interlaced)
                flags |= 0x40;
            out.push_back(flags);
            if (local && !local->colors.empty())
                PutColormap(out, *local);
            // Existing compressed data takes precedence over the pixels, even if both are present.
            if (im.compressed.empty() && !CompressImage(stream, im))
                return false;
            out.insert(out.end(), im.compressed.begin(), im.compressed.end());
        }
        for (; nextExtension < stream.extensions.size(); ++nextExtension)
            PutExtension(out, stream.extensions[nextExtension]);
        PutComment(out, stream.endComment);
        out.push_back(0x3B);
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

bool WriteWholeFile(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    const std::string path = NativeFilePath(fileName);
    if (fileName.empty() || path.empty())
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so its result counts too. fclose stands
    // first in the expression so that the file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        ForceDeleteFile(fileName);
    return ok;
}

bool WriteGifFile(GifStream& stream, const std::string& fileName)
{
    // All bytes are built before the file is opened, so a stream that cannot be written leaves an
    // existing file untouched.
    std::vector<uint8_t> bytes;
    if (!WriteGifBytes(stream, bytes))
        return false;
    return WriteWholeFile(fileName, bytes);
}
