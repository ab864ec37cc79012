/*
 * Answers the pets' lookups from two singletons. Record calls go to the im_manager_t instance and
 * give null while there is none; the role and the minimum fight level are read straight from the
 * CBusinessInterface instance, which must exist by then. No answer is cached here.
 */
#include "net/CBusinessInterface.h"

#include "world/AvatarSourcesProgram.h"

#include "im/im_manager_t.h"

PetInfo* AvatarSourcesProgram::OwnRecord()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetMyInfo() : nullptr;
}

PetInfo* AvatarSourcesProgram::PartnerRecord()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetOnlinePartner() : nullptr;
}

PetInfo* AvatarSourcesProgram::NpcRecord(int id)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetNpcPetInfo(id) : nullptr;
}

PetInfo* AvatarSourcesProgram::SpareRecord()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetSparePetInfo() : nullptr;
}

RoleRecord* AvatarSourcesProgram::OwnRole()
{
    return CBusinessInterface::Instance()->selectedRole;
}

int32_t AvatarSourcesProgram::MinPkLevel()
{
    return CBusinessInterface::Instance()->MinPkLevel();
}
