#include "gfx/gif/GifImageWriter.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "gfx/gif/GifLzw.h"
#include "gfx/gif/GifStream.h"

namespace {

constexpr int32_t kC0 = 64;  // blue cells
constexpr int32_t kC1 = 64;  // green cells
constexpr int32_t kC2 = 32;  // red cells
constexpr int32_t kMaxColors = 256;

inline size_t Cell(int32_t c0, int32_t c1, int32_t c2)
{
    return (static_cast<size_t>(c0) * kC1 + static_cast<size_t>(c1)) * kC2 + static_cast<size_t>(c2);
}

struct Box {
    int32_t c0min, c0max, c1min, c1max, c2min, c2max;
    int64_t volume;
    int64_t colorCount;
};

struct Rgb {
    int32_t b, g, r;
};

class Quantizer {
public:
    explicit Quantizer(std::vector<uint32_t>& hist) : hist_(hist) {}

    // The median cut over the histogram; the palette in box order.
    std::vector<Rgb> Palette()
    {
        std::vector<Box> boxes;
        boxes.reserve(kMaxColors);
        boxes.push_back({0, kC0 - 1, 0, kC1 - 1, 0, kC2 - 1, 0, 0});
        Shrink(boxes[0]);
        while (boxes.size() < static_cast<size_t>(kMaxColors)) {
            Box* pick = nullptr;
            if (boxes.size() * 2 <= static_cast<size_t>(kMaxColors)) {
                int64_t best = 0;
                for (auto& b : boxes)
                    if (b.colorCount > best && b.volume > 0) {
                        best = b.colorCount;
                        pick = &b;
                    }
            } else {
                int64_t best = 0;
                for (auto& b : boxes)
                    if (b.volume > best) {
                        best = b.volume;
                        pick = &b;
                    }
            }
            if (!pick)
                break;
            Box second = *pick;
            const int32_t blue = (pick->c0max - pick->c0min) * 8;
            const int32_t green = (pick->c1max - pick->c1min) * 12;
            const int32_t red = (pick->c2max - pick->c2min) * 8;
            if (red > green && red > blue) {
                const int32_t mid = (pick->c2min + pick->c2max) / 2;
                pick->c2max = mid;
                second.c2min = mid + 1;
            } else if (blue > green) {
                const int32_t mid = (pick->c0min + pick->c0max) / 2;
                pick->c0max = mid;
                second.c0min = mid + 1;
            } else {
                const int32_t mid = (pick->c1min + pick->c1max) / 2;
                pick->c1max = mid;
                second.c1min = mid + 1;
            }
            Shrink(*pick);
            Shrink(second);
            boxes.push_back(second);
        }
        std::vector<Rgb> palette;
        for (const auto& b : boxes)
            palette.push_back(Mean(b));
        return palette;
    }

private:
    bool Occupied(int32_t a0, int32_t a1, int32_t b0, int32_t b1, int32_t d0, int32_t d1) const
    {
        for (int32_t c0 = a0; c0 <= a1; ++c0)
            for (int32_t c1 = b0; c1 <= b1; ++c1)
                for (int32_t c2 = d0; c2 <= d1; ++c2)
                    if (hist_[Cell(c0, c1, c2)] != 0)
                        return true;
        return false;
    }

    void Shrink(Box& b) const
    {
        while (b.c0min < b.c0max && !Occupied(b.c0min, b.c0min, b.c1min, b.c1max, b.c2min, b.c2max))
            ++b.c0min;
        while (b.c0max > b.c0min && !Occupied(b.c0max, b.c0max, b.c1min, b.c1max, b.c2min, b.c2max))
            --b.c0max;
        while (b.c1min < b.c1max && !Occupied(b.c0min, b.c0max, b.c1min, b.c1min, b.c2min, b.c2max))
            ++b.c1min;
        while (b.c1max > b.c1min && !Occupied(b.c0min, b.c0max, b.c1max, b.c1max, b.c2min, b.c2max))
            --b.c1max;
        while (b.c2min < b.c2max && !Occupied(b.c0min, b.c0max, b.c1min, b.c1max, b.c2min, b.c2min))
            ++b.c2min;
        while (b.c2max > b.c2min && !Occupied(b.c0min, b.c0max, b.c1min, b.c1max, b.c2max, b.c2max))
            --b.c2max;
        const int64_t d0 = (b.c0max - b.c0min) * 8;
        const int64_t d1 = (b.c1max - b.c1min) * 12;
        const int64_t d2 = (b.c2max - b.c2min) * 8;
        b.volume = d0 * d0 + d1 * d1 + d2 * d2;
        int64_t count = 0;
        for (int32_t c0 = b.c0min; c0 <= b.c0max; ++c0)
            for (int32_t c1 = b.c1min; c1 <= b.c1max; ++c1)
                for (int32_t c2 = b.c2min; c2 <= b.c2max; ++c2)
                    if (hist_[Cell(c0, c1, c2)] != 0)
                        ++count;
        b.colorCount = count;
    }

