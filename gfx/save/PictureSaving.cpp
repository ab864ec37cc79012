/*
 * Saves single pictures and animations, optionally composed over a backdrop. SaveCompositedImage
 * wraps the caller's pixels, lays them over the backdrop if there is one and passes the result to
 * SaveImageFile, which picks the GIF writer, DevIL or the clipboard from the file name.
 * ExportAnimatedGif opens a frame cache and lets CacheFrames hand its frames to the exporter one
 * at a time. Both routes flatten the backdrop once through PrepareBackdrop and then draw on a copy
 * of it.
 */
#include "gfx/save/PictureSaving.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "common/native/devil.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysPath.h"
#include "gfx/gif/GifAnimationExport.h"
#include "gfx/gif/GifImageWriter.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/cache/GfxBuffer.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Hands the pixels to DevIL, which chooses the file format from the extension of the path.
// Unusable images and paths are refused before DevIL is touched.
bool SaveThroughDevil(const GfxImage& image, const std::string& fileName)
{
    if (image.GetPixels() == nullptr || image.GetWidth() <= 0 || image.GetHeight() <= 0 ||
        (image.GetBpp() != 3 && image.GetBpp() != 4))
        return false;
    const std::string path = NativeFilePath(fileName);
    if (path.empty())
        return false;
    ilInit();
    ILuint id = 0;
    ilGenImages(1, &id);
    // DevIL works on the bound image, so this must come before the pixels are handed over and
    // saved.
    ilBindImage(id);
    ilEnable(IL_FILE_OVERWRITE);
    // DevIL's default origin is the lower left: our bottom-up rows go in as they are.
    bool saved = ilTexImage(static_cast<ILuint>(image.GetWidth()), static_cast<ILuint>(image.GetHeight()), 1,
                            static_cast<ILubyte>(image.GetBpp()), image.GetBpp() == 4 ? IL_BGRA : IL_BGR,
                            IL_UNSIGNED_BYTE, image.GetPixels()) == IL_TRUE;
    saved = saved && ilSaveImage(path.c_str()) == IL_TRUE;
    // Only our own image goes: other users of DevIL in the process keep theirs.
    ilDeleteImages(1, &id);
    // Both steps above feed one flag instead of returning early, so the image is deleted after a
    // failure too.
    return saved;
}

// The backdrop made ready to take a picture of width × height: scaled when its size differs,
// then flattened on white into 24 bits.
bool PrepareBackdrop(const GfxImage& backdrop, int32_t width, int32_t height, GfxImage& out)
{
    if (backdrop.GetBpp() != 4 || backdrop.GetPixels() == nullptr)
        return false;
    if (backdrop.GetWidth() == width && backdrop.GetHeight() == height)
        return FlattenOnColor(backdrop, 0xFFFFFFFF, out);
    GfxImage scaled;
    // Scaling comes first because ScaleImage32 accepts only 32-bit pictures and flattening drops
    // the alpha.
    return ScaleImage32(backdrop, width, height, scaled) && FlattenOnColor(scaled, 0xFFFFFFFF, out);
}

// The picture (32-bit) over a prepared backdrop, into out (24-bit).
bool Compose(const GfxImage& flatBackdrop, const GfxImage& picture, GfxImage& out)
{
    // Working on a copy keeps the prepared backdrop unchanged for the next frame.
    if (!out.Assign(flatBackdrop.GetPixels(), flatBackdrop.GetWidth(), flatBackdrop.GetHeight(), 3))
        return false;
    // BlendFrom reports nothing and skips pictures that do not fit, so callers must pass a 32-bit
    // picture of the backdrop's size.
    out.BlendFrom(picture);
    return true;
}

// The frames of a cache, one by one, composed over the backdrop when there is one.
class CacheFrames : public GifExportHost {
public:
    // Both arguments are kept by reference or pointer and must outlive this object. A null
    // backdrop means frames are passed on as they are.
    CacheFrames(GfxBuffer& cache, const GfxImage* flatBackdrop) : cache_(cache), backdrop_(flatBackdrop) {}

    // Must succeed before the first NextFrame, which reads into the buffer allocated here.
    bool Start()
    {
        const GfxBufferHeader& header = cache_.Header();
        return buffer_.Allocate(static_cast<int32_t>(header.width), static_cast<int32_t>(header.height), 4);
    }

    bool NextFrame(GfxImage& frame) override
    {
        // The end of the cache and a failed read both give false. The count rises only after a
        // successful read.
        if (read_ >= cache_.Header().frames || !cache_.ReadNextFrame(buffer_.GetPixels(), buffer_.GetByteCount()))
            return false;
        ++read_;
        // Frames come out 32-bit without a backdrop and 24-bit with one.
        if (backdrop_ == nullptr)
            return frame.Assign(buffer_.GetPixels(), buffer_.GetWidth(), buffer_.GetHeight(), 4);
        return Compose(*backdrop_, buffer_, frame);
    }

private:
    GfxBuffer& cache_;
    const GfxImage* backdrop_;
    GfxImage buffer_;
    uint32_t read_ = 0;
};

}  // namespace

