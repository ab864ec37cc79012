/*
 * Merges images from several GIF streams into one animation, cuts its colours down to a limit,
 * optimises it and encodes it. Frames are gathered first, each sharing ownership of its source
 * stream; WriteBytes then runs Build, ReduceColors, OptimizeAnimation and WriteGifBytes in that
 * order. Build lets Merger map every frame onto a shared global table, with a local table for a
 * frame that does not fit. The flag and value fields of the colour entries are scratch space for
 * that merge, so building modifies the source streams. Writing uses up the gathered frames.
 */
#include "gfx/gif/GifExporter.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "gfx/gif/GifOptimizer.h"

namespace {

inline uint32_t Rgb(const GifColor& c)
{
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

inline bool SameRgb(const GifColor& a, const GifColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The table an image's pixels refer to: its own if that has entries, otherwise the stream's global
// one. The result may be null, which callers must check.
GifColormap* TableOf(GifStream& stream, GifImage& image)
{
    if (image.localColormap && !image.localColormap->colors.empty())
        return image.localColormap.get();
    return stream.globalColormap.get();
}

// Afterwards pixels holds exactly width times height indices, which the loops over it rely on. If
// decoding gave another number, the whole image becomes index 0.
void EnsurePixels(GifImage& image)
{
    UncompressImage(image);
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
}

// Frames merged into one stream with a shared global colour table.
class Merger {
public:
    struct Background {
        bool found = false;
        bool transparent = false;
        GifColor color;
    };

    Merger(GifStream& out) : out_(out)
    {
        out_.globalColormap = std::make_shared<GifColormap>();
        out_.globalColormap->colors.reserve(256);
    }

    // Has to come before the first MergeImage, since the flag set here makes Room hold back a slot
    // for the background colour.
    void SetBackground(const Background& bg)
    {
        bg_ = bg;
        if (bg.found)
            out_.globalColormap->userFlags |= 1;
    }

    // Merges one image of a source stream into the output.
    bool MergeImage(GifStream& source, GifImage& image)
    {
        // Marks the colours the image uses, finds them a place in the global table or else in a
        // new local one, picks a transparent index and rewrites the pixels. The image is skipped
        // with false when it has no colour table.
        GifColormap* table = TableOf(source, image);
        if (!table || table->colors.empty())
            return false;
        EnsurePixels(image);
        const size_t n = table->colors.size();
        // A table can serve several images of its stream, so the marks of the previous image must
        // go. From here 1 means used by a visible pixel, 2 the transparent entry and 0 unused.
        for (auto& c : table->colors)
            c.flag = 0;
        const int32_t transparent = image.transparent;
        // An index beyond the table counts as entry 0, and the pixel loop below does the same, so
        // the entry it lands on is sure to be mapped. A transparent value of -1 matches no pixel.
        for (uint8_t p : image.pixels)
            if (p != transparent)
                table->colors[p < n ? p : 0].flag = 1;
        if (transparent >= 0 && static_cast<size_t>(transparent) < n)
            table->colors[static_cast<size_t>(transparent)].flag = 2;

        // Index in the source table to index in the target table. Entries that no visible pixel
        // uses may stay at -1.
        std::vector<int32_t> map(n, -1);
        bool identity = true;
        std::shared_ptr<GifColormap> local;
        GifColormap* target = out_.globalColormap.get();
        if (MergeTable(*table, identity)) {
            for (size_t i = 0; i < n; ++i)
                if (table->colors[i].flag == 1)
                    map[i] = static_cast<int32_t>(table->colors[i].value);
        } else {
            // The global table has no room for all the colours, so the image gets its own table
            // with just the marked entries. With flags 1, 0, 1 the entries 0 and 2 become 0 and 1,
            // and identity is lost.
            identity = true;
            local = std::make_shared<GifColormap>();
            for (size_t i = 0; i < n; ++i)
                if (table->colors[i].flag != 0) {
                    map[i] = static_cast<int32_t>(local->colors.size());
                    if (map[i] != static_cast<int32_t>(i))
                        identity = false;
                    GifColor c = table->colors[i];
                    c.flag = 0;
                    c.value = 0;
                    local->colors.push_back(c);
                }
            target = local.get();
        }

        // The transparent index of the new image.
        int32_t newTransparent = -1;
        if (transparent >= 0) {
            // Transparency applies per image, so an index that other images show as a colour can
            // still serve here, as long as no visible pixel of this image maps to it.
            std::vector<bool> used(257, false);
            for (size_t i = 0; i < n; ++i)
                if (table->colors[i].flag == 1 && map[i] >= 0)
                    used[static_cast<size_t>(map[i])] = true;
            // Keeps the old number if the colours kept theirs and the slot exists and is free;
            // otherwise the first unused slot is taken.
            if (identity && transparent < 256 && !used[static_cast<size_t>(transparent)] &&
                static_cast<size_t>(transparent) < std::max<size_t>(target->colors.size(), 1)) {
                newTransparent = transparent;
            } else {
                for (size_t i = 0; i < target->colors.size(); ++i)
                    if (!used[i]) {
                        newTransparent = static_cast<int32_t>(i);
                        break;
                    }
            }
            if (newTransparent < 0 && target->colors.size() < 256) {
                // One past the last entry, kept inside the table as a placeholder.
                GifColor c =
                    static_cast<size_t>(transparent) < n ? table->colors[static_cast<size_t>(transparent)] : GifColor{};
                c.flag = 2;
                c.value = 0;
                newTransparent = static_cast<int32_t>(target->colors.size());
                target->colors.push_back(c);
            }
        }

        auto result = std::make_shared<GifImage>();
        result->hasName = image.hasName;
        result->name = image.name;
        result->comment = image.comment;
        result->delay = image.delay;
        result->disposal = image.disposal;
        result->left = image.left;
        result->top = image.top;
        result->width = image.width;
        result->height = image.height;
        result->interlaced = image.interlaced;
        result->localColormap = local;
        result->transparent = static_cast<int16_t>(newTransparent);
        result->pixels.resize(image.pixels.size());
        // A transparent colour with no index left (a full table): its pixels take the entry
        // nearest to the colour they had.
        int32_t transparentFallback = 0;
        // Reached when all 256 entries are used by this image. It then has no transparent index,
        // and those pixels become visible in the closest colour.
        if (transparent >= 0 && newTransparent < 0 && static_cast<size_t>(transparent) < n)
            transparentFallback = Nearest(*target, table->colors[static_cast<size_t>(transparent)]);
        for (size_t k = 0; k < image.pixels.size(); ++k) {
            const uint8_t p = image.pixels[k];
            if (p == transparent)
                result->pixels[k] = static_cast<uint8_t>(newTransparent >= 0 ? newTransparent : transparentFallback);
            else
                result->pixels[k] = static_cast<uint8_t>(std::max(map[p < n ? p : 0], 0));
        }
        out_.images.push_back(result);
        return true;
    }

    // Chooses the background index after all images are merged. It takes an entry with the wanted
    // colour, then the first image's transparent index, then a newly added entry, and 255 if the
    // table is full.
    void FinishBackground(const GifStream& firstSource)
    {
        (void)firstSource;
        auto& colors = out_.globalColormap->colors;
        const GifColor want = bg_.found ? bg_.color : GifColor{};
        for (size_t i = 0; i < colors.size(); ++i)
            if (SameRgb(colors[i], want)) {
                out_.background = static_cast<uint8_t>(i);
                return;
            }
        if (!out_.images.empty() && out_.images.front()->transparent >= 0) {
            out_.background = static_cast<uint8_t>(out_.images.front()->transparent);
            return;
        }
        if (colors.size() < 256) {
            GifColor c = want;
            c.flag = 1;
            colors.push_back(c);
            out_.background = static_cast<uint8_t>(colors.size() - 1);
            return;
        }
        out_.background = 255;
    }

private:
    // Smallest squared RGB distance; on a tie the lower index wins. An empty table gives 0.
    static int32_t Nearest(const GifColormap& table, const GifColor& color)
    {
        int64_t best = -1;
        int32_t index = 0;
        for (size_t i = 0; i < table.colors.size(); ++i) {
            const int64_t dr = table.colors[i].red - color.red, dg = table.colors[i].green - color.green,
                          db = table.colors[i].blue - color.blue;
            const int64_t d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                index = static_cast<int32_t>(i);
            }
        }
        return index;
    }

    // Tells whether a new colour may be added. When a background colour was found, the last slot
    // is held back for it: with 255 entries, a further colour fits if the background is already
    // among them or if it is the background itself.
    bool Room(const GifColor& color) const
    {
        const auto& colors = out_.globalColormap->colors;
        if (colors.size() >= 256)
            return false;
        if (colors.size() == 255 && (out_.globalColormap->userFlags & 1)) {
            for (size_t i = 0; i < 255; ++i)
                if (SameRgb(colors[i], bg_.color))
                    return true;
            return SameRgb(color, bg_.color);
        }
        return true;
    }

    // Gives every used colour of the table an index in the global table and stores it in value. It
    // is all or nothing: if one colour finds no place, the output's size and flags and the new
    // mappings are undone, and false sends the caller to a local table.
    bool MergeTable(GifColormap& table, bool& identity)
    {
        auto& colors = out_.globalColormap->colors;
        const size_t former = colors.size();
        std::vector<std::pair<size_t, uint8_t>> flagged;  // output entries whose flag changed
        std::vector<size_t> mappedNow;
        identity = true;
        for (size_t i = 0; i < table.colors.size(); ++i) {
            GifColor& c = table.colors[i];
            if (c.flag == 1) {
                // An index found for an earlier image that shares this table is reused without a
                // search. This works because entries in the output keep their position once a
                // merge has succeeded.
                if (c.value == kGifUnmapped || c.value >= colors.size()) {
                    int32_t found = -1;
                    for (size_t j = 0; j < colors.size(); ++j)
                        if (SameRgb(colors[j], c)) {
                            found = static_cast<int32_t>(j);
                            break;
                        }
                    if (found < 0 && Room(c)) {
                        GifColor o = c;
                        o.value = 0;
                        colors.push_back(o);
                        found = static_cast<int32_t>(colors.size() - 1);
                    }
                    if (found < 0) {
                        // With no room left, a slot that so far held nothing but a transparent
                        // placeholder can take the colour. The images that use it as transparent
                        // do not show its colour.
                        for (size_t j = 0; j < colors.size(); ++j)
                            if (colors[j].flag == 2) {
                                colors[j].red = c.red;
                                colors[j].green = c.green;
                                colors[j].blue = c.blue;
                                found = static_cast<int32_t>(j);
                                break;
                            }
                    }
                    if (found < 0) {
                        // Entries added in this call disappear, so source colours mapped in this
                        // call must forget their index, or a later image would trust a slot that
                        // is gone.
                        colors.resize(former);
                        for (size_t k : mappedNow)
                            table.colors[k].value = kGifUnmapped;
                        for (auto& f : flagged)
                            colors[f.first].flag = f.second;
                        return false;
                    }
                    c.value = static_cast<uint32_t>(found);
                    mappedNow.push_back(i);
                }
                // Remembers the old flag of entries that existed before the call, so that a
                // placeholder turned into a colour becomes a placeholder again on a rollback.
                if (c.value < former && colors[c.value].flag != 1)
                    flagged.emplace_back(c.value, colors[c.value].flag);
                colors[c.value].flag = 1;
                if (c.value != i)
                    identity = false;
            } else if (c.flag == 2) {
                // Adds the transparent entry at its own position while the numbering still agrees.
                // With colours at 0, 1 and 3 and transparency at 2, entry 3 then stays 3 instead
                // of moving to 2.
                if (identity && colors.size() == i) {
                    GifColor o = c;
                    o.value = 0;
                    colors.push_back(o);
                }
            }
        }
        return true;
    }

    GifStream& out_;
    Background bg_;
};

struct HistEntry {
    GifColor color;
    uint64_t count = 0;
};

// Diversity choice of at most target colours from a list sorted by count.
std::vector<GifColor> ChooseColors(const std::vector<HistEntry>& list, size_t target)
{
    // Alternates between frequent colours and colours far from those chosen so far, so that a rare
    // but distinct colour is not lost. From black 100 times, dark grey 90 times and white once, a
    // target of 2 gives black and white.
    std::vector<GifColor> chosen;
    const size_t n = list.size();
    if (n == 0 || target == 0)
        return chosen;
    std::vector<bool> picked(n, false);
    // Squared distance of each colour to the nearest chosen one. The maximum value stands until
    // the first pick.
    std::vector<int64_t> least(n, INT64_MAX);
    size_t firstFree = 0;
    auto pick = [&](size_t i) {
        picked[i] = true;
        chosen.push_back(list[i].color);
        for (size_t j = 0; j < n; ++j) {
            const int64_t dr = list[j].color.red - list[i].color.red;
            const int64_t dg = list[j].color.green - list[i].color.green;
            const int64_t db = list[j].color.blue - list[i].color.blue;
            least[j] = std::min(least[j], dr * dr + dg * dg + db * db);
        }
    };
    for (size_t turn = 0; chosen.size() < target && chosen.size() < n; ++turn) {
        // Turn 0 takes the most frequent colour, turns 1 to 9 take the farthest, and from turn 10
        // on the even turns take by frequency and the odd ones by distance.
        const bool popular = turn == 0 || (turn >= 10 && turn % 2 == 0);
        size_t which = n;
        if (popular) {
            // The list is sorted by count, so the first unpicked entry is the most frequent one
            // left. firstFree just moves forward.
            while (firstFree < n && picked[firstFree])
                ++firstFree;
            which = firstFree;
        } else {
            int64_t best = -1;
            // The strict comparison lets the earlier, at least as frequent colour win when
            // distances are equal.
            for (size_t j = 0; j < n; ++j)
                if (!picked[j] && least[j] > best) {
                    best = least[j];
                    which = j;
                }
        }
        if (which >= n)
            break;
        pick(which);
    }
    return chosen;
}

// Index of the closest entry, leaving out excluded; -1 leaves out none. Ties go to the lower
// index.
int32_t NearestIn(const std::vector<GifColor>& table, const GifColor& c, bool grey, int32_t excluded)
{
    int64_t best = -1;
    int32_t index = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (static_cast<int32_t>(i) == excluded)
            continue;
        int64_t d;
        // For an all-grey table the colour's brightness is compared, with weights that add up to
        // 1024. Pure red gives 306 * 255 = 78030, which is closest to grey level 76 at 77824.
        if (grey)
            d = std::llabs(306LL * c.red + 601LL * c.green + 117LL * c.blue - 1024LL * table[i].red);
        else {
            const int64_t dr = c.red - table[i].red, dg = c.green - table[i].green, db = c.blue - table[i].blue;
            d = dr * dr + dg * dg + db * db;
        }
        if (best < 0 || d < best) {
            best = d;
            index = static_cast<int32_t>(i);
        }
    }
    return index;
}

}  // namespace

