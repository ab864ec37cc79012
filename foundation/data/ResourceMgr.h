// Shares resources by name: the first Get of a name loads it (a loader picked by the name makes
// it, the archive index says where it lives), later Gets return the same object with one more
// reference, and the Release that leaves only the manager's own reference destroys it.
#pragma once

#include "foundation/core/ObjBase.h"
#include "foundation/core/ObjPtrList.h"

class DataMgrServer;
class Resource;
class ResourceLoader;

class ResourceMgr : public ObjBase {
public:
    ResourceMgr() = default;
    ~ResourceMgr() override;

    bool Init(DataMgrServer* owner);
    void AddLoader(ResourceLoader* loader);
    // Lists the resource with the manager's reference; false when one of the same name is listed.
    bool Add(Resource* resource);
    Resource* Find(const char* name) const;
    Resource* Get(const char* name);
    void Release(Resource* resource);
    // A fresh ResourceCommFile of the entry, listed, with one reference for the caller.
    Resource* LoadFile(const char* archivePath, const char* entryName);
    // Loads a resource the caller made and keeps; it is not listed.
    bool LoadInto(const char* name, Resource* resource);
    void Clear();

    size_t GetResourceCount() const { return resources_.size(); }

private:
    ObjPtrList resources_;
    DataMgrServer* owner_ = nullptr;
    ObjPtrList loaders_;
};

// A copy of the bytes of the entry `entryName` of the archive `archiveName` in the data folder;
// the caller frees it with delete[]. Null (and *size 0) when it cannot be loaded.
unsigned char* ReadArchiveEntry(const char* archiveName, const char* entryName, int* size);
