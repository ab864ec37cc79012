// 32-bit handles for objects that compiled scripts hold. Script slots are 32 bits wide, so a
// record, an object or any other host thing handed to a script travels as a handle from this
// table and is resolved on use; an unknown, deleted or wrongly typed handle resolves to null.
//
// Handles are not reused until the 32-bit counter wraps, so a stale handle fails cleanly instead
// of reaching a newer object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Kalvent {

using Handle = uint32_t;

// What a handle refers to. The script runtime adds its own kinds from kFirstRuntimeKind on.
enum HandleKind : uint8_t {
    kKindRecord = 1,  // Packet::CKeyVal<int>
    kKindObject = 2,  // ObjBase
    kFirstRuntimeKind = 16,
};

class HandleTable {
public:
    // A new handle for the pointer; 0 for a null pointer.
    Handle Add(void* pointer, uint8_t kind);
    // The handle the pointer already has under this kind, else a new one.
    Handle Share(void* pointer, uint8_t kind);
    // The pointer behind a handle of this kind, or null.
    void* Resolve(Handle handle, uint8_t kind) const;
    // Drops the handle and returns its pointer, or null when it was not one of this kind.
    void* Remove(Handle handle, uint8_t kind);
    // Drops every handle of the pointer, whatever its kind (for objects freed by their owner).
    void Forget(const void* pointer);
    size_t Size() const;

    // A run of size + 1 consecutive handles for one block of memory, so that a script can step an
    // address through the block (and one past its end) and still hold a handle of this table. The
    // first handle names the block; 0 when pointer is null or size is 0.
    Handle AddRange(void* pointer, uint8_t kind, uint32_t size);
    // The block whose run holds the handle, with the offset of the handle within the block and the
    // block's size; null when no run of this kind holds it.
    void* ResolveRange(Handle handle, uint8_t kind, uint32_t* offset, uint32_t* size) const;
    // Drops the run that starts at first; false when there is none of this kind.
    bool RemoveRange(Handle first, uint8_t kind);

private:
    struct Entry {
        void* pointer;
        uint8_t kind;
    };
    struct Range {
        void* pointer;
        uint32_t size;
        uint8_t kind;
    };
    // Called with the lock held.
    Handle NextFree();
    Handle AddLocked(void* pointer, uint8_t kind);
    bool InRange(Handle handle) const;
    bool RunIsFree(Handle first, uint32_t count) const;

    mutable std::mutex lock_;
    std::unordered_map<Handle, Entry> entries_;
    std::unordered_multimap<const void*, Handle> byPointer_;
    std::map<Handle, Range> ranges_;
    Handle next_ = 1;
    bool wrapped_ = false;  // until the counter wraps, every handle above it is free
};

}  // namespace Kalvent
