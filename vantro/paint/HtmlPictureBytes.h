// Encoded picture bytes as the decoder takes them: the rest of a stream, and a bitmap resource
// (a packed DIB without the file header) made into a bitmap file.
#pragma once

#include <string>

#include "vantro/paint/HtmlStream.h"

namespace html_picture_bytes {

// A page's pictures are small; more than this is refused rather than read.
constexpr int kMaxPictureBytes = 16 << 20;

// Everything from the stream's position to its end; false (and nothing read) when that is
// empty or more than kMaxPictureBytes.
bool ReadRest(HtmlStream& stream, std::string& out);

// When bytes hold a packed DIB (an info header of 12, 40, 108 or 124 bytes, then the colour
// table and the pixels), puts a bitmap file header in front of them and answers true; bytes
// that are anything else are left alone.
bool PackedDibToBitmapFile(std::string& bytes);

}  // namespace html_picture_bytes
