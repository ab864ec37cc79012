/*
 * Turns a 24-bit picture, stored bottom row first with its bytes in blue, green, red order, into a
 * GIF of at most 256 colours. Quantize counts the colours in a coarse histogram, Quantizer cuts
 * the occupied cells into boxes whose means form the palette, and the pixels are then dithered
 * onto it, with FillBlock finding the nearest entries block by block on demand. One array serves
 * both stages: once the palette exists, the histogram is cleared and becomes the lookup cache. The
 * result goes out either as file bytes or as an in-memory GifStream, with the same table rounding
 * and disposal.
 */
#include "gfx/gif/GifImageWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "gfx/gif/GifLzw.h"
#include "gfx/gif/GifStream.h"

namespace {

// Blue and green lose two bits and red three, so a cell covers 4 × 4 × 8 levels. The shifts in
// Quantize, the centres in Mean and FillBlock and the weights in Shrink all depend on these sizes.
constexpr int32_t kC0 = 64;  // blue cells
constexpr int32_t kC1 = 64;  // green cells
constexpr int32_t kC2 = 32;  // red cells
constexpr int32_t kMaxColors = 256;

// Red varies fastest. White, cell (63, 63, 31), gives (63 × 64 + 63) × 32 + 31 = 131071, the last
// one. The Quantizer constructor undoes this formula, so the two must change together.
inline size_t Cell(int32_t c0, int32_t c1, int32_t c2)
{
    return (static_cast<size_t>(c0) * kC1 + static_cast<size_t>(c1)) * kC2 + static_cast<size_t>(c2);
}

// One occupied histogram cell.
struct Point {
    int32_t c0, c1, c2;
    // Pixels in the cell; even 65535 × 65535 pixels of one colour fit in 32 bits.
    uint32_t count;
};

// A box of the cut over the points [first, last) of the point list, which are exactly the points
// inside it.
struct Box {
    // Inclusive bounds in cells, not in colour levels.
    int32_t c0min, c0max, c1min, c1max, c2min, c2max;
    // The squared weighted diagonal rather than a true volume; 0 means a single cell, which cannot
    // be cut.
    int64_t volume;
    // Occupied cells in the box, not pixels.
    int64_t colorCount;
    size_t first, last;
};

// Components on the 0-255 scale, not cell numbers.
struct Rgb {
    int32_t b, g, r;
};

// The median cut works on the occupied cells only (a picture has at most width × height of them),
// never on the whole histogram volume.
class Quantizer {
public:
    // cells lists each occupied cell of hist once.
    Quantizer(const std::vector<uint32_t>& hist, const std::vector<uint32_t>& cells)
    {
        points_.reserve(cells.size());
        for (uint32_t cell : cells)
            points_.push_back({static_cast<int32_t>(cell / (kC1 * kC2)), static_cast<int32_t>(cell / kC2 % kC1),
                               static_cast<int32_t>(cell % kC2), hist[cell]});
    }

