/*
 * Rewrites an animation in place so that later frames store little more than the area that
 * changes, with colours from one shared table where possible. Setup numbers the colours of the
 * used tables in one combined list, Subimages replays the frames to plan rectangles and needed
 * colours, GlobalTable arranges the shared table, and NewImageData replays again to write the new
 * pixels. The order matters, since each pass reads what earlier ones left in combined_, records_
 * and slot_. In both replays after_ follows the screen under the input's disposals and before_ the
 * screen under the planned ones.
 */
#include "gfx/gif/GifOptimizer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "gfx/gif/GifStream.h"

namespace {

constexpr int32_t kNoIndex = -1;

inline uint32_t Rgb(const GifColor& c)
{
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

struct Rect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// The plan for one output frame, filled by Subimages and completed by GlobalTable. needed counts
// the marks equal to 2, including the one for transparency at index 0.
struct Record {
    Rect rect;
    int32_t kind = 1;            // 1 normal, 2 cleared after display, 3 restored after display
    std::vector<uint8_t> marks;  // per combined colour: 0 not needed, 1 present unchanged, 2 needed
    int32_t needed = 0;
    int64_t tablePenalty = 1;
    int64_t activePenalty = 1;
    // Used only while GlobalTable hands out slots: true until the first needed colour of the frame
    // is placed. Which table the frame really gets is decided later by TryGlobal.
    bool global = true;
};

class Optimizer {
public:
    Optimizer(GifStream& stream, int32_t level) : s_(stream), level_(level) {}

    void Run()
    {
        Setup();
        Subimages();
        GlobalTable();
        NewImageData();
        Finish();
    }

private:
    const GifColormap* TableOf(const GifImage& im) const
    {
        if (im.localColormap && !im.localColormap->colors.empty())
            return im.localColormap.get();
        return s_.globalColormap.get();
    }
    // The input tables, whose values hold the combined indexes, stay with the drawing while the
    // images get their new tables.
    const GifColormap* InputTable(size_t i) const { return inputTables_[i].get(); }

    void Setup()
    {
        // Index 0 is kept for transparency, so real colours start at 1 and a 0 on a screen means
        // that nothing opaque is shown there.
        combined_.push_back(GifColor{});
        std::unordered_map<uint32_t, uint32_t> seen;
        auto addTable = [&](GifColormap& map) {
            for (auto& c : map.colors) {
                // Equal colours from different tables get the same number, which lets two screens
                // be compared by index alone. The number stays in c.value, where Draw picks it up.
                auto it = seen.find(Rgb(c));
                if (it == seen.end()) {
                    it = seen.emplace(Rgb(c), static_cast<uint32_t>(combined_.size())).first;
                    combined_.push_back(c);
                }
                c.value = it->second;
            }
        };
        bool someGlobal = false;
        for (auto& im : s_.images) {
            if (im->localColormap && !im->localColormap->colors.empty())
                addTable(*im->localColormap);
            else
                someGlobal = true;
        }
        if (someGlobal && s_.globalColormap)
            addTable(*s_.globalColormap);
        for (auto& im : s_.images) {
            // Only the colour of combined_[0] comes from here, taken from the first frame whose
            // transparent index lies inside its table. It fills the transparent entry added to new
            // tables and gives Fallback a colour to match.
            const GifColormap* map = TableOf(*im);
            if (im->transparent >= 0 && map && static_cast<size_t>(im->transparent) < map->colors.size()) {
                combined_[0].red = map->colors[im->transparent].red;
                combined_[0].green = map->colors[im->transparent].green;
                combined_[0].blue = map->colors[im->transparent].blue;
                break;
            }
        }
        for (auto& im : s_.images) {
            if (im->localColormap && !im->localColormap->colors.empty())
                inputTables_.push_back(im->localColormap);
            else
                inputTables_.push_back(s_.globalColormap);
        }
        // This has to be settled before the screens are allocated and drawn on: At and Draw check
        // no bounds, so they rely on each frame lying within sw_ × sh_.
        CalculateScreenSize(s_);
        sw_ = s_.screenWidth;
        sh_ = s_.screenHeight;
        for (auto& im : s_.images)
            ClipImage(*im, 0, 0, sw_, sh_);
        const GifImage& first = *s_.images.front();
        if (first.transparent >= 0)
            background_ = 0;
        else if (s_.globalColormap && s_.background < s_.globalColormap->colors.size())
            background_ = static_cast<uint16_t>(s_.globalColormap->colors[s_.background].value);
        else
            background_ = 0;
        const size_t area = static_cast<size_t>(sw_) * sh_;
        before_.assign(area, background_);
        after_.assign(area, background_);
        scratch_.assign(area, background_);
        records_.resize(s_.images.size());
    }

    uint16_t* At(std::vector<uint16_t>& screen, int32_t x, int32_t y)
    {
        return screen.data() + static_cast<size_t>(y) * sw_ + x;
    }

    // Draws the image's pixels as combined indexes; transparent pixels are left.
    void Draw(const GifImage& im, const GifColormap* map, std::vector<uint16_t>& screen)
    {
        if (!map || map->colors.empty())
            return;
        const size_t n = map->colors.size();
        for (int32_t y = 0; y < im.height; ++y) {
            const uint8_t* row = im.Row(y);
            uint16_t* out = At(screen, im.left, im.top + y);
            for (int32_t x = 0; x < im.width; ++x) {
                if (row[x] == im.transparent)
                    continue;
                // An index past the end of the table takes the colour of entry 0: with 4 colours,
                // index 9 is drawn like index 0.
                out[x] = static_cast<uint16_t>(row[x] < n ? map->colors[row[x]].value : map->colors[0].value);
            }
        }
    }

    void Fill(std::vector<uint16_t>& screen, const Rect& r, uint16_t value)
    {
        for (int32_t y = r.top; y < r.top + r.height; ++y)
            std::fill(At(screen, r.left, y), At(screen, r.left, y) + r.width, value);
    }
    void CopyRect(std::vector<uint16_t>& to, const std::vector<uint16_t>& from, const Rect& r)
    {
        for (int32_t y = r.top; y < r.top + r.height; ++y) {
            const size_t at = static_cast<size_t>(y) * sw_ + r.left;
            std::memcpy(to.data() + at, from.data() + at, static_cast<size_t>(r.width) * 2);
        }
    }
    static Rect InputRect(const GifImage& im) { return {im.left, im.top, im.width, im.height}; }

    std::vector<uint16_t> SaveArea(const Rect& r)
    {
        std::vector<uint16_t> saved;
        for (int32_t y = r.top; y < r.top + r.height; ++y)
            saved.insert(saved.end(), At(after_, r.left, y), At(after_, r.left, y) + r.width);
        return saved;
    }
    void RestoreArea(const Rect& r, const std::vector<uint16_t>& saved)
    {
        for (int32_t y = 0; y < r.height; ++y)
            std::memcpy(At(after_, r.left, r.top + y), saved.data() + static_cast<size_t>(y) * r.width,
                        static_cast<size_t>(r.width) * 2);
    }

    // Works on after_ with the input's own disposal and rectangle, not the new ones, so that the
    // replay keeps showing what the input shows. For disposal 3, saved must have been taken before
    // the frame was drawn.
    void ApplyDisposal(const GifImage& im, uint8_t disposal, const Rect& input, const std::vector<uint16_t>& saved)
    {
        (void)im;
        if (disposal == 2)
            Fill(after_, input, background_);
        else if (disposal == 3)
            RestoreArea(input, saved);
    }

    // Gives the smallest rectangle around the pixels of area where before_ and after_ differ.
    // Differences in columns 3 and 7 on rows 2 to 4 give {3, 2, 5, 3}. Without any difference it
    // is the single pixel at the top left of the screen, so that the frame still has something to
    // store.
    Rect ChangedRect(const Rect& area)
    {
        int32_t top = -1, bottom = -1, left = area.left + area.width, right = area.left - 1;
        for (int32_t y = area.top; y < area.top + area.height; ++y) {
            const uint16_t* a = At(before_, area.left, y);
            const uint16_t* b = At(after_, area.left, y);
            if (std::memcmp(a, b, static_cast<size_t>(area.width) * 2) == 0)
                continue;
            if (top < 0)
                top = y;
            bottom = y;
            for (int32_t x = 0; x < area.width; ++x)
                if (a[x] != b[x]) {
                    left = std::min(left, area.left + x);
                    right = std::max(right, area.left + x);
                }
        }
        if (top < 0 || right < left)
            return {0, 0, 1, 1};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    // For each frame in turn this brings after_ to what the input shows, chooses rectangle and
    // disposal, marks the colours, and then moves both screens past the frame. Position and
    // disposal of the input frames are left alone here, because NewImageData replays them.
    void Subimages()
    {
        const size_t count = s_.images.size();
        for (size_t i = 0; i < count; ++i) {
            GifImage& im = *s_.images[i];
            UncompressImage(im);
            if (im.pixels.size() != static_cast<size_t>(im.width) * im.height)
                im.pixels.assign(static_cast<size_t>(im.width) * im.height, 0);
            im.compressed.clear();
            const Rect input = InputRect(im);
            std::vector<uint16_t> saved;
            // Must come before the drawing and the swap below, since the area without this frame
            // is what its disposal puts back.
            if (im.disposal == 3)
                saved = SaveArea(input);
            // When the previous frame is to be cleared, its turn already drew this one into
            // scratch_ over the cleared screen, so swapping replaces a second drawing.
            if (i > 0 && records_[i - 1].kind == 2)
                after_.swap(scratch_);
            else
                Draw(im, InputTable(i), after_);

            Record& rec = records_[i];
            if (i == 0) {
                rec.rect = input;
            } else {
                // After a frame that was cleared or restored, pixels outside the current frame can
                // change as well, so the whole screen is compared. Otherwise changes can only lie
                // in the frame's own rectangle.
                const uint8_t previous = s_.images[i - 1]->disposal;
                rec.rect = ChangedRect(previous == 2 || previous == 3 ? Rect{0, 0, sw_, sh_} : input);
            }
            if (rec.rect.width == 0 || rec.rect.height == 0)
                rec.rect = {0, 0, 1, 1};

            // Restoring brings back what stood before, transparency included, which a kept frame
            // could not give back to the next one: a restored frame stays restored.
            if (im.disposal == 3)
                rec.kind = 3;
            // Drawing over an opaque pixel cannot make it transparent again; only a disposal can.
            // With a transparent background the frame is therefore cleared after display, and
            // scratch_ runs ahead to the next frame to find the pixels that have to go. With an
            // opaque background the frame stays kind 1 and the next one paints the background
            // colour itself.
            if (im.disposal == 2 && background_ == 0 && i + 1 < count) {
                scratch_ = after_;
                Fill(scratch_, input, background_);
                GifImage& next = *s_.images[i + 1];
                UncompressImage(next);
                if (next.pixels.size() != static_cast<size_t>(next.width) * next.height)
                    next.pixels.assign(static_cast<size_t>(next.width) * next.height, 0);
                // The stored rectangle grows to what is shown now and must be gone next.
                int32_t l = rec.rect.left, t = rec.rect.top;
                int32_t r = rec.rect.left + rec.rect.width - 1, b = rec.rect.top + rec.rect.height - 1;
                const auto markVanishing = [&] {
                    for (int32_t y = input.top; y < input.top + input.height; ++y) {
                        const uint16_t* a = At(after_, 0, y);
                        const uint16_t* c = At(scratch_, 0, y);
                        for (int32_t x = input.left; x < input.left + input.width; ++x)
                            if (a[x] != 0 && c[x] == 0) {
                                l = std::min(l, x);
                                r = std::max(r, x);
                                t = std::min(t, y);
                                b = std::max(b, y);
                            }
                    }
                };
                // A next frame that restores gives back the cleared screen after it: what it
                // covers vanishes then too.
                if (next.disposal == 3)
                    markVanishing();
                Draw(next, InputTable(i + 1), scratch_);
                if (next.disposal != 3)
                    markVanishing();
                rec.rect = {l, t, r - l + 1, b - t + 1};
                rec.kind = 2;
            }

            rec.marks.assign(combined_.size(), 0);
            for (int32_t y = rec.rect.top; y < rec.rect.top + rec.rect.height; ++y) {
                const uint16_t* a = At(before_, 0, y);
                const uint16_t* b = At(after_, 0, y);
                for (int32_t x = rec.rect.left; x < rec.rect.left + rec.rect.width; ++x) {
                    // A colour found on both changed and unchanged pixels ends as 2 whichever
                    // comes first, since 1 is only set over 0.
                    if (a[x] != b[x])
                        rec.marks[b[x]] = 2;
                    else if (rec.marks[b[x]] == 0)
                        rec.marks[b[x]] = 1;
                }
            }
            // Transparency inside the rectangle has no opaque substitute, so it is needed even
            // where nothing changed.
            if (rec.marks[0] != 0)
                rec.marks[0] = 2;
            int32_t ones = 0, twos = 0;
            for (uint8_t m : rec.marks) {
                ones += m == 1;
                twos += m == 2;
            }
            // How far a transparent entry is wanted: 0 only when the colours do not fit otherwise,
            // 1 when there is room for it, 2 for a first frame on a transparent background, which
            // reserves one if fewer than 256 colours are needed.
            const int32_t t = i == 0 ? (background_ == 0 ? 2 : 0) : (level_ >= 2 ? 1 : 0);
            if (t == 2 && rec.marks[0] == 0 && twos < 256) {
                rec.marks[0] = 2;
                ++twos;
            }
            // If everything fits, each colour present is stored as itself. Otherwise the colours
            // marked 1 may show through from the screen below: 200 changed and 80 unchanged
            // colours make 280, so only the 200 and transparency stay needed, 201 in all.
            if (t == 0 && ones + twos <= 256) {
                for (auto& m : rec.marks)
                    if (m == 1)
                        m = 2;
            } else {
                if (ones > 0 && rec.marks[0] == 0)
                    rec.marks[0] = 2;
                if (twos < 256 && rec.marks[0] == 0)
                    rec.marks[0] = 2;
            }
            rec.needed = 0;
            for (uint8_t m : rec.marks)
                rec.needed += m == 2;

            // before_ moves on by the planned disposal, so the next frame is compared with what
            // the output leaves on screen. Kind 3 needs no step, as before_ never received the
            // frame.
            if (rec.kind == 2)
                Fill(before_, rec.rect, background_);
            else if (rec.kind == 1)
                CopyRect(before_, after_, rec.rect);
            ApplyDisposal(im, im.disposal, input, saved);
        }
    }

    // Hands out slots from the highest down, each time to the unplaced colour with the smallest
    // penalty. With 300 colours, slots 299 to 256 fall outside the table and the 256 colours that
    // remain go into it.
    void GlobalTable()
    {
        const size_t n = combined_.size();
        for (auto& rec : records_) {
            int32_t k = 0;
            while ((1 << k) < rec.needed)
                ++k;
            // The penalty triples with each doubling of the table a frame would need: 5 colours
            // round up to 8 entries and give 9, 200 round up to 256 and give 2187.
            int64_t p = 1;
            if (rec.needed > 2)
                for (int32_t j = 1; j < k; ++j)
                    p *= 3;
            rec.tablePenalty = p;
            // With 256 real colours or fewer they all fit, so each frame weighs 1 and the penalty
            // of a colour is simply the number of frames needing it.
            rec.activePenalty = n <= 257 ? 1 : p;
            rec.global = true;
        }
        std::vector<int64_t> penalty(n, 0);
        auto recompute = [&] {
            std::fill(penalty.begin(), penalty.end(), 0);
            for (auto& rec : records_)
                for (size_t c = 1; c < n; ++c)
                    if (rec.marks[c] == 2)
                        penalty[c] += rec.activePenalty;
        };
        recompute();
        slot_.assign(n, -1);
        std::vector<uint32_t> unplaced;
        for (size_t c = 1; c < n; ++c)
            unplaced.push_back(static_cast<uint32_t>(c));
        for (size_t left = n - 1; left >= 1; --left) {
            // Slot 256 is the last one outside the table, so table sizes stop mattering here. The
            // penalties start again as the count of frames that need the colour and have had none
            // of theirs placed.
            if (left == 257) {
                for (auto& rec : records_)
                    rec.activePenalty = rec.global ? 1 : 0;
                recompute();
            }
            // The largest penalty comes first, which leaves the next colour to place at the back.
            // The stable sort keeps colours of equal penalty in the order of the round before.
            std::stable_sort(unplaced.begin(), unplaced.end(),
                             [&](uint32_t a, uint32_t b) { return penalty[a] > penalty[b]; });
            const uint32_t c = unplaced.back();
            unplaced.pop_back();
            slot_[c] = static_cast<int32_t>(left - 1);
            for (auto& rec : records_)
                if (rec.global && rec.marks[c] == 2) {
                    // Once one of its colours is placed, the frame's weight is taken off all its
                    // needed colours. They then tend to follow into the high slots and leave the
                    // low ones to frames that are still whole.
                    rec.global = false;
                    for (size_t d = 1; d < n; ++d)
                        if (rec.marks[d] == 2)
                            penalty[d] -= rec.activePenalty;
                }
        }
        // The stream names its background by an 8-bit index into the global table, so an opaque
        // background has to be inside it. It trades places with the colour in slot 255, and a
        // frame needing that colour then fails TryGlobal.
        if (background_ != 0 && slot_[background_] >= 256) {
            for (size_t c = 1; c < n; ++c)
                if (slot_[c] == 255) {
                    slot_[c] = slot_[background_];
                    break;
                }
            slot_[background_] = 255;
        }
        auto table = std::make_shared<GifColormap>();
        table->colors.resize(std::min<size_t>(n - 1, 256));
        for (size_t c = 1; c < n; ++c)
            if (slot_[c] >= 0 && slot_[c] < 256) {
                GifColor col = combined_[c];
                col.flag = 0;
                col.value = 0;
                table->colors[static_cast<size_t>(slot_[c])] = col;
            }
        s_.globalColormap = table;
        if (background_ != 0)
            s_.background = static_cast<uint8_t>(slot_[background_]);
    }

    // Index of a needed colour in the table tried, or kNoIndex.
    struct TableChoice {
        std::vector<int32_t> index;  // per combined colour
        int32_t transparent = -1;
        std::shared_ptr<GifColormap> local;
    };

    // Succeeds only if each needed colour has a slot inside the table and, when transparency is
    // needed, an entry can be found or added for it.
    bool TryGlobal(const Record& rec, TableChoice& choice)
    {
        const size_t n = combined_.size();
        GifColormap& table = *s_.globalColormap;
        choice.index.assign(n, kNoIndex);
        std::vector<bool> used(257, false);
        for (size_t c = 1; c < n; ++c) {
            if (rec.marks[c] != 2)
                continue;
            if (slot_[c] < 0 || static_cast<size_t>(slot_[c]) >= table.colors.size())
                return false;
            choice.index[c] = slot_[c];
            used[static_cast<size_t>(slot_[c])] = true;
        }
        // Colours that are not needed can still be written as themselves if the table holds them,
        // which gives TransparentVersion runs of real colours to keep.
        for (size_t c = 1; c < n; ++c)
            if (rec.marks[c] != 2 && slot_[c] >= 0 && static_cast<size_t>(slot_[c]) < table.colors.size())
                choice.index[c] = slot_[c];
        if (rec.marks[0] == 2) {
            // Any entry that no needed colour uses will do: with needed colours in 0, 1 and 3,
            // transparency takes 2. If an unneeded colour owns that entry, its pixels come out
            // transparent, which shows the same picture because they are unchanged.
            for (size_t i = 0; i < table.colors.size(); ++i)
                if (!used[i]) {
                    choice.transparent = static_cast<int32_t>(i);
                    break;
                }
            if (choice.transparent < 0) {
                if (table.colors.size() >= 256)
                    return false;
                // Kept inside the table that is written, with the colour of transparency.
                choice.transparent = static_cast<int32_t>(table.colors.size());
                GifColor col = combined_[0];
                col.flag = 0;
                // Adding at the end leaves the indexes of frames already written as they are.
                table.colors.push_back(col);
            }
        }
        return true;
    }

    // Takes just the needed colours, in RGB order, with transparency after them. Colours marked 1
    // keep kNoIndex, which IndexOf turns into the transparent entry.
    bool TryLocal(const Record& rec, TableChoice& choice)
    {
        const size_t n = combined_.size();
        choice.index.assign(n, kNoIndex);
        std::vector<uint32_t> colors;
        for (size_t c = 1; c < n; ++c)
            if (rec.marks[c] == 2)
                colors.push_back(static_cast<uint32_t>(c));
        const bool transparency = rec.marks[0] == 2;
        if (colors.size() + (transparency ? 1 : 0) > 256)
            return false;
        std::stable_sort(colors.begin(), colors.end(),
                         [&](uint32_t a, uint32_t b) { return Rgb(combined_[a]) < Rgb(combined_[b]); });
        choice.local = std::make_shared<GifColormap>();
        for (size_t i = 0; i < colors.size(); ++i) {
            GifColor col = combined_[colors[i]];
            col.flag = 0;
            choice.local->colors.push_back(col);
            choice.index[colors[i]] = static_cast<int32_t>(i);
        }
        if (transparency) {
            choice.transparent = static_cast<int32_t>(colors.size());
            GifColor col = combined_[0];
            col.flag = 0;
            choice.local->colors.push_back(col);
        }
        if (choice.local->colors.empty())
            choice.local->colors.push_back(GifColor{});
        return true;
    }

    // An image that cannot be stored as planned (256 colours and transparency): every pixel of
    // the rectangle drawn opaque, colours outside the global table taking its nearest entry.
    void Fallback(TableChoice& choice)
    {
        const GifColormap& table = *s_.globalColormap;
        const size_t n = combined_.size();
        choice.index.assign(n, kNoIndex);
        choice.transparent = -1;
        choice.local.reset();
        for (size_t c = 0; c < n; ++c) {
            if (slot_[c] >= 0 && static_cast<size_t>(slot_[c]) < table.colors.size()) {
                choice.index[c] = slot_[c];
                continue;
            }
            // Nearest by squared RGB distance, the first of equal entries winning. Index 0 ends up
            // here too and is matched by the colour in combined_[0], as the frame has no
            // transparent entry.
            int64_t best = -1;
            for (size_t i = 0; i < table.colors.size(); ++i) {
                const int64_t dr = combined_[c].red - table.colors[i].red;
                const int64_t dg = combined_[c].green - table.colors[i].green;
                const int64_t db = combined_[c].blue - table.colors[i].blue;
                const int64_t d = dr * dr + dg * dg + db * db;
                if (best < 0 || d < best) {
                    best = d;
                    choice.index[c] = static_cast<int32_t>(i);
                }
            }
            if (choice.index[c] < 0)
                choice.index[c] = 0;
        }
    }

    // Transparency and colours without an index both give the transparent entry. If the frame has
    // none, the result is still at least 0, so kNoIndex never reaches the pixels.
    int32_t IndexOf(const TableChoice& choice, uint16_t c) const
    {
        if (c == 0 && choice.transparent >= 0)
            return choice.transparent;
        const int32_t i = choice.index[c];
        if (i >= 0 && (c != 0))
            return i;
        return choice.transparent >= 0 ? choice.transparent : std::max(i, 0);
    }

    // Replays the input from its first frame and overwrites each one with its planned form.
    // Rectangle and disposal are copied and the frame is drawn before anything is changed, because
    // after_ must go on following the input while im already holds the new values.
    void NewImageData()
    {
        std::fill(before_.begin(), before_.end(), background_);
        std::fill(after_.begin(), after_.end(), background_);
        for (size_t i = 0; i < s_.images.size(); ++i) {
            GifImage& im = *s_.images[i];
            Record& rec = records_[i];
            const Rect input = InputRect(im);
            const uint8_t inputDisposal = im.disposal;
            std::vector<uint16_t> saved;
            if (inputDisposal == 3)
                saved = SaveArea(input);
            Draw(im, InputTable(i), after_);

            TableChoice choice;
            if (TryGlobal(rec, choice)) {
                im.localColormap.reset();
            } else if (TryLocal(rec, choice)) {
                im.localColormap = choice.local;
            } else {
                Fallback(choice);
                im.localColormap.reset();
            }
            const Rect r = rec.rect;
            im.left = static_cast<uint16_t>(r.left);
            im.top = static_cast<uint16_t>(r.top);
            im.width = static_cast<uint16_t>(r.width);
            im.height = static_cast<uint16_t>(r.height);
            im.disposal = static_cast<uint8_t>(rec.kind);
            if (i > 0)
                im.interlaced = 0;
            im.transparent = static_cast<int16_t>(choice.transparent);

            std::vector<uint8_t> plain(static_cast<size_t>(r.width) * r.height);
            size_t k = 0;
            for (int32_t y = r.top; y < r.top + r.height; ++y) {
                const uint16_t* a = At(after_, 0, y);
                for (int32_t x = r.left; x < r.left + r.width; ++x)
                    plain[k++] = static_cast<uint8_t>(IndexOf(choice, a[x]));
            }
            im.pixels = std::move(plain);
            im.compressed.clear();
            // Both versions are compressed and the smaller one is kept, a tie going to the
            // transparent one.
            if (level_ >= 2 && i > 0 && choice.transparent >= 0) {
                CompressImage(s_, im);
                std::vector<uint8_t> plainPixels = std::move(im.pixels);
                std::vector<uint8_t> plainData = std::move(im.compressed);
                im.pixels = TransparentVersion(choice, r);
                im.compressed.clear();
                CompressImage(s_, im);
                if (plainData.size() < im.compressed.size()) {
                    im.pixels = std::move(plainPixels);
                    im.compressed = std::move(plainData);
                }
            }

            // The same pairing as in Subimages, before_ by the new disposal and after_ by the old
            // one, so that an unchanged pixel means the same in both passes.
            if (im.disposal == 2)
                Fill(before_, r, background_);
            else if (im.disposal == 1)
                CopyRect(before_, after_, r);
            ApplyDisposal(im, inputDisposal, input, saved);
        }
    }

    // Unchanged pixels written transparent where runs of them would break the compression
    // anyway.
    std::vector<uint8_t> TransparentVersion(const TableChoice& choice, const Rect& r)
    {
        const uint8_t clear = static_cast<uint8_t>(choice.transparent);
        std::vector<uint8_t> out(static_cast<size_t>(r.width) * r.height);
        // Unchanged pixels A A A followed by a changed C stay A A A C, since a run of one colour
        // is kept. In A A A B, all unchanged, the second colour ends the run and all four become
        // transparent. That mode then lasts until a changed opaque pixel.
        bool transparentMode = false;
        size_t runStart = 0, runLength = 0;
        uint16_t runColor = 0;
        size_t k = 0;
        for (int32_t y = r.top; y < r.top + r.height; ++y) {
            const uint16_t* a = At(after_, 0, y);
            const uint16_t* b = At(before_, 0, y);
            for (int32_t x = r.left; x < r.left + r.width; ++x, ++k) {
                const uint16_t c = a[x];
                const int32_t index = IndexOf(choice, c);
                const bool unchanged = a[x] == b[x];
                if (transparentMode) {
                    if (unchanged || index == choice.transparent) {
                        out[k] = clear;
                        continue;
                    }
                    // The changed pixel that ends the mode is not written here; it goes on to the
                    // cases below like any other.
                    transparentMode = false;
                    runLength = 0;
                }
                if (index == choice.transparent) {
                    transparentMode = true;
                } else if (!unchanged) {
                    out[k] = static_cast<uint8_t>(index);
                    runLength = 0;
                    continue;
                } else if (runLength > 0 && c == runColor) {
                    out[k] = static_cast<uint8_t>(index);
                    ++runLength;
                    continue;
                } else if (runLength == 0) {
                    out[k] = static_cast<uint8_t>(index);
                    // The start is remembered because the run may be turned transparent later. It
                    // holds only unchanged pixels and is unbroken in k, even from one row to the
                    // next.
                    runStart = k;
                    runLength = 1;
                    runColor = c;
                    continue;
                } else {
                    transparentMode = true;
                }
                // Into transparent mode: the open run and this pixel become transparent.
                if (runLength > 0)
                    std::fill(out.begin() + static_cast<std::ptrdiff_t>(runStart),
                              out.begin() + static_cast<std::ptrdiff_t>(k), clear);
                out[k] = clear;
                runLength = 0;
            }
        }
        return out;
    }

    void Finish()
    {
        // A transparent background has no slot of its own, so the stream's background index
        // follows the transparent entry of the first frame, which must already have its new value.
        if (background_ == 0) {
            const GifImage& first = *s_.images.front();
            s_.background = first.transparent >= 0 ? static_cast<uint8_t>(first.transparent) : 255;
        }
        for (auto& im : s_.images)
            if (im->disposal == 1 && im->delay == 0 && im->transparent < 0)
                im->disposal = 0;
    }

    GifStream& s_;
    // Values of 2 and above also try the transparent version of later frames.
    int32_t level_;
    std::vector<GifColor> combined_;
    int32_t sw_ = 0, sh_ = 0;
    // A combined index, 0 when the background is transparent; GlobalTable turns any other value
    // into a table index.
    uint16_t background_ = 0;
    // Screens of sw_ × sh_ combined indexes, row by row. scratch_ carries the next frame's screen
    // only from a frame of kind 2 to the frame right after it.
    std::vector<uint16_t> before_, after_, scratch_;
    std::vector<Record> records_;
    // Place of each combined colour in the global table; 256 or more lies outside it, and entry 0
    // stays at -1.
    std::vector<int32_t> slot_;
    std::vector<std::shared_ptr<GifColormap>> inputTables_;
};

}  // namespace

// An empty stream or a level of 0 or less is left untouched and counts as success. Frames are
// rewritten in place, so when memory runs out and false is returned, the stream may already be
// partly changed.
bool OptimizeAnimation(GifStream& stream, int32_t level)
{
    if (stream.images.empty() || level <= 0)
        return true;
    try {
        Optimizer(stream, level).Run();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
