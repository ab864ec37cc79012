// The game world's face to the shell: the game tables are the program's WorldMgr; the pets on the
// desktop and the two-pet session are not built yet, and log "not built yet" where the shell asks
// for them, answering that there are no pets.
#pragma once

#include "world/AvatarSourcesProgram.h"
#include "world/WorldFace.h"
#include "world/WorldMgr.h"

class WorldProgram : public WorldFace {
public:
    // Installs the desktop pets' sources over this world's tables while it lives.
    WorldProgram();
    ~WorldProgram() override;
    WorldProgram(const WorldProgram&) = delete;
    WorldProgram& operator=(const WorldProgram&) = delete;

    WorldMgr& GetWorldMgr() { return world_; }

    bool InitWorld() override;
    void ClearWorld() override;
    int LevelOfExp(int experience) override;
    std::string ReadWorldText(const char* name) override;
    bool FindEventDef(const std::string& name, EventDef* row) override;
    bool GetModelTexts(int type, int ageGroup, std::string* typeName, std::string* sexText) override;
    std::map<std::string, std::string> SkillEvents() override;

    void ResetAvatars() override {}
    void ClearAvatars() override {}
    bool HasOwnAvatar() override { return false; }
    void SetOwnPet(unsigned id) override;
    void MakeDefaultPet() override {}
    bool OwnPetCanPK() override { return false; }
    bool GetOwnPet(PetInfo* record) override;
    int OwnAvatarLevel() override;
    void SetOwnAvatarLevel(int level) override;
    int OwnAvatarAgeGroup() override;
    bool GetBuddyPet(PetInfo* record, int* ageGroup) override;
    int CountPlayerPets() override;
    int PetIdInRow(int row) override;
    int RowOfKind(int kind) override;
    bool PetCanPK(int petId) override;
    bool PetOwnsItem(int itemType) override;
    void LoadNpc(int id) override;
    // There is never a non-player pet to remove.
    void RemoveNpc(int) override {}
    void RemoveAllNpcs() override {}

    void RespondToChallenge(bool accept) override;

private:
    WorldMgr world_;
    AvatarSourcesProgram sources_{world_};
};
