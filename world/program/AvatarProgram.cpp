#include "world/program/AvatarProgram.h"

#include "im/IMFace.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"

PetInfo* AvatarProgram::OwnRecord()
{
    im_manager_t* im = im_.Session();
    return im != nullptr ? im->GetMyInfo() : nullptr;
}

PetInfo* AvatarProgram::PartnerRecord()
{
    im_manager_t* im = im_.Session();
    return im != nullptr ? im->GetOnlinePartner() : nullptr;
}

PetInfo* AvatarProgram::NpcRecord(int id)
{
    im_manager_t* im = im_.Session();
    return im != nullptr ? im->GetNpcPetInfo(id) : nullptr;
}

PetInfo* AvatarProgram::SpareRecord()
{
    im_manager_t* im = im_.Session();
    return im != nullptr ? im->GetSparePetInfo() : nullptr;
}

RoleRecord* AvatarProgram::OwnRole()
{
    return client_.selectedRole;
}

int32_t AvatarProgram::MinPkLevel()
{
    return client_.MinPkLevel();
}
