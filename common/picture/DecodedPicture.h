// A decoded image: 32-bit pixels, top row first, blue-green-red-alpha with the colour
// premultiplied by alpha (what alpha blending on the window side takes as it is).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = true;
    bool empty() const { return width <= 0 || height <= 0; }

    // PNG, BMP, JPEG and GIF (its first frame), told apart by their first bytes. False (and an
    // empty picture) for anything else, a broken file or one too large to be a page's picture
    // (over 4096 pixels a side), each refused before the decoder sees it where its header shows.
    static bool Decode(std::string_view bytes, DecodedPicture& out);
};
