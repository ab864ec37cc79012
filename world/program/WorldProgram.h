// The game world's face to the shell: the game tables are the program's WorldMgr, the pets on the
// desktop its MBehControl with the avatars, and the two-pet session of the current IM login, which
// instant messaging creates and owns and hands over while it lives.
#pragma once

#include "world/program/AvatarProgram.h"
#include "world/MBehControl.h"
#include "world/WorldFace.h"
#include "world/WorldMgr.h"

class CBusinessInterface;
class IMFace;
class multicat_t;

class WorldProgram : public WorldFace {
public:
    // The desktop pets are made with a host over this world's tables, instant messaging's records
    // and the game-server client; the level rules read this world's tables while it lives.
    WorldProgram(IMFace& im, CBusinessInterface& client);
    ~WorldProgram() override;
    WorldProgram(const WorldProgram&) = delete;
    WorldProgram& operator=(const WorldProgram&) = delete;

    WorldMgr& GetWorldMgr() { return world_; }

    bool InitWorld(DataMgrServer* data) override;
    void ClearWorld() override;
    int LevelOfExp(int experience) override;
    const PetLevelTable& Levels() override { return world_; }
    std::string ReadWorldText(const char* name) override;
    bool FindEventDef(const std::string& name, EventDef* row) override;
    bool GetModelTexts(int type, int ageGroup, std::string* typeName, std::string* sexText) override;
    std::map<std::string, std::string> SkillEvents() override;
    bool GetItemInfo(int itemId, ItemInfo* out) override;
    const SpellInfo* FindSpell(int skillId) override { return world_.FindSpell(skillId); }

    BehControl* GetBehControl() override { return &host_; }
    MBehControl* GetPetHost() override { return &host_; }
    PetInfo* AvatarRecord(int petId) override;
    void RebuildOwnItems() override;
    void SetMBehControlHost(MBehControl::Host* host) override { host_.SetHost(host); }
    void ResetAvatars() override { host_.ResetAvatars(); }
    void ClearAvatars() override { host_.ClearAvatars(); }
    bool HasOwnAvatar() override { return host_.GetOwnAvatar() != nullptr; }
    void SetOwnPet(unsigned id) override;
    void MakeDefaultPet() override;
    bool OwnPetCanPK() override;
    bool GetOwnPet(PetInfo* record) override;
    int OwnAvatarLevel() override;
    void SetOwnAvatarLevel(int level) override;
    int OwnAvatarAgeGroup() override;
    bool GetBuddyPet(PetInfo* record, int* ageGroup) override;
    int CountPlayerPets() override { return host_.CountPlayerPets(); }
    int PetIdInRow(int row) override { return host_.GetIdInRow(row); }
    int RowOfKind(int kind) override { return host_.GetActorRow(kind); }
    bool PetCanPK(int petId) override;
    bool PetOwnsItem(int subType) override;
    void LoadNpc(int id) override { host_.LoadNpc(id); }
    void RemoveNpc(int id) override { host_.RemoveNpc(id); }
    void RemoveAllNpcs() override { host_.RemoveAllNpcs(); }

    // Without a session (no IM login) the answer is dropped with a log line.
    void RespondToChallenge(bool accept) override;
    // The session of the IM login, not owned; null when it ends.
    void SetTwoPetSession(multicat_t* session) override { session_ = session; }
    multicat_t* GetTwoPetSession() override { return session_; }

private:
    WorldMgr world_;
    AvatarProgram sources_;
    MBehControl host_{world_, &sources_};
    multicat_t* session_ = nullptr;
};
