// What the user keeps of a pet's picture: a still picture in a file (".gif" by our own writer,
// any other kind through DevIL, which picks the format from the extension), a still picture on
// the clipboard (an empty file name), and an animated GIF of a 3D scene's frame cache. Pictures
// are GfxImages: bottom-up, 3 or 4 bytes per pixel.
//
// A backdrop (a 32-bit picture the photo window may give) goes under the pet; one of another size
// than the pet's picture is scaled to it, so the pet is never left out of the photo.
#pragma once

#include <cstdint>
#include <string>

class GfxImage;

// Saves a 24- or 32-bit picture; true when a file was written. The extension (the last dot of
// the name and what follows) decides: one containing "gif" (lower case only) goes to the GIF
// writer, a 32-bit picture flattened on white with white transparent; any other non-empty name
// goes through DevIL; an empty name puts the picture on the clipboard and gives false.
bool SaveImageFile(const GfxImage& image, const std::string& fileName);

// Saves a viewer's picture (width × height × bytesPerPixel bytes, bottom-up) as SaveImageFile
// does, or, with a backdrop, the picture drawn over the backdrop flattened on white (24-bit, so a
// GIF made this way has no transparency). False without saving when the backdrop is not 32-bit
// or cannot take the picture (which must then be 32-bit).
bool SaveCompositedImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                         const std::string& fileName, const GfxImage* backdrop);

// Writes the animated GIF of the frame cache at cacheName to fileName: every frame, composed over
// the backdrop when there is one, at the cache's own size, with the delay of its frame rate,
// looping for ever. True only when a file with at least one frame was written; no temporary file
// is made.
bool ExportAnimatedGif(const std::string& cacheName, const std::string& fileName, const GfxImage* backdrop);

// A 32-bit picture scaled (bilinearly) into a new one of width × height; false for an empty source,
// one of other than 4 bytes per pixel, or when the allocation fails.
bool ScaleImage32(const GfxImage& source, int32_t width, int32_t height, GfxImage& destination);

// The clipboard as the build has it: the picture as a device-independent bitmap under Wine
// (GfxImage::CopyToClipboard), nothing natively. Whether the clipboard took it.
bool CopyPictureToClipboard(const GfxImage& image);
