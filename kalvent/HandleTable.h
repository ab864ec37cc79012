// 32-bit handles for objects that compiled scripts hold. Script slots are 32 bits wide, so a
// record, an object or any other host thing handed to a script travels as a handle from this
// table and is resolved on use; an unknown, deleted or wrongly typed handle resolves to null.
//
// Handles are not reused until the 32-bit counter wraps, so a stale handle fails cleanly instead
// of reaching a newer object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace Kalvent {

using Handle = uint32_t;

// What a handle refers to. The script runtime adds its own kinds from kFirstRuntimeKind on.
enum HandleKind : uint8_t {
    kKindRecord = 1,   // Packet::CKeyVal<int>
    kKindObject = 2,   // ObjBase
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

private:
    struct Entry {
        void* pointer;
        uint8_t kind;
    };
    Handle NextFree();

    mutable std::mutex lock_;
    std::unordered_map<Handle, Entry> entries_;
    std::unordered_multimap<const void*, Handle> byPointer_;
    Handle next_ = 1;
};

}  // namespace Kalvent