    // The median cut over the histogram; the palette in box order.
    std::vector<Rgb> Palette()
    {
        std::vector<Box> boxes;
        boxes.reserve(kMaxColors);
        boxes.push_back({0, kC0 - 1, 0, kC1 - 1, 0, kC2 - 1, 0, 0, 0, points_.size()});
        Shrink(boxes[0]);
        while (boxes.size() < static_cast<size_t>(kMaxColors)) {
            Box* pick = nullptr;
            // Up to 128 boxes, the one with the most occupied cells is cut, which favours crowded
            // colour regions; after that the one with the longest diagonal, so that sparse but
            // widely spread colours get entries too. The strict comparisons let the earlier box
            // win a tie.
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
            // Every box is down to one cell: a picture with fewer than 256 occupied cells ends
            // here, with one palette entry per cell.
            if (!pick)
                break;
            Box second = *pick;
            // Extents weighted as in Shrink; the longest axis is cut. Green wins a tie with either
            // of the others, and blue wins one with red. The picked box has a volume above 0, so
            // the longest extent is above 0 too.
            const int32_t blue = (pick->c0max - pick->c0min) * 8;
            const int32_t green = (pick->c1max - pick->c1min) * 12;
            const int32_t red = (pick->c2max - pick->c2min) * 8;
            int32_t Point::*axis;
            int32_t mid;
            if (red > green && red > blue) {
                // Red cells 10 to 20 give mid 15 and the halves 10-15 and 16-20. The bounds were
                // drawn in to occupied cells, so there is a point at both ends and neither half
                // comes out empty.
                mid = (pick->c2min + pick->c2max) / 2;
                pick->c2max = mid;
                second.c2min = mid + 1;
                axis = &Point::c2;
            } else if (blue > green) {
                mid = (pick->c0min + pick->c0max) / 2;
                pick->c0max = mid;
                second.c0min = mid + 1;
                axis = &Point::c0;
            } else {
                mid = (pick->c1min + pick->c1max) / 2;
                pick->c1max = mid;
                second.c1min = mid + 1;
                axis = &Point::c1;
            }
            // Points move only within the picked box's own range, so the ranges of the other boxes
            // stay valid; the two halves then meet at the split.
            const auto split = std::partition(points_.begin() + static_cast<std::ptrdiff_t>(pick->first),
                                              points_.begin() + static_cast<std::ptrdiff_t>(pick->last),
                                              [&](const Point& p) { return p.*axis <= mid; });
            pick->last = static_cast<size_t>(split - points_.begin());
            second.first = pick->last;
            // Both halves need fresh bounds, volume and colorCount before the next round chooses
            // among the boxes.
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
    // The box drawn in to the occupied cells inside it; a box without any collapses onto its
    // upper corner.
    void Shrink(Box& b) const
    {
        if (b.first == b.last) {
            b.c0min = b.c0max;
            b.c1min = b.c1max;
            b.c2min = b.c2max;
        } else {
            // Start values beyond any cell number, so the first point replaces them all.
            b.c0min = b.c1min = b.c2min = std::numeric_limits<int32_t>::max();
            b.c0max = b.c1max = b.c2max = -1;
            for (size_t i = b.first; i < b.last; ++i) {
                const Point& p = points_[i];
                b.c0min = std::min(b.c0min, p.c0);
                b.c0max = std::max(b.c0max, p.c0);
                b.c1min = std::min(b.c1min, p.c1);
                b.c1max = std::max(b.c1max, p.c1);
                b.c2min = std::min(b.c2min, p.c2);
                b.c2max = std::max(b.c2max, p.c2);
            }
        }
        // Cell width times component weight: blue 4 × 2, green 4 × 3, red 8 × 1, matching the
        // distance in FillBlock. Extents of 3, 2 and 1 cells give 24, 24 and 8, and a volume of
        // 576 + 576 + 64 = 1216.
        const int64_t d0 = (b.c0max - b.c0min) * 8;
        const int64_t d1 = (b.c1max - b.c1min) * 12;
        const int64_t d2 = (b.c2max - b.c2min) * 8;
        b.volume = d0 * d0 + d1 * d1 + d2 * d2;
        b.colorCount = static_cast<int64_t>(b.last - b.first);
    }

    // The cell centres averaged by pixel count, with half the total added to round to nearest.
    // Blue cell 10 (centre 42) with 3 pixels and cell 11 (centre 46) with 1 give (126 + 46 + 2) /
    // 4 = 43.
    Rgb Mean(const Box& b) const
    {
        uint64_t total = 0, sb = 0, sg = 0, sr = 0;
        for (size_t i = b.first; i < b.last; ++i) {
            const Point& p = points_[i];
            const uint64_t n = p.count;
            total += n;
            sb += n * static_cast<uint64_t>(p.c0 * 4 + 2);
            sg += n * static_cast<uint64_t>(p.c1 * 4 + 2);
            sr += n * static_cast<uint64_t>(p.c2 * 8 + 4);
        }
        // Keeps a box without points from dividing by zero.
        if (total == 0)
            return {0, 0, 0};
        return {static_cast<int32_t>((sb + total / 2) / total), static_cast<int32_t>((sg + total / 2) / total),
                static_cast<int32_t>((sr + total / 2) / total)};
    }

    // Boxes refer to this list by position, so it may be reordered inside a box's range but not
    // grow or shrink during the cut.
    std::vector<Point> points_;
};

// Fills the nearest-colour cache (palette index + 1) of the 8 × 8 × 4 block holding the cell.
void FillBlock(std::vector<uint32_t>& cache, const std::vector<Rgb>& palette, int32_t c0, int32_t c1, int32_t c2)
{
    // Rounds down to the block's first cell: c0 = 13 gives b0 = 8, with centres from 34 to 62. Red
    // takes 4 cells instead of 8 because its cells are twice as wide, so a block covers 32 levels
    // on each axis.
    const int32_t b0 = c0 & ~7, g0 = c1 & ~7, r0 = c2 & ~3;
    // Centre values spanned by the block, per component.
    const int32_t bLo = b0 * 4 + 2, bHi = (b0 + 7) * 4 + 2;
    const int32_t gLo = g0 * 4 + 2, gHi = (g0 + 7) * 4 + 2;
    const int32_t rLo = r0 * 8 + 4, rHi = (r0 + 3) * 8 + 4;
    // Adds the squared weighted distances from v to the nearest and the farthest centre of the
    // range. For 34 to 62 and v = 70, nearD is 8 and farD is 36; for a v inside the range nearD is
    // 0.
    auto axis = [](int32_t v, int32_t lo, int32_t hi, int64_t weight, int64_t& least, int64_t& most) {
        const int64_t nearD = v < lo ? lo - v : v > hi ? v - hi : 0;
        const int64_t farD = std::max(std::abs(v - lo), std::abs(v - hi));
        least += weight * weight * nearD * nearD;
        most += weight * weight * farD * farD;
    };
    // The palette has at most kMaxColors entries: the work space is on the stack.
    const size_t entries = std::min(palette.size(), static_cast<size_t>(kMaxColors));
    int64_t least[kMaxColors];
    int64_t bound = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < entries; ++i) {
        int64_t lo = 0, hi = 0;
        axis(palette[i].b, bLo, bHi, 2, lo, hi);
        axis(palette[i].g, gLo, gHi, 3, lo, hi);
        axis(palette[i].r, rLo, rHi, 1, lo, hi);
        least[i] = lo;
        // Some entry lies within bound of every cell in the block, so an entry whose least
        // distance exceeds bound cannot be nearest anywhere in it. The entry that sets bound
        // passes the test itself, so a palette that is not empty yields at least one candidate.
        bound = std::min(bound, hi);
    }
    uint32_t candidates[kMaxColors];
    size_t candidateCount = 0;
    for (size_t i = 0; i < entries; ++i)
        if (least[i] <= bound)
            candidates[candidateCount++] = static_cast<uint32_t>(i);
    // Candidate by candidate over the whole block, the lower index keeping a tie: the distance is
    // a sum of one term per axis, read from small tables, 32 cells (one blue step) at a time.
    int32_t best[8 * 32];
    int32_t bestIndex[8 * 32];
    // Weighted distances stay below a million, so they fit in int32_t and the first candidate
    // replaces every start value.
    std::fill(std::begin(best), std::end(best), std::numeric_limits<int32_t>::max());
    std::fill(std::begin(bestIndex), std::end(bestIndex), 0);
    for (size_t c = 0; c < candidateCount; ++c) {
        const uint32_t i = candidates[c];
        int32_t db[8], greenRed[32];
        for (int32_t k = 0; k < 8; ++k) {
            // The weights 2, 3 and 1 for blue, green and red must match those given to axis above,
            // or the candidate test would drop entries that could win.
            const int32_t b = 2 * (palette[i].b - ((b0 + k) * 4 + 2));
            const int32_t g = 3 * (palette[i].g - ((g0 + k) * 4 + 2));
            db[k] = b * b;
            for (int32_t k2 = 0; k2 < 4; ++k2) {
                const int32_t r = palette[i].r - ((r0 + k2) * 8 + 4);
                greenRed[k * 4 + k2] = g * g + r * r;
            }
        }
        const int32_t index = static_cast<int32_t>(i);
        for (int32_t k0 = 0; k0 < 8; ++k0) {
            int32_t* bestAt = best + k0 * 32;
            int32_t* indexAt = bestIndex + k0 * 32;
            for (int32_t j = 0; j < 32; ++j) {
                const int32_t d = db[k0] + greenRed[j];
                // Candidates come in rising index order, so the strict comparison is what leaves a
                // tie to the lower index.
                const bool nearer = d < bestAt[j];
                bestAt[j] = nearer ? d : bestAt[j];
                indexAt[j] = nearer ? index : indexAt[j];
            }
        }
    }
    // Read back in the layout of the tables: 32 per blue step, 4 per green step, 1 per red. The
    // added 1 keeps 0 free to mean a cell not looked up yet.
    const int32_t* indexAt = bestIndex;
    for (int32_t x0 = b0; x0 < b0 + 8; ++x0)
        for (int32_t x1 = g0; x1 < g0 + 8; ++x1, indexAt += 4)
            for (int32_t k2 = 0; k2 < 4; ++k2)
                cache[Cell(x0, x1, r0 + k2)] = static_cast<uint32_t>(indexAt[k2]) + 1;
}

// The error's shares for the pixel ahead (7/16), below (5/16), below behind (3/16) and below
// ahead (the rest).
inline void Shares(int32_t e, int32_t share[4])
{
    // Division truncates towards zero, and the last share takes up what that loses: an error of 10
    // splits into 4, 3, 1 and 2, and -10 into the same values negated, so the shares always add up
    // to e.
    share[0] = e * 7 / 16;
    share[1] = e * 5 / 16;
    share[2] = e * 3 / 16;
    share[3] = e - share[0] - share[1] - share[2];
}

// Damps large errors so they don't smear across the picture: up to 15 they pass unchanged, from 16
// to 48 they grow at half rate, and beyond that they stay at 32. So 30 becomes 16 + 14 / 2 = 23,
// and -200 becomes -32.
inline int32_t LimitError(int32_t e)
{
    // Without branches: dithered errors change sign unpredictably.
    const int32_t a = std::abs(e);
    const int32_t large = 16 + (std::min(a, 48) - 16) / 2;
    const int32_t v = a <= 15 ? a : large;
    return e < 0 ? -v : v;
}

// Low byte first, as GIF stores its sizes: 300 becomes 0x2C, 0x01.
void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// A picture reduced to its table and indexes.
struct Quantized {
    // The unrounded means, which the dithering measures its errors against; TableComponent is
    // applied when the colour table is made.
    std::vector<Rgb> palette;
    std::vector<uint8_t> indexes;  // top row first
    int32_t transparentIndex = -1;
};

// GIF holds sizes in 16 bits, hence the upper limits. The buffer's length can't be checked here:
// the caller must supply width × height × 3 bytes, with no padding between rows.
bool Writable(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel)
{
    return pixels && bytesPerPixel == 3 && width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF;
}

// Throws std::bad_alloc when memory runs out.
void Quantize(const uint8_t* pixels, int32_t width, int32_t height, uint32_t keyColor, bool transparent, Quantized& q)
{
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // The rows top row first: the caller's buffer stays as it is.
    auto topRow = [&](size_t y) { return pixels + (h - 1 - y) * w * 3; };
    std::vector<uint8_t>& indexes = q.indexes;
    indexes.assign(w * h, 0);
    std::vector<uint32_t> hist(static_cast<size_t>(kC0) * kC1 * kC2, 0);
    std::vector<uint32_t> cells;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* p = topRow(y);
        for (size_t x = 0; x < w; ++x, p += 3) {
            const size_t cell = Cell(p[0] >> 2, p[1] >> 2, p[2] >> 3);
            // Listing a cell at its first hit gives each occupied cell once, as Quantizer
            // requires.
            if (hist[cell]++ == 0)
                cells.push_back(static_cast<uint32_t>(cell));
        }
    }
    q.palette = Quantizer(hist, cells).Palette();
    const std::vector<Rgb>& palette = q.palette;

