// What the player plays: frames of one size, each premultiplied blue-green-red-alpha pixels, top
// row first, shown for the same time each. It comes from a frame-sequence file of our own or from
// one picture (PNG, BMP, JPEG, or a GIF with all its frames).
//
// The frame-sequence file, all numbers little-endian:
//
//   offset  size  what
//   0       4     "PFSQ"
//   4       4     width in pixels, 1 to 4096
//   8       4     height in pixels, 1 to 4096
//   12      4     time of one frame in milliseconds, 1 to 60000
//   16      4     frame count, 1 to 1024
//   20            the frames, one after another, each:
//                   1 byte   kind: 0 raw pixels, 1 picture
//                   4 bytes  byte count n
//                   n bytes  raw: width x height x 4 bytes blue, green, red, alpha (not
//                            premultiplied), top row first; picture: a PNG, BMP, JPEG or GIF file
//                            of exactly width x height pixels
//
// After the last frame a movie may name clickable areas (a menu movie's buildings); nothing else
// may follow, and nothing may follow the areas:
//
//   4       "AREA"
//   4       area count, 1 to 256
//           the areas, each:
//             4 x 4 bytes  x, y, width, height in the movie's pixels, the area inside the frame
//             1 byte       label length n, 1 to 63
//             n bytes      the label: printable ASCII without blanks
//
// All frames together hold at most 64 MiB of pixels. Any file that breaks a rule is refused whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FrameSequence {
    static constexpr char kMagic[5] = "PFSQ";
    static constexpr uint32_t kMaxSide = 4096;
    static constexpr uint32_t kMaxFrameMs = 60000;
    static constexpr uint32_t kMaxFrames = 1024;
    static constexpr uint64_t kMaxPixelBytes = 64ull << 20;
    static constexpr char kAreaMagic[5] = "AREA";
    static constexpr uint32_t kMaxAreas = 256;
    static constexpr uint32_t kMaxLabel = 63;

    // A clickable rectangle of the movie and the label a click on it sends.
    struct Area {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::string label;
        bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    };

    int32_t width = 0;
    int32_t height = 0;
    int32_t frameMs = 0;  // 0 for a still picture
    std::vector<std::vector<uint32_t>> frames;
    std::vector<Area> areas;

    bool empty() const { return frames.empty(); }
    int32_t frameCount() const { return static_cast<int32_t>(frames.size()); }
    // The index of the first area holding the movie pixel; -1 for none.
    int AreaAt(int32_t px, int32_t py) const;

    // A frame-sequence file; false (and an empty sequence) when the bytes break any rule above.
    static bool Parse(std::string_view bytes, FrameSequence& out);
    // A frame-sequence file when the bytes start with its magic, else one picture (every frame of
    // an animated GIF, at its first frame's delay); false (and an empty sequence) for anything
    // that is neither.
    static bool Load(std::string_view bytes, FrameSequence& out);
};
