// The GDI objects the renderer draws with, made once per description or colour and kept: fonts
// with their per-byte width tables, solid brushes and pens, and the dotted-frame brush. Two
// caches exist together: the shared one, kept until the last document goes, and the per-call
// one of device-independent drawing, emptied when each such drawing ends.
#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "vantro/paint/HtmlFontRecord.h"
#include "vantro/paint/HtmlPtrArray.h"
#include "vantro/paint/HtmlTextFit.h"

// A created font and what measuring text with it needs.
struct HtmlFontMetrics : HtmlCharWidths {
    HFONT hfont = nullptr;
};

class HtmlGdiCache {
public:
    HtmlGdiCache();
    ~HtmlGdiCache();
    HtmlGdiCache(const HtmlGdiCache&) = delete;
    HtmlGdiCache& operator=(const HtmlGdiCache&) = delete;

    HtmlFontMetrics* FindFont(const HtmlFontRecord& record) const;
    // Takes the metrics (and its font, when there is one) into the cache.
    HtmlFontMetrics* AddFont(const HtmlFontRecord& record, std::unique_ptr<HtmlFontMetrics> metrics);
    HBRUSH FindBrush(COLORREF colour) const;
    void AddBrush(COLORREF colour, HBRUSH brush);
    HPEN FindPen(COLORREF colour) const;
    void AddPen(COLORREF colour, HPEN pen);
    HBRUSH DottedBrush() const { return dottedBrush_; }
    void SetDottedBrush(HBRUSH brush);

    // Deletes every object made and forgets every entry; the cache stays usable.
    void Empty();
    // GDI objects the cache holds, in creation order.
    size_t ObjectCount() const { return objects_.Count(); }

private:
    struct FontEntry {
        HtmlFontRecord key;
        std::unique_ptr<HtmlFontMetrics> metrics;
    };
    using ColourBucket = std::vector<std::pair<COLORREF, HGDIOBJ>>;
    static constexpr size_t kFontBuckets = 397;
    static constexpr size_t kColourBuckets = 97;
    static size_t ColourBucketOf(COLORREF colour) { return ((colour >> 4) & 0xFFF) % kColourBuckets; }

    void AddObject(HGDIOBJ object);

    HtmlPtrArray objects_;
    std::vector<std::vector<FontEntry>> fonts_;
    std::vector<ColourBucket> brushes_;
    std::vector<ColourBucket> pens_;
    HBRUSH dottedBrush_ = nullptr;
};

// The two caches; null before CreateGdiCaches and after DestroyGdiCaches.
HtmlGdiCache* SharedGdiCache();
HtmlGdiCache* CallGdiCache();
// Makes both caches (nothing when they exist).
void CreateGdiCaches();
// Deletes every object of both caches and the caches themselves.
void DestroyGdiCaches();
// Empties both caches without destroying them; for when the last document is gone.
void ClearGdiCaches();
// While the library is initialised the caches outlive every document (the stateless calls would
// otherwise make every font anew); ReleaseSharedPainting leaves them alone then.
void KeepGdiCaches(bool keep);
bool GdiCachesKept();
