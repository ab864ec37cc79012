/*
 * A growable array of untyped pointers: SetCount does the allocating and zeroing, and Add builds
 * on it. The array frees its slots but not what they point to, so owners delete the items first.
 */
#include "vantro/paint/HtmlPtrArray.h"

#include <cstdlib>
#include <cstring>

HtmlPtrArray::~HtmlPtrArray()
{
    std::free(items_);
}

bool HtmlPtrArray::SetCount(size_t n)
{
    if (n > capacity_) {
        if (n > UINT32_MAX)
            return false;
        // Growth is worked out on a copy and stored only after malloc succeeds, so a failed call
        // leaves the array unchanged.
        HtmlGrowth growth = growth_;
        uint32_t capacity = growth.NewCapacity(capacity_, n);
        void** grown = static_cast<void**>(std::malloc(capacity * sizeof(void*)));
        if (!grown)
            return false;
        // An array that has never grown may have no block to copy from.
        if (count_)
            std::memcpy(grown, items_, count_ * sizeof(void*));
        std::memset(grown + count_, 0, (capacity - count_) * sizeof(void*));
        std::free(items_);
        items_ = grown;
        capacity_ = capacity;
        growth_ = growth;
    } else if (n > count_) {
        // Slots below the capacity may hold what a shrink left behind.
        std::memset(items_ + count_, 0, (n - count_) * sizeof(void*));
    }
    count_ = n;
    return true;
}

bool HtmlPtrArray::Add(void* item)
{
    if (!SetCount(count_ + 1))
        return false;
    // SetCount has already raised count_, so the new slot is the last one.
    items_[count_ - 1] = item;
    return true;
}

void HtmlPtrArray::RemoveAt(size_t i)
{
    if (i >= count_)
        return;
    // Order is kept: removing index 1 of 5 moves three pointers down. The old last slot keeps its
    // value until SetCount zeroes it.
    std::memmove(items_ + i, items_ + i + 1, (count_ - i - 1) * sizeof(void*));
    --count_;
}
