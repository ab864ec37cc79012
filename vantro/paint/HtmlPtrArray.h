// The renderer's growable pointer array: GDI object lists, DIB row tables, picture frames and
// section child lists. It never owns what it points to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vantro/text/HtmlGrowth.h"

class HtmlPtrArray {
public:
    HtmlPtrArray() = default;
    ~HtmlPtrArray();
    HtmlPtrArray(const HtmlPtrArray&) = delete;
    HtmlPtrArray& operator=(const HtmlPtrArray&) = delete;

    // Grows to n slots by the library's growth rule (new slots are null) or only lowers the
    // count. False, and nothing changed, when the memory cannot be had.
    bool SetCount(size_t n);
    // Appends one pointer; false when the array cannot grow.
    bool Add(void* item);
    // Null for an index past the count.
    void* At(size_t i) const { return i < count_ ? items_[i] : nullptr; }
    void Set(size_t i, void* item)
    {
        if (i < count_)
            items_[i] = item;
    }
    void RemoveAt(size_t i);
    void Clear() { count_ = 0; }
    size_t Count() const { return count_; }
    size_t Capacity() const { return capacity_; }
    void** Items() const { return items_; }

private:
    void** items_ = nullptr;
    HtmlGrowth growth_;
    uint32_t capacity_ = 0;
    size_t count_ = 0;
};
