/*
 * Loads one archive entry into a new ResourceString and holds a reference to it until Release or
 * destruction. A loaded resource is handed to the data manager's ResourceMgr, and is given back
 * through that manager too.
 */
#include "foundation/data/CTextRes.h"

#include <cstdio>

#include "foundation/data/DataMgrServer.h"
#include "foundation/data/Resource.h"

namespace {

const char kCannotConstruct[] = "CTextRes无法构造";

}  // namespace

CTextRes::CTextRes(const char* archiveName, const char* entryName)
{
    DataMgrServer* data = DataMgrServer::Instance();
    if (!data || !archiveName || !entryName)
        throw static_cast<const char*>(kCannotConstruct);
    auto* resource = new ResourceString;
    // The manager does not know the resource yet, so a failed load deletes it directly.
    if (!resource->Load(entryName, data->GetDataFolder() + archiveName, data->GetArchiveIndex())) {
        delete resource;
        throw static_cast<const char*>(kCannotConstruct);
    }
    data->GetResourceMgr()->Add(resource);
    resource->SetName(entryName);
    resource->AddRef();
    resource_ = resource;
}

CTextRes::~CTextRes()
{
    Release();
}

void CTextRes::Release()
{
    if (!resource_)
        return;
    if (DataMgrServer* data = DataMgrServer::Instance())
        data->GetResourceMgr()->Release(resource_);
    resource_ = nullptr;
}

const std::string& CTextRes::GetText() const
{
    // Static, because the returned reference must outlive the call.
    static const std::string kEmpty;
    return resource_ ? resource_->GetText() : kEmpty;
}
