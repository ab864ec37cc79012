// The program's AvatarHost: the WorldMgr it is given, the records of the IM session controller
// that instant messaging has now, and the given game-server client's role and minimum fight level. The user hash is
// told by whoever logs the user in (the own pet's id).
#pragma once

#include "world/AvatarHost.h"

class CBusinessInterface;
class IMFace;

class AvatarProgram : public AvatarHost {
public:
    AvatarProgram(const WorldMgr& world, IMFace& im, CBusinessInterface& client)
        : world_(world), im_(im), client_(client)
    {
    }

    void SetUserHash(int hash) { userHash_ = hash; }

    const WorldMgr* World() override { return &world_; }
    int UserHash() override { return userHash_; }
    PetInfo* OwnRecord() override;
    PetInfo* PartnerRecord() override;
    PetInfo* NpcRecord(int id) override;
    PetInfo* SpareRecord() override;
    RoleRecord* OwnRole() override;
    int32_t MinPkLevel() override;

private:
    const WorldMgr& world_;
    IMFace& im_;
    CBusinessInterface& client_;
    int userHash_ = 0;
};
