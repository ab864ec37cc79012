/*
 * Keeps a list of shared resources and a list of loaders that can make new ones. Get looks in the
 * first list, then lets a loader create the object and fills it from the archive the index names.
 * A listed resource carries one reference for the manager besides those of its callers, and
 * Release relies on that count to tell when the last caller has gone. ReadArchiveEntry uses the
 * same path to load a file, copy its bytes and let it go.
 */
#include "foundation/data/ResourceMgr.h"

#include <cstdio>
#include <cstring>

#include "common/packet/ic_char_traits.h"
#include "foundation/core/Log.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceLoader.h"
#include "foundation/data/ZipFileSystem.h"

namespace {

// The lengths must agree first, so a mere prefix does not match and the comparison stays within
// both names.
bool SameName(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    return a.size() == n && ic_char_traits<char>::compare(a.data(), b, n) == 0;
}

}  // namespace

ResourceMgr::~ResourceMgr()
{
    Clear();
}

bool ResourceMgr::Init(DataMgrServer* owner)
{
    // This drops the loaders as well as the resources, so AddLoader has to be called after Init.
    Clear();
    owner_ = owner;
    return owner != nullptr;
}

void ResourceMgr::AddLoader(ResourceLoader* loader)
{
    if (!loader)
        return;
    loader->AddRef();
    loaders_.Add(loader);
}

bool ResourceMgr::Add(Resource* resource)
{
    if (!resource)
        return false;
    for (ObjBase* listed : resources_) {
        if (SameName(static_cast<Resource*>(listed)->GetName(), resource->GetName().c_str()))
            return false;
    }
    resource->AddRef();
    resources_.Add(resource);
    return true;
}

Resource* ResourceMgr::Find(const char* name) const
{
    if (!name)
        return nullptr;
    for (ObjBase* listed : resources_) {
        auto* resource = static_cast<Resource*>(listed);
        // No reference is added here; a caller that keeps the pointer must take its own, as Get
        // does.
        if (SameName(resource->GetName(), name))
            return resource;
    }
    return nullptr;
}

Resource* ResourceMgr::Get(const char* name)
{
    if (!name)
        return nullptr;
    if (Resource* found = Find(name)) {
        found->AddRef();
        return found;
    }
    // The first loader that returns an object decides: if its load then fails, Get gives null
    // without asking the loaders after it. The order of AddLoader calls therefore matters.
    for (ObjBase* listed : loaders_) {
        Resource* resource = static_cast<ResourceLoader*>(listed)->Create(name);
        if (!resource)
            continue;
        if (!owner_) {
            delete resource;
            return nullptr;
        }
        ZipFileSystem* index = owner_->GetArchiveIndex();
        std::string archive = index->FindArchive(name);
        if (archive.empty() || !resource->Load(name, archive, index)) {
            // Nobody has taken a reference yet, so the object is deleted directly.
            delete resource;
            return nullptr;
        }
        Add(resource);
        resource->SetName(name);
        resource->AddRef();
        return resource;
    }
    return nullptr;
}

void ResourceMgr::Release(Resource* resource)
{
    bool listed = false;
    // Only pointers are compared, so null or a resource that is not listed, such as one filled by
    // LoadInto, is ignored without being touched.
    for (ObjBase* entry : resources_)
        listed = listed || entry == resource;
    if (!listed)
        return;
    if (resource->GetRefCount() <= 1) {
        // Only the manager's own reference is left: a caller released more often than it got.
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "resource %s released more often than acquired\n",
            resource->GetName().c_str());
        return;
    }
    // With two callers the count goes from 3 to 2 and the resource stays. With one it goes from 2
    // to 1, and the manager then unlists it and drops its own reference. The count can still be
    // read in between because that last reference keeps the object alive.
    resource->ObjBase::Release();
    if (resource->GetRefCount() == 1) {
        resources_.Remove(resource);
        resource->ObjBase::Release();
    }
}

Resource* ResourceMgr::LoadFile(const char* archivePath, const char* entryName)
{
    if (!owner_ || !archivePath || !entryName)
        return nullptr;
    auto* resource = new ResourceCommFile;
    if (!resource->Load(entryName, archivePath, owner_->GetArchiveIndex())) {
        delete resource;
        return nullptr;
    }
    // The name is set after Add because Add refuses a name already listed. A refused file would
    // lack the manager's reference, and Release would ignore it.
    Add(resource);
    resource->SetName(entryName);
    resource->AddRef();
    return resource;
}

bool ResourceMgr::LoadInto(const char* name, Resource* resource)
{
    if (!owner_ || !name || !resource)
        return false;
    ZipFileSystem* index = owner_->GetArchiveIndex();
    std::string archive = index->FindArchive(name);
    return !archive.empty() && resource->Load(name, archive, index);
}

void ResourceMgr::Clear()
{
    resources_.Clear();
    loaders_.Clear();
}

unsigned char* ReadArchiveEntry(const char* archiveName, const char* entryName, int* size)
{
    if (size)
        *size = 0;
    DataMgrServer* data = DataMgrServer::Instance();
    if (!data || !archiveName || !entryName)
        return nullptr;
    std::string path = data->GetDataFolder() + archiveName;
    ResourceMgr* manager = data->GetResourceMgr();
    auto* file = static_cast<ResourceCommFile*>(manager->LoadFile(path.c_str(), entryName));
    if (!file)
        return nullptr;
    uint32_t n = file->GetSize();
    // An empty entry still gives a non-null array, with *size 0, so the caller can tell it from a
    // failure.
    auto* copy = new unsigned char[n ? n : 1];
    if (n)
        std::memcpy(copy, file->GetData(), n);
    if (size)
        *size = static_cast<int>(n);
    // This normally destroys the file, as the reference from LoadFile is the only caller's one, so
    // the bytes had to be copied first.
    manager->Release(file);
    return copy;
}