// Resizes by bilinear interpolation, alpha included. The destination must be a different image,
// since Allocate replaces its pixels before the source is read.
bool ScaleImage32(const GfxImage& source, int32_t width, int32_t height, GfxImage& destination)
{
    const int32_t sw = source.GetWidth(), sh = source.GetHeight();
    if (source.GetBpp() != 4 || source.GetPixels() == nullptr || sw <= 0 || sh <= 0 || width <= 0 || height <= 0)
        return false;
    if (!destination.Allocate(width, height, 4))
        return false;
    const uint8_t* src = source.GetPixels();
    uint8_t* dst = destination.GetPixels();
    // Pixel centres mapped onto each other; each channel interpolated between the four neighbours.
    for (int32_t y = 0; y < height; ++y) {
        // Going from 2 rows to 4 gives -0.25, 0.25, 0.75 and 1.25. The first is raised to 0; the
        // last has y0 = y1 = 1, so the edge row is repeated instead of reading past the end.
        const double fy = std::max(0.0, (y + 0.5) * sh / height - 0.5);
        const int32_t y0 = std::min(static_cast<int32_t>(fy), sh - 1);
        const int32_t y1 = std::min(y0 + 1, sh - 1);
        const double wy = fy - y0;
        for (int32_t x = 0; x < width; ++x) {
            const double fx = std::max(0.0, (x + 0.5) * sw / width - 0.5);
            const int32_t x0 = std::min(static_cast<int32_t>(fx), sw - 1);
            const int32_t x1 = std::min(x0 + 1, sw - 1);
            const double wx = fx - x0;
            const uint8_t* p00 = src + (static_cast<size_t>(y0) * sw + x0) * 4;
            const uint8_t* p01 = src + (static_cast<size_t>(y0) * sw + x1) * 4;
            const uint8_t* p10 = src + (static_cast<size_t>(y1) * sw + x0) * 4;
            const uint8_t* p11 = src + (static_cast<size_t>(y1) * sw + x1) * 4;
            uint8_t* out = dst + (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                const double top = p00[c] * (1.0 - wx) + p01[c] * wx;
                const double bottom = p10[c] * (1.0 - wx) + p11[c] * wx;
                // The weights add up to 1, so the result stays within 0 to 255 without clamping.
                // With 10 and 20 above 30 and 40, wx 0.5 and wy 0.25, it is 15 × 0.75 + 35 × 0.25
                // = 20.
                out[c] = static_cast<uint8_t>(std::lround(top * (1.0 - wy) + bottom * wy));
            }
        }
    }
    return true;
}

bool SaveImageFile(const GfxImage& image, const std::string& fileName)
{
    // Only running out of memory is turned into false here; other exceptions pass through.
    try {
        const std::string ext = GetExtFromPath(fileName);
        // Any extension that contains "gif" goes to the GIF writer, and 32-bit pictures are
        // flattened on white first.
        if (ext.find("gif") != std::string::npos) {
            if (image.GetPixels() == nullptr || (image.GetBpp() != 3 && image.GetBpp() != 4))
                return false;
            if (image.GetBpp() == 3)
                return WriteGifImage(image.GetPixels(), image.GetWidth(), image.GetHeight(), 3, kWhite, false,
                                     fileName);
            GfxImage flat;
            return FlattenOnColor(image, 0xFFFFFFFF, flat) &&
                   WriteGifImage(flat.GetPixels(), flat.GetWidth(), flat.GetHeight(), 3, kWhite, true, fileName);
        }
        if (!fileName.empty())
            return SaveThroughDevil(image, fileName);
        CopyPictureToClipboard(image);
        return false;  // no file was written
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SaveCompositedImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                         const std::string& fileName, const GfxImage* backdrop)
{
    // The wrapper does not own the pixels and is only read from here on, so the cast leads to no
    // write and no free.
    GfxImage picture(const_cast<uint8_t*>(pixels), width, height, bytesPerPixel);
    if (backdrop == nullptr)
        return SaveImageFile(picture, fileName);
    // Only a 32-bit picture can go over a backdrop: anything else would save the backdrop alone.
    if (pixels == nullptr || bytesPerPixel != 4 || width <= 0 || height <= 0)
        return false;
    GfxImage flat;
    GfxImage composed;
    if (!PrepareBackdrop(*backdrop, width, height, flat) || !Compose(flat, picture, composed))
        return false;
    // The composed picture is 24-bit, so a GIF of it skips the flattening in SaveImageFile.
    return SaveImageFile(composed, fileName);
}

bool ExportAnimatedGif(const std::string& cacheName, const std::string& fileName, const GfxImage* backdrop)
{
    GfxBuffer cache;
    if (!cache.Open(cacheName, true, 0))
        return false;
    const GfxBufferHeader header = cache.Header();
    bool written = false;
    // A cache without frames gives false, and the exporter is not called.
    if (header.frames > 0) {
        GfxImage flat;
        const bool backdropReady = backdrop == nullptr || PrepareBackdrop(*backdrop, static_cast<int32_t>(header.width),
                                                                          static_cast<int32_t>(header.height), flat);
        // The pointer depends on whether a backdrop was asked for, not on whether it is ready; the
        // check below keeps an unprepared one from being used.
        CacheFrames frames(cache, backdrop != nullptr ? &flat : nullptr);
        if (backdropReady && frames.Start())
            written = ExportAnimatedGifFrames(frames, static_cast<double>(header.fps), fileName);
    }
    cache.Close();
    return written;
}
