/*
 * Issues handles from one rising counter shared by plain entries and runs, so the two cannot
 * overlap. Plain handles live in entries_, with byPointer_ as the reverse index that Share, Remove
 * and Forget use; both maps must change together. Runs live in ranges_, keyed by their first
 * handle and found by searching backwards from any handle inside. Public calls take the lock,
 * which is not recursive, so the private helpers must not take it again.
 */
#include "kalvent/HandleTable.h"

namespace Kalvent {

Handle HandleTable::NextFree()
{
    for (;;) {
        Handle h = next_++;
        if (next_ == 0)
            wrapped_ = true;
        // Zero means no handle, so it is skipped when the counter comes round.
        if (h != 0 && entries_.find(h) == entries_.end() && !InRange(h))
            return h;
    }
}

bool HandleTable::InRange(Handle handle) const
{
    // upper_bound finds the first run starting after the handle, so the one before it is the only
    // run that can hold it. A run at 10 with size 8 holds 10 to 18, hence <= below.
    auto it = ranges_.upper_bound(handle);
    if (it == ranges_.begin())
        return false;
    --it;
    return handle - it->first <= it->second.size;
}

bool HandleTable::RunIsFree(Handle first, uint32_t count) const
{
    Handle last = first + count - 1;
    if (last < first || first == 0)
        return false;  // would wrap through 0
    if (!wrapped_)
        return true;
    if (InRange(first))
        return false;
    auto next = ranges_.upper_bound(first);
    if (next != ranges_.end() && next->first <= last)
        return false;
    // The 64-bit counter lets the loop end when last is 0xFFFFFFFF; a 32-bit one would wrap to 0
    // and go on.
    for (uint64_t h = first; h <= last; ++h) {
        if (entries_.count(Handle(h)))
            return false;
    }
    return true;
}

Handle HandleTable::AddRange(void* pointer, uint8_t kind, uint32_t size)
{
    // The largest size is refused because size + 1 would overflow to 0.
    if (!pointer || size == 0 || size == UINT32_MAX)
        return 0;
    std::lock_guard<std::mutex> guard(lock_);
    uint32_t count = size + 1;
    // Look for a free run from the counter on; after a wrap the search may take a few steps.
    for (uint64_t tries = 0; tries < (uint64_t(1) << 32); ++tries) {
        Handle first = next_;
        if (RunIsFree(first, count)) {
            next_ = first + count;
            if (next_ == 0 || next_ < first)
                wrapped_ = true;
            ranges_.emplace(first, Range{pointer, size, kind});
            return first;
        }
        // The run reaches the end of the handle space, so the search restarts at 1; from then on
        // RunIsFree must check for handles still in use.
        if (first + count < first || first + count == 0) {
            next_ = 1;
            wrapped_ = true;
        } else {
            next_ = first + 1;
        }
    }
    return 0;
}

void* HandleTable::ResolveRange(Handle handle, uint8_t kind, uint32_t* offset, uint32_t* size) const
{
    std::lock_guard<std::mutex> guard(lock_);
    auto it = ranges_.upper_bound(handle);
    if (it == ranges_.begin())
        return nullptr;
    --it;
    uint32_t at = handle - it->first;
    if (at > it->second.size || it->second.kind != kind)
        return nullptr;
    if (offset)
        *offset = at;
    if (size)
        *size = it->second.size;
    return it->second.pointer;
}

bool HandleTable::RemoveRange(Handle first, uint8_t kind)
{
    std::lock_guard<std::mutex> guard(lock_);
    auto it = ranges_.find(first);
    if (it == ranges_.end() || it->second.kind != kind)
        return false;
    ranges_.erase(it);
    return true;
}

Handle HandleTable::AddLocked(void* pointer, uint8_t kind)
{
    Handle h = NextFree();
    entries_.emplace(h, Entry{pointer, kind});
    byPointer_.emplace(pointer, h);
    return h;
}

Handle HandleTable::Add(void* pointer, uint8_t kind)
{
    if (!pointer)
        return 0;
    std::lock_guard<std::mutex> guard(lock_);
    return AddLocked(pointer, kind);
}

Handle HandleTable::Share(void* pointer, uint8_t kind)
{
    if (!pointer)
        return 0;
    // Looked up and added under one hold of the lock: two threads sharing the same pointer at
    // once must get the same handle.
    std::lock_guard<std::mutex> guard(lock_);
    auto range = byPointer_.equal_range(pointer);
    for (auto it = range.first; it != range.second; ++it) {
        // One pointer may have several handles, of different kinds or from repeated Add calls, so
        // the kind decides.
        if (entries_.at(it->second).kind == kind)
            return it->second;
    }
    return AddLocked(pointer, kind);
}

void* HandleTable::Resolve(Handle handle, uint8_t kind) const
{
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(handle);
    if (it == entries_.end() || it->second.kind != kind)
        return nullptr;
    return it->second.pointer;
}

void* HandleTable::Remove(Handle handle, uint8_t kind)
{
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(handle);
    if (it == entries_.end() || it->second.kind != kind)
        return nullptr;
    void* pointer = it->second.pointer;
    auto range = byPointer_.equal_range(pointer);
    for (auto p = range.first; p != range.second; ++p) {
        // Only this handle's index entry goes; the pointer's other handles stay valid.
        if (p->second == handle) {
            byPointer_.erase(p);
            break;
        }
    }
    entries_.erase(it);
    return pointer;
}

void HandleTable::Forget(const void* pointer)
{
    std::lock_guard<std::mutex> guard(lock_);
    auto range = byPointer_.equal_range(pointer);
    // The index supplies the handles to erase, so it is cleared last. Runs are not indexed by
    // pointer and stay until RemoveRange.
    for (auto p = range.first; p != range.second; ++p)
        entries_.erase(p->second);
    byPointer_.erase(range.first, range.second);
}

size_t HandleTable::Size() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size() + ranges_.size();
}

}  // namespace Kalvent