    // The histogram becomes the cache from cell to palette index + 1.
    std::fill(hist.begin(), hist.end(), 0);
    // A spare slot at each end lets the edge pixels push shares sideways without a bounds test;
    // pixel x uses slot x + 1.
    std::vector<int32_t> errCur(3 * (w + 2), 0), errNext(3 * (w + 2), 0);
    uint32_t white = 0;  // the cached entry of white, once looked up
    int32_t whiteShare[3][4] = {};
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = topRow(y);
        // Rows alternate in direction so that the error doesn't always drift the same way; ahead
        // and behind follow dir.
        const bool forward = (y % 2) == 0;
        const int32_t dir = forward ? 1 : -1;
        // The share of the pixel before, held here rather than added into errCur: the next pixel
        // waits for it.
        int32_t carry[3] = {0, 0, 0};
        for (size_t n = 0; n < w; ++n) {
            const size_t x = forward ? n : w - 1 - n;
            const size_t slot = x + 1;
            int32_t err[3];
            for (int32_t k = 0; k < 3; ++k)
                err[k] = errCur[slot * 3 + k] + carry[k];
            uint32_t index;
            int32_t share[3][4];  // per component: right, below, below behind, below ahead
            const uint8_t* p = row + x * 3;
            // The AND is 255 only if all three bytes are, and the OR is negative if any error is.
            // A positive error on white would be clamped back to 255 anyway, so this gives the
            // same index and shares as the general path.
            if ((p[0] & p[1] & p[2]) == 255 && (err[0] | err[1] | err[2]) >= 0) {
                // White with no error taken away stays white: the common ground of a flattened
                // pet frame, found without the lookup and with its shares worked out once.
                if (white == 0) {
                    // FillBlock writes into hist without resizing it, so this reference stays
                    // valid and sees the new entry.
                    uint32_t& cached = hist[Cell(255 >> 2, 255 >> 2, 255 >> 3)];
                    if (cached == 0)
                        FillBlock(hist, palette, 255 >> 2, 255 >> 2, 255 >> 3);
                    white = cached;
                    const Rgb& pw = palette[white - 1];
                    Shares(255 - pw.b, whiteShare[0]);
                    Shares(255 - pw.g, whiteShare[1]);
                    Shares(255 - pw.r, whiteShare[2]);
                }
                index = white - 1;
                std::memcpy(share, whiteShare, sizeof share);
            } else {
                int32_t v[3];
                // The shares below are taken from this clamped value, so whatever LimitError or
                // the clamp cuts off is not passed on.
                for (int32_t k = 0; k < 3; ++k)
                    v[k] = std::clamp(p[k] + LimitError(err[k]), 0, 255);
                const int32_t c0 = v[0] >> 2, c1 = v[1] >> 2, c2 = v[2] >> 3;
                uint32_t& cached = hist[Cell(c0, c1, c2)];
                if (cached == 0)
                    FillBlock(hist, palette, c0, c1, c2);
                index = cached - 1;
                Shares(v[0] - palette[index].b, share[0]);
                Shares(v[1] - palette[index].g, share[1]);
                Shares(v[2] - palette[index].r, share[2]);
            }
            indexes[y * w + x] = static_cast<uint8_t>(index);
            for (int32_t k = 0; k < 3; ++k) {
                carry[k] = share[k][0];
                // With dir = -1 the unsigned arithmetic wraps round to the intended neighbour;
                // slot runs from 1 to w, so both neighbours stay within 0 to w + 1.
                errNext[(slot - dir) * 3 + k] += share[k][2];
                errNext[slot * 3 + k] += share[k][1];
                errNext[(slot + dir) * 3 + k] += share[k][3];
            }
        }
        // The row below becomes the current one, and its old buffer must be emptied because shares
        // are added to it.
        errCur.swap(errNext);
        std::fill(errNext.begin(), errNext.end(), 0);
        // What fell beside the row is dropped.
        for (int32_t k = 0; k < 3; ++k) {
            errCur[k] = 0;
            errCur[(w + 1) * 3 + k] = 0;
        }
    }