    Rgb Mean(const Box& b) const
    {
        uint64_t total = 0, sb = 0, sg = 0, sr = 0;
        for (int32_t c0 = b.c0min; c0 <= b.c0max; ++c0)
            for (int32_t c1 = b.c1min; c1 <= b.c1max; ++c1)
                for (int32_t c2 = b.c2min; c2 <= b.c2max; ++c2) {
                    const uint64_t n = hist_[Cell(c0, c1, c2)];
                    total += n;
                    sb += n * static_cast<uint64_t>(c0 * 4 + 2);
                    sg += n * static_cast<uint64_t>(c1 * 4 + 2);
                    sr += n * static_cast<uint64_t>(c2 * 8 + 4);
                }
        if (total == 0)
            return {0, 0, 0};
        return {static_cast<int32_t>((sb + total / 2) / total), static_cast<int32_t>((sg + total / 2) / total),
                static_cast<int32_t>((sr + total / 2) / total)};
    }

    std::vector<uint32_t>& hist_;
};

inline int64_t Distance(const Rgb& p, int32_t b, int32_t g, int32_t r)
{
    const int64_t db = 2 * (p.b - b), dg = 3 * (p.g - g), dr = p.r - r;
    return db * db + dg * dg + dr * dr;
}

// Fills the nearest-colour cache (palette index + 1) of the 8 × 8 × 4 block holding the cell.
void FillBlock(std::vector<uint32_t>& cache, const std::vector<Rgb>& palette, int32_t c0, int32_t c1, int32_t c2)
{
    const int32_t b0 = c0 & ~7, g0 = c1 & ~7, r0 = c2 & ~3;
    // Centre values spanned by the block, per component.
    const int32_t bLo = b0 * 4 + 2, bHi = (b0 + 7) * 4 + 2;
    const int32_t gLo = g0 * 4 + 2, gHi = (g0 + 7) * 4 + 2;
    const int32_t rLo = r0 * 8 + 4, rHi = (r0 + 3) * 8 + 4;
    auto axis = [](int32_t v, int32_t lo, int32_t hi, int64_t weight, int64_t& least, int64_t& most) {
        const int64_t nearD = v < lo ? lo - v : v > hi ? v - hi : 0;
        const int64_t farD = std::max(std::abs(v - lo), std::abs(v - hi));
        least += weight * weight * nearD * nearD;
        most += weight * weight * farD * farD;
    };
    std::vector<int64_t> least(palette.size());
    int64_t bound = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < palette.size(); ++i) {
        int64_t lo = 0, hi = 0;
        axis(palette[i].b, bLo, bHi, 2, lo, hi);
        axis(palette[i].g, gLo, gHi, 3, lo, hi);
        axis(palette[i].r, rLo, rHi, 1, lo, hi);
        least[i] = lo;
        bound = std::min(bound, hi);
    }
    std::vector<uint32_t> candidates;
    for (size_t i = 0; i < palette.size(); ++i)
        if (least[i] <= bound)
            candidates.push_back(static_cast<uint32_t>(i));
    for (int32_t x0 = b0; x0 < b0 + 8; ++x0)
        for (int32_t x1 = g0; x1 < g0 + 8; ++x1)
            for (int32_t x2 = r0; x2 < r0 + 4; ++x2) {
                int64_t best = std::numeric_limits<int64_t>::max();
                uint32_t bestIndex = 0;
                for (uint32_t i : candidates) {
                    const int64_t d = Distance(palette[i], x0 * 4 + 2, x1 * 4 + 2, x2 * 8 + 4);
                    if (d < best) {
                        best = d;
                        bestIndex = i;
                    }
                }
                cache[Cell(x0, x1, x2)] = bestIndex + 1;
            }
}

inline int32_t LimitError(int32_t e)
{
    const int32_t a = std::abs(e);
    int32_t v = a <= 15 ? a : a <= 47 ? 16 + (a - 16) / 2 : 32;
    return e < 0 ? -v : v;
}

void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