void ReduceColors(GifStream& stream, int32_t limit)
{
    if (stream.images.empty() || limit <= 0)
        return;
    // A limit of 1 is raised to 2, and one above 256 is cut to the most that 8-bit indices can
    // address.
    limit = std::clamp(limit, 2, 256);
    // 1. Histogram over every image.
    std::unordered_map<uint32_t, size_t> where;
    std::vector<HistEntry> list;
    uint64_t transparentCount = 0;
    bool anyLocal = false;
    const GifImage& first = *stream.images.front();
    const GifColormap* global = stream.globalColormap.get();
    for (auto& ip : stream.images) {
        GifImage& im = *ip;
        EnsurePixels(im);
        const GifColormap* table = TableOf(stream, im);
        if (im.localColormap && !im.localColormap->colors.empty())
            anyLocal = true;
        std::vector<uint64_t> counts(256, 0);
        for (uint8_t p : im.pixels)
            ++counts[p];
        for (size_t i = 0; i < 256; ++i) {
            if (counts[i] == 0)
                continue;
            // Transparent pixels have no colour of their own and are counted apart. Pixels of an
            // image without any table are counted with them.
            if (static_cast<int32_t>(i) == im.transparent || !table || table->colors.empty()) {
                transparentCount += counts[i];
                continue;
            }
            // An index beyond the table stands for entry 0, as in the merge. Colours are joined by
            // their RGB value, so equal entries in different tables share one count.
            const GifColor& c = table->colors[i < table->colors.size() ? i : 0];
            auto it = where.find(Rgb(c));
            if (it == where.end()) {
                it = where.emplace(Rgb(c), list.size()).first;
                list.push_back({c, 0});
            }
            list[it->second].count += counts[i];
        }
        // Disposal 2 clears the frame's area to the background, so that area counts as pixels too:
        // of the background colour if the first image is opaque and the index is valid, otherwise
        // of transparency.
        if (im.disposal == 2) {
            const uint64_t area = uint64_t{im.width} * im.height;
            if (first.transparent < 0 && global && stream.background < global->colors.size()) {
                const GifColor& c = global->colors[stream.background];
                auto it = where.find(Rgb(c));
                if (it == where.end()) {
                    it = where.emplace(Rgb(c), list.size()).first;
                    list.push_back({c, 0});
                }
                list[it->second].count += area;
            } else {
                transparentCount += area;
            }
        }
    }
    const bool pseudo = transparentCount > 0;
    // All transparency together takes the place of one colour. With local tables the work goes on
    // even below the limit, because it also brings the images onto one global table.
    const size_t entries = list.size() + (pseudo ? 1 : 0);
    // 2. Nothing to do.
    if (entries <= static_cast<size_t>(limit) && !anyLocal)
        return;
    // 3. The new table.
    size_t target = std::min<size_t>(static_cast<size_t>(limit), entries);
    // Leaves a slot for transparency when few colours are lost by it. With 260 colours,
    // transparency and a limit of 255 there are 261 entries, so 254 colours are chosen. With 300
    // colours the target stays 255.
    if (pseudo && target > 2 && target < entries && entries <= 265)
        --target;
    // Most frequent first, as ChooseColors needs; the stable sort keeps colours of equal count in
    // the order they were met.
    std::stable_sort(list.begin(), list.end(),
                     [](const HistEntry& a, const HistEntry& b) { return a.count > b.count; });
    std::vector<GifColor> table = ChooseColors(list, target);
    for (auto& c : table) {
        c.flag = 0;
        c.value = 0;
    }
    bool grey = !table.empty();
    for (const auto& c : table)
        if (c.red != c.green || c.green != c.blue)
            grey = false;

    // 4.-5. Map every image, then find its transparent index.
    std::unordered_map<uint32_t, int32_t> cache;
    std::vector<uint64_t> useCount;
    const GifColor oldBackground =
        global && stream.background < global->colors.size() ? global->colors[stream.background] : GifColor{};
    for (auto& ip : stream.images) {
        GifImage& im = *ip;
        const GifColormap* old = TableOf(stream, im);
        const size_t oldSize = old ? old->colors.size() : 0;
        std::vector<int32_t> map(256, 0);
        for (size_t i = 0; i < oldSize; ++i) {
            // The cache is shared by all images, so a colour goes to the same new entry throughout
            // the animation and does not flicker between frames.
            const GifColor& c = old->colors[i];
            auto it = cache.find(Rgb(c));
            if (it == cache.end())
                it = cache.emplace(Rgb(c), NearestIn(table, c, grey, -1)).first;
            map[i] = it->second;
        }
        // Indices beyond the old table follow entry 0, as they did in the histogram.
        for (size_t i = oldSize; i < 256; ++i)
            map[i] = oldSize > 0 ? map[0] : 0;
        const int32_t oldTransparent = im.transparent;
        // Counts the visible pixels per new index. An index with no use in this image is free to
        // become its transparent one, even if other images show its colour.
        std::vector<uint64_t> uses(257, 0);
        for (uint8_t p : im.pixels)
            if (p != oldTransparent)
                ++uses[static_cast<size_t>(map[p])];
        int32_t newTransparent = -1;
        if (oldTransparent >= 0) {
            const GifColor tc = static_cast<size_t>(oldTransparent) < oldSize
                                    ? old->colors[static_cast<size_t>(oldTransparent)]
                                    : GifColor{};
            // An unused entry of the same colour as the old transparent entry is preferred;
            // failing that, the first unused one is taken.
            for (size_t i = 0; i < table.size(); ++i)
                if (uses[i] == 0 && SameRgb(table[i], tc)) {
                    newTransparent = static_cast<int32_t>(i);
                    break;
                }
            if (newTransparent < 0)
                for (size_t i = 0; i < table.size(); ++i)
                    if (uses[i] == 0) {
                        newTransparent = static_cast<int32_t>(i);
                        break;
                    }
            if (newTransparent < 0 && table.size() >= 256) {
                // The least used colour leaves this image's matching and takes transparency.
                int32_t least = 0;
                // Every one of the 256 entries is in use here. Colours that pointed at the least
                // used entry move to their next best match, for this image alone: the cache stays
                // unchanged.
                for (size_t i = 1; i < table.size(); ++i)
                    if (uses[i] < uses[static_cast<size_t>(least)])
                        least = static_cast<int32_t>(i);
                for (size_t i = 0; i < oldSize; ++i)
                    if (map[i] == least)
                        map[i] = NearestIn(table, old->colors[i], grey, least);
                newTransparent = least;
            }
            // The table has fewer than 256 entries at this point, so adding one keeps every index
            // within 8 bits. Later images can use the added entry as well.
            if (newTransparent < 0) {
                GifColor c = tc;
                c.flag = 0;
                c.value = 0;
                table.push_back(c);
                newTransparent = static_cast<int32_t>(table.size() - 1);
            }
        }
        // The comparison uses the old transparent index, so im.transparent may be replaced only
        // after this loop.
        for (auto& p : im.pixels)
            p = p == oldTransparent ? static_cast<uint8_t>(newTransparent) : static_cast<uint8_t>(map[p]);
        im.transparent = static_cast<int16_t>(newTransparent);
        // The encoded data still describes the old indices and must not outlive them.
        im.compressed.clear();
    }

    // 6. One global table; counts of use.
    useCount.assign(table.size(), 0);
    for (auto& ip : stream.images) {
        GifImage& im = *ip;
        im.localColormap.reset();
        for (uint8_t p : im.pixels)
            if (p < useCount.size())
                ++useCount[p];
        // Gives the transparent index extra weight of an eighth of the image's area, at least 1. A
        // 160 by 120 image adds 2400. The count therefore cannot be 0, and the sorting below
        // cannot drop the index.
        if (im.transparent >= 0 && static_cast<size_t>(im.transparent) < useCount.size())
            useCount[static_cast<size_t>(im.transparent)] += std::max<uint64_t>(uint64_t{im.width} * im.height / 8, 1);
    }
    // 7. Background.
    int32_t background = first.transparent >= 0 ? first.transparent : NearestIn(table, oldBackground, false, -1);
    // 8. Sorted by use.
    bool ordered = true;
    // The table can stay as it is if every entry is used and the counts do not rise from one entry
    // to the next.
    for (size_t i = 0; i < useCount.size(); ++i)
        if (useCount[i] == 0 || (i > 0 && useCount[i] > useCount[i - 1]))
            ordered = false;
    auto newMap = std::make_shared<GifColormap>();
    if (ordered) {
        newMap->colors = table;
    } else {
        std::vector<uint32_t> order(table.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<uint32_t>(i);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return useCount[a] > useCount[b]; });
        // Old index to new index. Counts of 5, 0 and 9 give the order 2, 0, 1: entry 2 becomes 0,
        // entry 0 becomes 1, and entry 1 is dropped and keeps the default 0.
        std::vector<int32_t> renumber(table.size() + 1, 0);
        for (size_t i = 0; i < order.size(); ++i) {
            if (useCount[order[i]] == 0)
                break;
            renumber[order[i]] = static_cast<int32_t>(newMap->colors.size());
            newMap->colors.push_back(table[order[i]]);
        }
        // Pixels, transparent indices and the background all refer to the table, so they have to
        // be renumbered together with it.
        for (auto& ip : stream.images) {
            for (auto& p : ip->pixels)
                p = static_cast<uint8_t>(renumber[p < table.size() ? p : 0]);
            if (ip->transparent >= 0)
                ip->transparent = static_cast<int16_t>(renumber[static_cast<size_t>(ip->transparent)]);
        }
        // A background entry that was dropped as unused falls back to index 0.
        background = static_cast<size_t>(background) < table.size() ? renumber[static_cast<size_t>(background)] : 0;
    }
    if (newMap->colors.empty())
        newMap->colors.push_back(GifColor{});
    stream.globalColormap = newMap;
    stream.background = static_cast<uint8_t>(std::max(background, 0));
}

