// A section that owns child boxes: the placed boxes of a laid-out document in layout order, and
// a recycle list where reusable boxes (form controls, custom controls, pictures) wait between
// layouts so their windows, values and animations survive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vantro/paint/HtmlPtrArray.h"
#include "vantro/document/HtmlSection.h"

class HtmlBoxContainer : public HtmlSection {
public:
    explicit HtmlBoxContainer(HtmlSectionKind kind = HtmlSectionKind::Container);
    ~HtmlBoxContainer() override;

    void Draw(HtmlDC& dc) override;
    void SetTransparent(bool transparent) override;
    HtmlSection* ChildAt(POINT p) override;

    // Takes ownership; the box's parent becomes this container.
    void Add(HtmlSection* box);
    int Count() const { return static_cast<int>(children_.Count()); }
    HtmlSection* Child(int index) const { return static_cast<HtmlSection*>(children_.At(static_cast<size_t>(index))); }
    // With destroyAll every child and every recycled box is destroyed; otherwise the reusable
    // children wait in the recycle list and the others are destroyed.
    void Clear(bool destroyAll);
    // The first recycled box with this key and of this kind, removed from the list; none when
    // there is no such box. A box of another kind under the same key stays where it is.
    HtmlSection* TakeRecycled(int32_t key, HtmlSectionKind kind);
    int RecycledCount() const { return static_cast<int>(recycled_.Count()); }

private:
    HtmlPtrArray children_;
    HtmlPtrArray recycled_;
};

// The window property that ties a control's child window to its box.
constexpr const char* kBoxProperty = "RICH_MR-0";
