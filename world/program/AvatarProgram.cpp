/*
 * Fetches each record, the role and the fight level afresh from its owner on every call, so
 * nothing is cached here; null pointers are passed on unchanged.
 */
#include "world/program/AvatarProgram.h"

#include "im/IMFace.h"
#include "net/CBusinessInterface.h"

PetInfo* AvatarProgram::OwnRecord()
{
    return im_.OwnRecord();
}

PetInfo* AvatarProgram::PartnerRecord()
{
    return im_.OnlinePartnerRecord();
}

PetInfo* AvatarProgram::NpcRecord(int id)
{
    return im_.NpcRecord(id);
}

PetInfo* AvatarProgram::SpareRecord()
{
    return im_.SpareRecord();
}

RoleRecord* AvatarProgram::OwnRole()
{
    return client_.selectedRole;
}

int32_t AvatarProgram::MinPkLevel()
{
    return client_.MinPkLevel();
}
