// The program's AvatarSources: the WorldMgr it is given, the IM session controller's records and
// the game-server client's role and minimum fight level. The user hash is told by whoever logs the
// user in (the own pet's id).
#pragma once

#include "world/AvatarSources.h"

class AvatarSourcesProgram : public AvatarSources {
public:
    explicit AvatarSourcesProgram(const WorldMgr& world) : world_(world) {}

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
    int userHash_ = 0;
};