    int32_t& transparentIndex = q.transparentIndex;
    transparentIndex = -1;
    if (transparent) {
        const uint8_t kb = keyColor & 0xFF, kg = (keyColor >> 8) & 0xFF, kr = (keyColor >> 16) & 0xFF;
        // Compares the original pixels, not the dithered ones, with keyColor read as 0xRRGGBB. The
        // first match from the top decides the index, and if there is none it stays -1. The outer
        // condition is needed because break leaves just the inner loop.
        for (size_t y = 0; y < h && transparentIndex < 0; ++y) {
            const uint8_t* p = topRow(y);
            for (size_t x = 0; x < w; ++x, p += 3)
                if (p[0] == kb && p[1] == kg && p[2] == kr) {
                    transparentIndex = indexes[y * w + x];
                    break;
                }
        }
    }
}

// Clears the two lowest bits: 254 becomes 252. Both outputs go through here, so their tables
// agree.
uint8_t TableComponent(int32_t v)
{
    return static_cast<uint8_t>(v >> 2 << 2);
}

// The file of the picture; throws std::bad_alloc when memory runs out.
void WriteQuantized(const Quantized& q, int32_t width, int32_t height, std::vector<uint8_t>& out)
{
    const uint8_t indexByte = q.transparentIndex >= 0 ? static_cast<uint8_t>(q.transparentIndex) : 255;

    // The parts before the compressed data take 800 bytes, 768 of them the colour table; half a
    // byte per pixel is an estimate, and the buffer can still grow.
    out.reserve(800 + q.indexes.size() / 2);
    const char* sig = "GIF89a";
    out.assign(sig, sig + 6);
    PutU16(out, static_cast<uint32_t>(width));
    PutU16(out, static_cast<uint32_t>(height));
    // The low three bits, 7, announce a table of 2^(7 + 1) = 256 entries, so the loop below must
    // pad a shorter palette with black.
    out.push_back(0xE7);
    out.push_back(indexByte);
    out.push_back(0);
    for (int32_t i = 0; i < kMaxColors; ++i) {
        if (static_cast<size_t>(i) < q.palette.size()) {
            out.push_back(TableComponent(q.palette[i].r));
            out.push_back(TableComponent(q.palette[i].g));
            out.push_back(TableComponent(q.palette[i].b));
        } else {
            out.insert(out.end(), 3, 0);
        }
    }
    // Disposal 2 sits at bit 2 and gives 0x08; bit 0 marks indexByte as transparent, so without a
    // transparent colour the index here has no effect.
    const uint8_t gce[] = {0x21, 0xF9, 4,         static_cast<uint8_t>(q.transparentIndex >= 0 ? 0x09 : 0x08),
                           0,    0,    indexByte, 0};
    out.insert(out.end(), gce, gce + sizeof gce);
    out.push_back(0x2C);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, static_cast<uint32_t>(width));
    PutU16(out, static_cast<uint32_t>(height));
    out.push_back(0);
    // The code size in the file has to agree with the 8 passed to LzwEncode.
    out.push_back(8);
    LzwEncode(q.indexes.data(), q.indexes.size(), 8, 254, out);
    out.push_back(0);
    out.push_back(0x3B);
}

}  // namespace

