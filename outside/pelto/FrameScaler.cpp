/*
 * Resamples a top-first picture into a bottom-up buffer. When the sizes match, Draw copies the
 * rows unchanged; otherwise it builds one table of taps for columns and one for rows, then blends
 * four source pixels into each target pixel.
 */
#include "outside/pelto/FrameScaler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kOne = 1 << 16;

// Where a target column's (or row's) centre falls in the source, in 16.16 fixed point, held
// inside the source: the two source pixels around it and the weight of the second.
struct Tap {
    int32_t first;
    int32_t second;
    uint32_t weight;  // 0 .. 65535
};

std::vector<Tap> Taps(int32_t srcSize, int32_t dstSize)
{
    std::vector<Tap> taps(static_cast<size_t>(dstSize));
    const int64_t last = int64_t(srcSize - 1) * kOne;
    for (int32_t i = 0; i < dstSize; ++i) {
        // Centres are matched, hence the half pixel taken off. From 2 pixels to 4, i = 1 gives
        // 49152 - 32768 = 16384: pixel 0 with a quarter of pixel 1. i = 0 gives -16384, which the
        // clamp raises to 0.
        int64_t pos = (int64_t(2 * i + 1) * srcSize * kOne) / (int64_t(2) * dstSize) - kOne / 2;
        pos = std::clamp<int64_t>(pos, 0, last);
        Tap& t = taps[static_cast<size_t>(i)];
        t.first = static_cast<int32_t>(pos >> 16);
        // At the last source pixel both taps coincide, so nothing past the edge is read.
        t.second = std::min(t.first + 1, srcSize - 1);
        t.weight = static_cast<uint32_t>(pos & (kOne - 1));
    }
    return taps;
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint64_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // The two weights add up to 65536 and the added half rounds to nearest, so a channel stays
        // within 255 and cannot spill into its neighbour.
        const uint64_t c = (ca * (kOne - weight) + cb * weight + kOne / 2) >> 16;
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

}  // namespace

void FrameScaler::Draw(const uint32_t* src, int32_t srcWidth, int32_t srcHeight, uint8_t* dst, int32_t dstWidth,
                       int32_t dstHeight)
{
    const size_t rowBytes = static_cast<size_t>(dstWidth) * 4;
    if (srcWidth == dstWidth && srcHeight == dstHeight) {
        for (int32_t y = 0; y < dstHeight; ++y)
            std::memcpy(dst + static_cast<size_t>(dstHeight - 1 - y) * rowBytes,
                        src + static_cast<size_t>(y) * static_cast<size_t>(srcWidth), rowBytes);
        return;
    }
    const std::vector<Tap> cols = Taps(srcWidth, dstWidth), rows = Taps(srcHeight, dstHeight);
    std::vector<uint32_t> line(static_cast<size_t>(dstWidth));
    for (int32_t y = 0; y < dstHeight; ++y) {
        const Tap& r = rows[static_cast<size_t>(y)];
        const uint32_t* upper = src + static_cast<size_t>(r.first) * static_cast<size_t>(srcWidth);
        const uint32_t* lower = src + static_cast<size_t>(r.second) * static_cast<size_t>(srcWidth);
        for (int32_t x = 0; x < dstWidth; ++x) {
            const Tap& c = cols[static_cast<size_t>(x)];
            line[static_cast<size_t>(x)] = Mix(Mix(upper[c.first], upper[c.second], c.weight),
                                               Mix(lower[c.first], lower[c.second], c.weight), r.weight);
        }
        // Source row 0 lands in the last target row.
        std::memcpy(dst + static_cast<size_t>(dstHeight - 1 - y) * rowBytes, line.data(), rowBytes);
    }
}