bool EncodeGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t keyColor,
                    bool transparent, std::vector<uint8_t>& out)
{
    out.clear();
    if (!pixels || bytesPerPixel != 3 || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    try {
        const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
        // The rows top row first: the caller's buffer stays as it is.
        auto topRow = [&](size_t y) { return pixels + (h - 1 - y) * w * 3; };
        std::vector<uint8_t> indexes(w * h);
        std::vector<uint32_t> hist(static_cast<size_t>(kC0) * kC1 * kC2, 0);
        for (size_t y = 0; y < h; ++y) {
            const uint8_t* p = topRow(y);
            for (size_t x = 0; x < w; ++x, p += 3)
                ++hist[Cell(p[0] >> 2, p[1] >> 2, p[2] >> 3)];
        }
        const std::vector<Rgb> palette = Quantizer(hist).Palette();

        // The histogram becomes the cache from cell to palette index + 1.
        std::fill(hist.begin(), hist.end(), 0);
        std::vector<int32_t> errCur(3 * (w + 2), 0), errNext(3 * (w + 2), 0);
        for (size_t y = 0; y < h; ++y) {
            const uint8_t* row = topRow(y);
            const bool forward = (y % 2) == 0;
            const int32_t dir = forward ? 1 : -1;
            for (size_t n = 0; n < w; ++n) {
                const size_t x = forward ? n : w - 1 - n;
                const size_t slot = x + 1;
                int32_t v[3];
                for (int32_t k = 0; k < 3; ++k)
                    v[k] = std::clamp(row[x * 3 + k] + LimitError(errCur[slot * 3 + k]), 0, 255);
                const int32_t c0 = v[0] >> 2, c1 = v[1] >> 2, c2 = v[2] >> 3;
                uint32_t& cached = hist[Cell(c0, c1, c2)];
                if (cached == 0)
                    FillBlock(hist, palette, c0, c1, c2);
                const uint32_t index = cached - 1;
                indexes[y * w + x] = static_cast<uint8_t>(index);
                const int32_t pv[3] = {palette[index].b, palette[index].g, palette[index].r};
                for (int32_t k = 0; k < 3; ++k) {
                    const int32_t e = v[k] - pv[k];
                    const int32_t t7 = e * 7 / 16, t5 = e * 5 / 16, t3 = e * 3 / 16;
                    const int32_t t1 = e - t7 - t5 - t3;
                    errCur[(slot + dir) * 3 + k] += t7;
                    errNext[(slot - dir) * 3 + k] += t3;
                    errNext[slot * 3 + k] += t5;
                    errNext[(slot + dir) * 3 + k] += t1;
                }
            }
            errCur.swap(errNext);
            std::fill(errNext.begin(), errNext.end(), 0);
            // What fell beside the row is dropped.
            for (int32_t k = 0; k < 3; ++k) {
                errCur[k] = 0;
                errCur[(w + 1) * 3 + k] = 0;
            }
        }

        int32_t transparentIndex = -1;
        if (transparent) {
            const uint8_t kb = keyColor & 0xFF, kg = (keyColor >> 8) & 0xFF, kr = (keyColor >> 16) & 0xFF;
            for (size_t y = 0; y < h && transparentIndex < 0; ++y) {
                const uint8_t* p = topRow(y);
                for (size_t x = 0; x < w; ++x, p += 3)
                    if (p[0] == kb && p[1] == kg && p[2] == kr) {
                        transparentIndex = indexes[y * w + x];
                        break;
                    }
            }
        }
        const uint8_t indexByte = transparentIndex >= 0 ? static_cast<uint8_t>(transparentIndex) : 255;

        out.reserve(800 + w * h / 2);
        const char* sig = "GIF89a";
        out.assign(sig, sig + 6);
        PutU16(out, static_cast<uint32_t>(width));
        PutU16(out, static_cast<uint32_t>(height));
        out.push_back(0xE7);
        out.push_back(indexByte);
        out.push_back(0);
        for (int32_t i = 0; i < kMaxColors; ++i) {
            if (static_cast<size_t>(i) < palette.size()) {
                out.push_back(static_cast<uint8_t>(palette[i].r >> 2 << 2));
                out.push_back(static_cast<uint8_t>(palette[i].g >> 2 << 2));
                out.push_back(static_cast<uint8_t>(palette[i].b >> 2 << 2));
            } else {
                out.insert(out.end(), 3, 0);
            }
        }
        const uint8_t gce[] = {0x21, 0xF9, 4,         static_cast<uint8_t>(transparentIndex >= 0 ? 0x09 : 0x08),
                               0,    0,    indexByte, 0};
        out.insert(out.end(), gce, gce + sizeof gce);
        out.push_back(0x2C);
        PutU16(out, 0);
        PutU16(out, 0);
        PutU16(out, static_cast<uint32_t>(width));
        PutU16(out, static_cast<uint32_t>(height));
        out.push_back(0);
        out.push_back(8);
        LzwEncode(indexes.data(), indexes.size(), 8, 254, out);
        out.push_back(0);
        out.push_back(0x3B);
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

bool WriteGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t keyColor,
                   bool transparent, const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!EncodeGifImage(pixels, width, height, bytesPerPixel, keyColor, transparent, bytes))
        return false;
    return WriteWholeFile(fileName, bytes);
}
