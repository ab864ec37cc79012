// The single-picture GIF writer: one 24-bit picture reduced to at most 256 colours by a
// median cut over a colour histogram, mapped with error diffusion and written as a GIF89a file
// with a 256-entry global colour table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gif/GifStream.h"

// The GIF file of one picture: width × height pixels of bytesPerPixel (3: blue, green, red)
// bytes, rows packed and bottom-up. With transparency on, the palette entry of the first pixel
// (scanning from the top row) of the key colour 0xRRGGBB is named transparent; when no pixel has
// the key colour nothing is transparent. The caller's pixels are only read. False (out left
// empty) for a picture without pixels, a size a GIF cannot hold, other than 3 bytes per pixel, or
// when memory runs out.
bool EncodeGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t keyColor,
                    bool transparent, std::vector<uint8_t>& out);

// EncodeGifImage written to fileName (replacing it); true only when the whole file was written.
// Nothing is left behind when writing fails.
bool WriteGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t keyColor,
                   bool transparent, const std::string& fileName);

// The picture EncodeGifImage writes, as reading that file back gives it: a one-image stream with
// the same table, transparency and indexes (held decoded), without the file's encoding and
// decoding. Null on the failures of EncodeGifImage.
std::shared_ptr<GifStream> QuantizeGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                                            uint32_t keyColor, bool transparent);