bool EncodeGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t keyColor,
                    bool transparent, std::vector<uint8_t>& out)
{
    // Cleared before the checks, so a refused picture leaves out empty as well.
    out.clear();
    if (!Writable(pixels, width, height, bytesPerPixel))
        return false;
    try {
        Quantized q;
        Quantize(pixels, width, height, keyColor, transparent, q);
        WriteQuantized(q, width, height, out);
        return true;
    } catch (const std::bad_alloc&) {
        // Memory may run out halfway through the file; the partial bytes are dropped.
        out.clear();
        return false;
    }
}

// Does the work of EncodeGifImage without compressing, so the picture can go on to
// GifExporter::AddFrameStream without being decoded again. Returns null for a picture Writable
// refuses or when memory runs out.
std::shared_ptr<GifStream> QuantizeGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                                            uint32_t keyColor, bool transparent)
{
    if (!Writable(pixels, width, height, bytesPerPixel))
        return nullptr;
    try {
        Quantized q;
        Quantize(pixels, width, height, keyColor, transparent, q);
        auto stream = std::make_shared<GifStream>();
        stream->screenWidth = static_cast<uint16_t>(width);
        stream->screenHeight = static_cast<uint16_t>(height);
        stream->background = q.transparentIndex >= 0 ? static_cast<uint8_t>(q.transparentIndex) : 255;
        stream->globalColormap = std::make_shared<GifColormap>();
        // Full size even for a short palette, as in the file; the entries past the palette keep
        // GifColor's defaults.
        stream->globalColormap->colors.resize(kMaxColors);
        for (size_t i = 0; i < q.palette.size() && i < static_cast<size_t>(kMaxColors); ++i) {
            GifColor& c = stream->globalColormap->colors[i];
            c.red = TableComponent(q.palette[i].r);
            c.green = TableComponent(q.palette[i].g);
            c.blue = TableComponent(q.palette[i].b);
        }
        auto image = std::make_shared<GifImage>();
        // -1 carries over as no transparent colour; an index of up to 255 fits in int16_t.
        image->transparent = static_cast<int16_t>(q.transparentIndex);
        // The file's control block: restore to background, no delay.
        image->disposal = 2;
        image->width = static_cast<uint16_t>(width);
        image->height = static_cast<uint16_t>(height);
        // Moved rather than copied, which leaves q.indexes unusable from here on.
        image->pixels = std::move(q.indexes);
        stream->images.push_back(std::move(image));
        return stream;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The whole GIF is built in memory first, so a picture that can't be encoded never touches the
// file.
bool WriteGifImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t keyColor,
                   bool transparent, const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!EncodeGifImage(pixels, width, height, bytesPerPixel, keyColor, transparent, bytes))
        return false;
    return WriteWholeFile(fileName, bytes);
}
