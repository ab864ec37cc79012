/*
 * Keeps GDI handles for reuse: hash buckets find them, and a separate list, objects_, records what
 * has to be deleted. The Add methods do not look for an existing entry, so a Find has to come
 * first to avoid duplicates. Empty deletes through objects_ and then clears the buckets, which
 * merely refer to the handles. Two instances sit in file-level pointers and are made, emptied and
 * destroyed together.
 */
#include "vantro/paint/HtmlGdiCache.h"

namespace {
HtmlGdiCache* g_shared = nullptr;
HtmlGdiCache* g_call = nullptr;
}  // namespace

HtmlGdiCache::HtmlGdiCache() : fonts_(kFontBuckets), brushes_(kColourBuckets), pens_(kColourBuckets) {}

HtmlGdiCache::~HtmlGdiCache()
{
    Empty();
}

HtmlFontMetrics* HtmlGdiCache::FindFont(const HtmlFontRecord& record) const
{
    // The hash picks the bucket and SameFont decides, so records of the same font must carry the
    // same hash or the lookup misses.
    for (const FontEntry& e : fonts_[record.hash % kFontBuckets]) {
        if (SameFont(e.key, record))
            return e.metrics.get();
    }
    return nullptr;
}

HtmlFontMetrics* HtmlGdiCache::AddFont(const HtmlFontRecord& record, std::unique_ptr<HtmlFontMetrics> metrics)
{
    if (metrics->hfont)
        AddObject(metrics->hfont);
    FontEntry entry;
    entry.key = record;
    entry.key.refCount = 1;
    entry.metrics = std::move(metrics);
    // This pointer stays good while the bucket grows, because moving an entry moves the unique_ptr
    // and not the metrics; Empty ends its life.
    HtmlFontMetrics* kept = entry.metrics.get();
    fonts_[record.hash % kFontBuckets].push_back(std::move(entry));
    return kept;
}

HBRUSH HtmlGdiCache::FindBrush(COLORREF colour) const
{
    for (const auto& e : brushes_[ColourBucketOf(colour)]) {
        if (e.first == colour)
            return static_cast<HBRUSH>(e.second);
    }
    return nullptr;
}

void HtmlGdiCache::AddBrush(COLORREF colour, HBRUSH brush)
{
    AddObject(brush);
    brushes_[ColourBucketOf(colour)].emplace_back(colour, brush);
}

HPEN HtmlGdiCache::FindPen(COLORREF colour) const
{
    for (const auto& e : pens_[ColourBucketOf(colour)]) {
        if (e.first == colour)
            return static_cast<HPEN>(e.second);
    }
    return nullptr;
}

void HtmlGdiCache::AddPen(COLORREF colour, HPEN pen)
{
    AddObject(pen);
    pens_[ColourBucketOf(colour)].emplace_back(colour, pen);
}

void HtmlGdiCache::SetDottedBrush(HBRUSH brush)
{
    AddObject(brush);
    dottedBrush_ = brush;
}

void HtmlGdiCache::AddObject(HGDIOBJ object)
{
    objects_.Add(object);
}

void HtmlGdiCache::Empty()
{
    // GDI does not delete an object that is still selected into a device context, so callers must
    // have deselected these first.
    for (size_t i = 0; i < objects_.Count(); ++i)
        DeleteObject(static_cast<HGDIOBJ>(objects_.At(i)));
    objects_.Clear();
    for (auto& bucket : fonts_)
        bucket.clear();
    for (auto& bucket : brushes_)
        bucket.clear();
    for (auto& bucket : pens_)
        bucket.clear();
    // The brush was deleted through objects_ above, so the handle must not be handed out again.
    dottedBrush_ = nullptr;
}

HtmlGdiCache* SharedGdiCache()
{
    return g_shared;
}

HtmlGdiCache* CallGdiCache()
{
    return g_call;
}

void CreateGdiCaches()
{
    if (!g_shared)
        g_shared = new HtmlGdiCache;
    if (!g_call)
        g_call = new HtmlGdiCache;
}

void DestroyGdiCaches()
{
    delete g_shared;
    delete g_call;
    g_shared = g_call = nullptr;
}

void ClearGdiCaches()
{
    if (g_shared)
        g_shared->Empty();
    if (g_call)
        g_call->Empty();
}

namespace {
bool g_kept = false;
}  // namespace

void KeepGdiCaches(bool keep)
{
    // Only the flag is stored: ClearGdiCaches and DestroyGdiCaches do not consult it, so a caller
    // that should respect it has to ask GdiCachesKept.
    g_kept = keep;
}

bool GdiCachesKept()
{
    return g_kept;
}
