/*
 * Answers the package windows from the own avatar, which is looked up on each call because it may
 * come and go. Without one, the package queries give false, zero or an empty list, and consuming
 * does nothing. The pet's record comes from the IM session where it has one, and dialog commands
 * go to the framework's queue.
 */
#include "app/PackageHostProgram.h"

#include "app/FrameworkServer.h"
#include "app/Neighbours.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "im/IMFace.h"
#include "petrec/PetInfo.h"
#include "world/Avatar.h"
#include "world/MBehControl.h"
#include "world/WorldFace.h"

namespace {

Avatar* OwnAvatar()
{
    MBehControl* pets = Neighbours::World().GetPetHost();
    return pets ? pets->GetOwnAvatar() : nullptr;
}

}  // namespace

bool PackageHostProgram::HasOwnPet()
{
    return OwnAvatar() != nullptr;
}

bool PackageHostProgram::OwnPetRecord(PetInfo& out)
{
    // Without an avatar there is no answer, even if the IM session still holds a record.
    if (!HasOwnPet())
        return false;
    // The IM session's record follows the role's worn items; the avatar's is the fallback.
    IMFace& im = Neighbours::IM();
    if (im.OwnRecord() != nullptr) {
        // Published before the copy, and OwnRecord is asked again afterwards, so the caller gets
        // the record as it stands after publishing.
        im.PublishMyInfo();
        out = *im.OwnRecord();
        return true;
    }
    return Neighbours::World().GetOwnPet(&out);
}

int PackageHostProgram::OwnPetLevel()
{
    const Avatar* own = OwnAvatar();
    return own ? own->CalcLevel() : 0;
}

std::vector<PackageItem> PackageHostProgram::PackageEntries(int category, int subType)
{
    Avatar* own = OwnAvatar();
    return own ? own->GetPackage().GetItems(category, subType) : std::vector<PackageItem>();
}

bool PackageHostProgram::PackageEntry(int key, PackageItem& out)
{
    Avatar* own = OwnAvatar();
    return own && own->GetPackage().GetItem(key, out);
}

void PackageHostProgram::ConsumeEntry(int key)
{
    if (Avatar* own = OwnAvatar())
        own->GetPackage().ConsumeItem(key);
}

bool PackageHostProgram::FindOwnedItem(int itemId, PackageItem& out)
{
    Avatar* own = OwnAvatar();
    return own && own->FindOwnedItem(itemId, out);
}

bool PackageHostProgram::BuddyVisiting()
{
    return Neighbours::IM().IsInVisitState("st_dropining");
}

void PackageHostProgram::PostDialogCommand(const char* name)
{
    FrameworkServer* framework = FrameworkServer::Instance();
    CmdDispatcher* dispatcher = framework != nullptr ? framework->GetCmdDispatcher() : nullptr;
    // The command is made only when a dispatcher can take it; otherwise the request is dropped.
    if (dispatcher != nullptr)
        dispatcher->PostCmd(new CmdObject(name, kCmdDialog));
}
