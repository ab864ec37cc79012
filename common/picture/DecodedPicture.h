// A decoded image: 32-bit pixels, top row first, blue-green-red-alpha with the colour
// premultiplied by alpha (what alpha blending on the window side takes as it is).
// Pictures come from data files, servers and buddies, and several of DevIL's readers crash or hang
// on crafted bytes: each file's header is checked here before DevIL sees it.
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

    static constexpr uint32_t kMaxFrames = 1024;
    static constexpr uint64_t kMaxFramePixelBytes = 64ull << 20;
    static constexpr int kDefaultFrameMs = 100;  // a GIF frame without a delay
    // Every frame of an animated GIF, each the whole screen as the frames before it leave it,
    // and the first frame's delay in milliseconds (kDefaultFrameMs when it gives none); any other
    // picture, or a GIF whose frames would take over kMaxFramePixelBytes, gives one frame and
    // frameMs 0. False (and no frames) where Decode fails or a frame cannot be read.
    static bool DecodeFrames(std::string_view bytes, std::vector<DecodedPicture>& frames, int& frameMs);
};
