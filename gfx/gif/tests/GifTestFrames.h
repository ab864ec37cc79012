// Pictures for the GIF tests and the animation a GIF shows, frame by frame.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/gif/GifStream.h"

namespace giftest {

// A 24-bit bottom-up picture; Set takes rows counted from the top.
struct Picture24 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;

    Picture24(int32_t w, int32_t h, uint32_t rgb = 0) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 3)
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                Set(x, y, rgb);
    }
    void Set(int32_t x, int32_t topY, uint32_t rgb)
    {
        uint8_t* p = bytes.data() + (static_cast<size_t>(height - 1 - topY) * width + x) * 3;
        p[0] = rgb & 0xFF;
        p[1] = (rgb >> 8) & 0xFF;
        p[2] = (rgb >> 16) & 0xFF;
    }
};

// Each frame as shown: 0xAARRGGBB per screen pixel, top row first, 0 where nothing is shown.
// Restoring to background clears to nothing when the first image is transparent, else to the
// background colour.
inline std::vector<std::vector<uint32_t>> RenderFrames(GifStream& stream)
{
    std::vector<std::vector<uint32_t>> frames;
    const size_t w = stream.screenWidth, h = stream.screenHeight;
    uint32_t clear = 0;
    if (!stream.images.empty() && stream.images.front()->transparent < 0 && stream.globalColormap &&
        stream.background < stream.globalColormap->colors.size()) {
        const GifColor& c = stream.globalColormap->colors[stream.background];
        clear = 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    }
    std::vector<uint32_t> canvas(w * h, clear);
    for (auto& ip : stream.images) {
        GifImage& im = *ip;
        if (!UncompressImage(im))
            return {};
        const GifColormap* map = im.localColormap ? im.localColormap.get() : stream.globalColormap.get();
        std::vector<uint32_t> saved = canvas;
        for (int32_t y = 0; y < im.height; ++y)
            for (int32_t x = 0; x < im.width; ++x) {
                const uint8_t p = im.Row(y)[x];
                if (p == im.transparent)
                    continue;
                const GifColor c = map && p < map->colors.size() ? map->colors[p] : GifColor{};
                const size_t at = (static_cast<size_t>(im.top) + y) * w + im.left + x;
                if (at < canvas.size() && static_cast<size_t>(im.left) + x < w)
                    canvas[at] = 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
            }
        frames.push_back(canvas);
        if (im.disposal == 2) {
            for (int32_t y = 0; y < im.height; ++y)
                for (int32_t x = 0; x < im.width; ++x) {
                    const size_t at = (static_cast<size_t>(im.top) + y) * w + im.left + x;
                    if (at < canvas.size())
                        canvas[at] = clear;
                }
        } else if (im.disposal == 3) {
            canvas = saved;
        }
    }
    return frames;
}

}  // namespace giftest
