/*
 * Keeps the probe's answers in 97 buckets of linked nodes, newest first. The free functions share
 * one cache, created on first use around the system probe.
 */
#include "vantro/text/FontFaceCache.h"

#include <cstring>

#include "vantro/text/HtmlText.h"

FontFaceCache::FontFaceCache(Probe probe) : probe_(probe), buckets_(97) {}

FontFaceEntry FontFaceCache::Query(const char* face, int charset)
{
    if (!face)
        face = "";
    // The hash folds ASCII case just as CompareNoCase does, so "Arial" and "ARIAL" reach the same
    // bucket and find each other.
    const uint32_t bucket = KeywordHash(face, static_cast<uint32_t>(std::strlen(face))) % buckets_.size();
    for (const Node* node = buckets_[bucket].get(); node; node = node->next.get()) {
        if (node->face.CompareNoCase(face) == 0)
            return node->entry;
    }
    auto node = std::make_unique<Node>();
    node->face.Assign(face);
    // The probe runs before the node is linked, so a probe that throws leaves the table unchanged.
    node->entry = probe_(face, charset);
    const FontFaceEntry entry = node->entry;
    node->next = std::move(buckets_[bucket]);
    buckets_[bucket] = std::move(node);
    ++count_;
    return entry;
}

void FontFaceCache::Clear()
{
    // Nodes are unlinked one by one, so a long chain is not destroyed by nested destructor calls.
    for (auto& head : buckets_) {
        while (head)
            head = std::move(head->next);
    }
    count_ = 0;
}

FontFaceCache& TheFontFaceCache()
{
    static FontFaceCache cache(&ProbeSystemFontFace);
    return cache;
}

FontFaceEntry QueryFace(const char* face, int charset)
{
    return TheFontFaceCache().Query(face, charset);
}

bool FaceExists(const char* face, int charset)
{
    return QueryFace(face, charset).exists;
}

bool FaceIsFixedPitch(const char* face, int charset)
{
    return QueryFace(face, charset).fixedPitch;
}

void ClearFaceCache()
{
    TheFontFaceCache().Clear();
}
