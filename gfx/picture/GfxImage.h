// The program's plain picture: width × height pixels of 4 (blue, green, red, alpha) or 3 (blue,
// green, red) bytes, rows without gaps and bottom-up (the first row in memory is the bottom line),
// as in a device-independent bitmap. Alpha runs from 0 (transparent) to 255 (opaque).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GfxImage {
public:
    GfxImage() = default;
    // Wraps a buffer the image does not own (a frame buffer, a window's bitmap bits): the image
    // never frees it; Free and the destructor only forget it.
    GfxImage(uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel);
    virtual ~GfxImage();
    GfxImage(const GfxImage&) = delete;
    GfxImage& operator=(const GfxImage&) = delete;

    // Frees the pixels (when owned) and zeroes all fields.
    void Free();
    // Replaces the pixels by width × height × bytesPerPixel new bytes (contents undefined) and
    // takes the three values only on success. Negative sizes, no bytes per pixel and sizes whose
    // byte count does not fit fail like an allocation that fails; the image is then empty.
    bool Allocate(int32_t width, int32_t height, int32_t bytesPerPixel);
    // Allocate, then copy that many bytes from pixels (which may be this image's own).
    bool Assign(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel);
    // Forgets the pixels without freeing them: the caller has taken the buffer.
    void Detach();
    // Exchanges everything, ownership included, with the other image.
    void Swap(GfxImage& other);
    // Draws a 32-bit source of the same size over this 24-bit image; nothing otherwise.
    void BlendFrom(const GfxImage& source);

    // The image as the clipboard takes it: a packed device-independent bitmap (a 40-byte
    // BITMAPINFOHEADER, then the rows bottom-up at 24 bits per pixel, each padded to 4 bytes;
    // alpha is dropped). False for an empty image or one of neither 3 nor 4 bytes per pixel.
    bool PackDib24(std::vector<uint8_t>& out) const;
    // Puts the picture on the clipboard as CF_DIB; whether the clipboard took it. Wine build only.
    static bool CopyToClipboard(const GfxImage& image);

    uint8_t* GetPixels() const { return pixels_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetBpp() const { return bpp_; }
    // width × height × bytes per pixel.
    size_t GetByteCount() const;

private:
    uint8_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bpp_ = 0;
    bool owned_ = false;
};

// A new 24-bit image of the 32-bit source's size: the source drawn over a solid colour
// 0x00RRGGBB (the top byte is ignored, so 0xFFFFFFFF is white too). False when the source does not
// have 4 bytes per pixel or the allocation fails. The destination may be the source itself.
bool FlattenOnColor(const GfxImage& source, uint32_t color, GfxImage& destination);

// Copies the 32-bit source turned by 90, 180 or 270 degrees into a destination the caller has
// allocated with 4 bytes per pixel: of the same size for 180, of swapped width and height for 90
// and 270 (pictures of any shape). Any other angle or destination leaves the destination as it
// was and returns false.
bool RotateImage(const GfxImage& source, GfxImage& destination, int32_t degrees);
