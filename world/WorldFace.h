// What the shell asks of the game world: the game tables (WorldMgr), the pets on the desktop
// (MBehControl and its avatars) and the two-pet session. WorldProgram, over the program's WorldMgr,
// implements it.
#pragma once

#include <map>
#include <string>

#include "world/MBehControl.h"

class BehControl;
class PetLevelTable;
class multicat_t;
struct ItemInfo;
struct PetInfo;
struct SpellInfo;

class DataMgrServer;

class WorldFace {
public:
    // A row of the world's event table.
    struct EventDef {
        std::string name;
        int priority = 0;
        int addType = 0;
    };

    virtual ~WorldFace() = default;

    // The game tables, loaded from the data manager (which outlives them).
    virtual bool InitWorld(DataMgrServer* data) = 0;
    virtual void ClearWorld() = 0;
    // The level reached with that much experience.
    virtual int LevelOfExp(int experience) = 0;
    // The level rules over the game tables' thresholds; alive as long as the face.
    virtual const PetLevelTable& Levels() = 0;
    // A text of the world's "config.zip" (e.g. "ui.txt"); empty when missing.
    virtual std::string ReadWorldText(const char* name) = 0;
    // The event table's row of that name; false when the table does not know it.
    virtual bool FindEventDef(const std::string& name, EventDef* row) = 0;
    // The type name and sex text of the model row for (type, age group); false when the tables
    // lack it.
    virtual bool GetModelTexts(int type, int ageGroup, std::string* typeName, std::string* sexText) = 0;
    // The skill events: condition text by name.
    virtual std::map<std::string, std::string> SkillEvents() = 0;
    // The item table's row of that id; false (out untouched) when the table has none.
    virtual bool GetItemInfo(int itemId, ItemInfo* out) = 0;
    // The skill table's row of that id; null when the table has none.
    virtual const SpellInfo* FindSpell(int skillId) = 0;

    // The pets on the desktop. Their host is what the behaviour server is made with; it reaches
    // the shell through the links the framework installs while it runs (null: none).
    virtual BehControl* GetBehControl() = 0;
    // The same host with its avatars, for the shell's graphics builder; null for a world without
    // pets on the desktop.
    virtual MBehControl* GetPetHost() = 0;
    // The live record of the avatar with that pet id; null when there is none.
    virtual PetInfo* AvatarRecord(int petId) = 0;
    // Regroups the own avatar's items by category, when there is an own avatar.
    virtual void RebuildOwnItems() = 0;
    virtual void SetMBehControlHost(MBehControl::Host* host) = 0;
    virtual void ResetAvatars() = 0;
    virtual void ClearAvatars() = 0;
    virtual bool HasOwnAvatar() = 0;
    virtual void SetOwnPet(unsigned id) = 0;
    // The placeholder avatar (pet id 0) gets its default pet record.
    virtual void MakeDefaultPet() = 0;
    virtual bool OwnPetCanPK() = 0;
    // The own avatar's pet record; false when there is no own avatar.
    virtual bool GetOwnPet(PetInfo* record) = 0;
    // The level shown for the own avatar, and raising it.
    virtual int OwnAvatarLevel() = 0;
    virtual void SetOwnAvatarLevel(int level) = 0;
    virtual int OwnAvatarAgeGroup() = 0;
    // The visiting buddy's pet record and its avatar's age group; false when its avatar is not on
    // the desktop.
    virtual bool GetBuddyPet(PetInfo* record, int* ageGroup) = 0;
    // The avatars whose id is non-zero and outside 100 to 999.
    virtual int CountPlayerPets() = 0;
    // The id of the pet shown in that scene row, 0 when none.
    virtual int PetIdInRow(int row) = 0;
    // The scene row of the pet of that kind (1 own, 2 visiting buddy), 0 when none is shown.
    virtual int RowOfKind(int kind) = 0;
    // Whether the desktop pet with that id may fight; false when there is none.
    virtual bool PetCanPK(int petId) = 0;
    // Whether the own pet's package holds daily goods of that sub-type (0 food, 1 cleaning …).
    virtual bool PetOwnsItem(int subType) = 0;
    // Non-player pets: on and off the desktop.
    virtual void LoadNpc(int id) = 0;
    virtual void RemoveNpc(int id) = 0;
    virtual void RemoveAllNpcs() = 0;

    // The two-pet session: the defender's answer to a fight challenge; false sends the refusal.
    virtual void RespondToChallenge(bool accept) = 0;
    // The session of the IM login, not owned; null when it ends.
    virtual void SetTwoPetSession(multicat_t* session) = 0;
    virtual multicat_t* GetTwoPetSession() = 0;
};