// Forgets everything from an earlier run. The loop count of -2 means that none was requested, so
// Build keeps the one found in the sources.
void GifExporter::Begin()
{
    frames_.clear();
    loopCount_ = -2;
    colorLimit_ = 0;
    level_ = 0;
    hasComment_ = false;
    comment_.clear();
}

// A negative level or a colour count outside 2 to 256 leaves the former setting in place, while
// the loop count is taken as given. The result is 1 in every case.
int32_t GifExporter::SetOptions(int32_t level, int32_t colors, int32_t loopCount)
{
    if (level >= 0)
        level_ = level;
    if (colors >= 2 && colors <= 256)
        colorLimit_ = colors;
    loopCount_ = loopCount;
    return 1;
}

// Null or empty data is refused before parsing; AddFrameStream handles a stream that could not be
// read.
bool GifExporter::AddFrameBytes(const uint8_t* data, size_t size, int32_t delay, int32_t disposal)
{
    if (!data || size == 0)
        return false;
    return AddFrameStream(ReadGifBytes(data, size), delay, disposal);
}

// Adds one frame for each image of the stream, all with the same delay and disposal; a negative
// value keeps the image's own. The frames hold on to the stream because Build needs its global
// table and background.
bool GifExporter::AddFrameStream(std::shared_ptr<GifStream> stream, int32_t delay, int32_t disposal)
{
    if (!stream || stream->images.empty())
        return false;
    for (auto& image : stream->images)
        frames_.push_back({stream, image, delay, disposal});
    return true;
}

