#include "vantro/document/HtmlBoxContainer.h"

HtmlBoxContainer::HtmlBoxContainer(HtmlSectionKind kind) : HtmlSection(kind) {}

HtmlBoxContainer::~HtmlBoxContainer()
{
    Clear(true);
}

void HtmlBoxContainer::SetTransparent(bool on)
{
    HtmlSection::SetTransparent(on);
    for (int i = 0; i < Count(); ++i)
        Child(i)->SetTransparent(on);
}

HtmlSection* HtmlBoxContainer::ChildAt(POINT p)
{
    for (int i = 0; i < Count(); ++i) {
        HtmlSection* child = Child(i);
        if (child->HitTest(p)) {
            HtmlSection* deeper = child->ChildAt(p);
            return deeper ? deeper : child;
        }
    }
    return nullptr;
}

void HtmlBoxContainer::Add(HtmlSection* box)
{
    box->parent = this;
    children_.Add(box);
}

void HtmlBoxContainer::Clear(bool destroyAll)
{
    // The lists are emptied before any box goes, so a box's destructor never finds itself or a
    // freed sibling through this container.
    const size_t count = children_.Count();
    // The hovered or pressed box hears its leave while every box and link it knows still lives:
    // a box of a link lights the link's other boxes down.
    HtmlSectionState& state = TheSectionState();
    for (size_t i = 0; i < count; ++i) {
        auto* child = static_cast<HtmlSection*>(children_.At(i));
        if (state.hovered == child) {
            child->OnMouseLeave();
            state.hovered = nullptr;
        }
        if (state.pressed == child) {
            child->CancelPress();
            state.pressed = nullptr;
        }
    }
    HtmlPtrArray dying;
    for (size_t i = 0; i < count; ++i) {
        auto* child = static_cast<HtmlSection*>(children_.At(i));
        if (!destroyAll && child->reusable) {
            // Links live for one layout: a waiting box belongs to none until it is placed again.
            if (auto* item = dynamic_cast<HtmlItemSection*>(child)) {
                item->link = nullptr;
                item->cursor = HtmlSection::kArrowCursor;
            }
            recycled_.Add(child);
        } else
            dying.Add(child);
    }
    children_.Clear();
    if (destroyAll) {
        for (size_t i = 0; i < recycled_.Count(); ++i)
            dying.Add(recycled_.At(i));
        recycled_.Clear();
    }
    for (size_t i = 0; i < dying.Count(); ++i)
        delete static_cast<HtmlSection*>(dying.At(i));
}

HtmlSection* HtmlBoxContainer::TakeRecycled(int32_t key, HtmlSectionKind kind)
{
    for (size_t i = 0; i < recycled_.Count(); ++i) {
        auto* box = static_cast<HtmlSection*>(recycled_.At(i));
        if (box->key == key && box->Kind() == kind) {
            recycled_.RemoveAt(i);
            return box;
        }
    }
    return nullptr;
}
