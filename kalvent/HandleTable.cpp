#include "kalvent/HandleTable.h"

namespace Kalvent {

Handle HandleTable::NextFree()
{
    for (;;) {
        Handle h = next_++;
        if (h != 0 && entries_.find(h) == entries_.end())
            return h;
    }
}

Handle HandleTable::Add(void* pointer, uint8_t kind)
{
    if (!pointer)
        return 0;
    std::lock_guard<std::mutex> guard(lock_);
    Handle h = NextFree();
    entries_.emplace(h, Entry{pointer, kind});
    byPointer_.emplace(pointer, h);
    return h;
}

Handle HandleTable::Share(void* pointer, uint8_t kind)
{
    if (!pointer)
        return 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto range = byPointer_.equal_range(pointer);
        for (auto it = range.first; it != range.second; ++it) {
            if (entries_.at(it->second).kind == kind)
                return it->second;
        }
    }
    return Add(pointer, kind);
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
    for (auto p = range.first; p != range.second; ++p)
        entries_.erase(p->second);
    byPointer_.erase(range.first, range.second);
}

size_t HandleTable::Size() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size();
}

}  // namespace Kalvent