bool GifExporter::AddFrame(const std::string& fileName, int32_t delay, int32_t disposal)
{
    return AddFrameStream(ReadGifFile(fileName), delay, disposal);
}

void GifExporter::SetComment(const std::string& text)
{
    hasComment_ = true;
    comment_ = text;
}

// Prepares the source streams, settles the background, merges the frames in the order they were
// added and completes the global table. Returns null if no frame could be merged.
std::shared_ptr<GifStream> GifExporter::Build()
{
    auto out = std::make_shared<GifStream>();
    Merger merger(*out);

    std::vector<GifStream*> sources;
    // Each stream is prepared once, even if it supplied several frames; otherwise its comments
    // would be gathered repeatedly.
    for (auto& f : frames_)
        if (std::find(sources.begin(), sources.end(), f.stream.get()) == sources.end())
            sources.push_back(f.stream.get());
    for (GifStream* s : sources) {
        CalculateScreenSize(*s);
        // The first source with a loop count other than -1 decides, unless the caller set one.
        if (out->loopCount == -1)
            out->loopCount = s->loopCount;
        out->endComment.strings.insert(out->endComment.strings.end(), s->endComment.strings.begin(),
                                       s->endComment.strings.end());
        // Removes indices left from other work. MergeTable trusts a stored value that lies within
        // the output table, so a stale one would give a wrong colour.
        if (s->globalColormap)
            for (auto& c : s->globalColormap->colors)
                c.value = kGifUnmapped;
        for (auto& im : s->images)
            if (im->localColormap)
                for (auto& c : im->localColormap->colors)
                    c.value = kGifUnmapped;
    }

    // The background: the heaviest frame's, frames restoring to background weighing double.
    Merger::Background bg;
    int32_t bestWeight = 0;
    bool settled = false;
    for (auto& f : frames_) {
        if (settled)
            break;
        GifStream& s = *f.stream;
        // The disposal given with the frame counts before the one in its image, as it does when
        // the merged image is completed below.
        const int32_t disposal = f.disposal >= 0 ? f.disposal : f.image->disposal;
        const int32_t weight = disposal == 2 ? 2 : 1;
        const size_t globalSize = s.globalColormap ? s.globalColormap->colors.size() : 0;
        const bool inside = s.background < globalSize;
        const bool transparent = !s.images.empty() && s.images.front()->transparent >= 0;
        // A background index outside the table says nothing unless the first image is transparent,
        // so such a frame has no vote.
        if (!inside && !transparent)
            continue;
        const GifColor color = inside ? s.globalColormap->colors[s.background] : GifColor{};
        // A heavier frame replaces the choice, but the first disagreement at equal weight ends the
        // search with the earlier frame kept. With weights 1 red, 1 blue and 2 green, blue settles
        // it and red stays.
        if (weight > bestWeight) {
            bestWeight = weight;
            bg.found = true;
            bg.transparent = transparent;
            bg.color = color;
        } else if (weight == bestWeight) {
            if (bg.transparent != transparent || (!transparent && !SameRgb(bg.color, color)))
                settled = true;
        }
    }
    merger.SetBackground(bg);
    if (loopCount_ >= -1)
        out->loopCount = loopCount_;

    for (auto& f : frames_) {
        const size_t before = out->images.size();
        if (!merger.MergeImage(*f.stream, *f.image))
            continue;
        if (out->images.size() == before)
            continue;
        GifImage& made = *out->images.back();
        // The result's screen is large enough for the screen of every merged source.
        out->screenWidth = std::max(out->screenWidth, f.stream->screenWidth);
        out->screenHeight = std::max(out->screenHeight, f.stream->screenHeight);
        // Negative values keep what the merge copied from the image. Delays are held to 16 bits,
        // and disposal to the three bits that GIF has for it.
        if (f.delay >= 0)
            made.delay = static_cast<uint16_t>(std::min(f.delay, 0xFFFF));
        if (f.disposal >= 0)
            made.disposal = static_cast<uint8_t>(f.disposal & 7);
    }
    if (out->images.empty())
        return nullptr;
    merger.FinishBackground(*frames_.front().stream);
    // The marks and indices of the merge mean nothing in the finished stream, so they are cleared
    // before later steps see the table.
    for (auto& c : out->globalColormap->colors) {
        c.flag = 0;
        c.value = 0;
    }
    out->globalColormap->userFlags = 0;
    return out;
}

// Returns the encoded animation in out. False results when there are no frames, a step fails or
// memory runs out. The frames are used up either way, so they must be added again before another
// write.
bool GifExporter::WriteBytes(std::vector<uint8_t>& out)
{
    out.clear();
    std::shared_ptr<GifStream> stream;
    try {
        if (!frames_.empty())
            stream = Build();
        // The merged images have pixels of their own, so the sources can be let go before the
        // steps that need more memory.
        frames_.clear();
        if (!stream)
            return false;
        if (hasComment_) {
            // The caller's comment replaces those gathered from the sources.
            stream->endComment.strings.clear();
            stream->endComment.strings.push_back(comment_);
        }
        if (colorLimit_ > 0)
            ReduceColors(*stream, colorLimit_);
        if (level_ > 0 && !OptimizeAnimation(*stream, level_))
            return false;
        return WriteGifBytes(*stream, out);
    } catch (const std::bad_alloc&) {
        frames_.clear();
        out.clear();
        return false;
    }
}

// The file is touched after the whole animation has been encoded in memory, so a failure in
// building it leaves an existing file alone.
bool GifExporter::Write(const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!WriteBytes(bytes))
        return false;
    return WriteWholeFile(fileName, bytes);
}

// Releases the gathered frames and their streams; options and comment stay until the next Begin.
void GifExporter::End()
{
    frames_.clear();
}
