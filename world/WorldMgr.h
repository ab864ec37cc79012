// The static game tables that the rest of the game world reads: levels, actions, models, the
// colour-slot parts and model scales, species, items, skills, emotion mesh sets and clips, item
// meshes, event definitions, skill events, the talk-script index and the word table. The shell
// builds it once at start-up (Init) and empties it at shut-down (Clear); the loader object
// GfxConfig parses the files. Its level thresholds are the pet records' level table. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "behavior/board/Evt2Emotion.h"
#include "behavior/board/WordTable.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "foundation/core/ObjBase.h"
#include "petrec/NpcIds.h"
#include "petrec/PetLevelTable.h"
#include "world/tables/ItemRecords.h"
#include "world/tables/MeshRecords.h"
#include "world/PetRecords.h"

class DataMgrServer;

class WorldMgr : public ObjBase, public PetLevelTable {
public:
    // Age groups 0 to 6 by level, 7 for the NPCs.
    static constexpr int kAgeGroups = 8;
    static constexpr int kNpcAgeGroup = kPetNpcAgeGroup;
    static constexpr int kSpeciesCount = 6;
    static constexpr int kColourSlots = 8;
    static constexpr int kFirstNpcId = kPetFirstNpcId;
    static constexpr int kLastNpcId = kPetLastNpcId;
    static constexpr float kDefaultModelScale = 0.3f;

    // Where GetColorSlotPart learns an actor's pet: the behaviour host installs one.
    class ActorPets {
    public:
        virtual ~ActorPets() = default;
        // The pet type and age group of the pet the actor stands for; false when none is on the
        // desktop.
        virtual bool FindPet(int actor, int& petType, int& ageGroup) = 0;
        // The pet's own colour of that slot; false leaves `colour` alone.
        virtual bool GetPetColour(int actor, int slot, uint32_t& colour) = 0;
    };

    // Empty tables, but the nested part and scale tables of the species (age groups 0 to 6, six
    // types each, default rows and scales).
    WorldMgr();
    ~WorldMgr() override;
    WorldMgr(const WorldMgr&) = delete;
    WorldMgr& operator=(const WorldMgr&) = delete;

    // Loads every table in order from the data manager (which outlives the world; null: only what
    // is read from an archive directly), one timed "[CPP]" line per step; a missing or damaged
    // table is reported by its loader and left empty. Always true.
    bool Init(DataMgrServer* data);
    // The data manager the tables were loaded from; null before Init.
    DataMgrServer* DataMgr() const { return data_; }
    // Empties actions, models, emotions and emotion clips; the rest stays until destruction.
    void Clear();

    TalkScriptDb& GetTalkDB() { return talkDb; }
    Evt2Emotion& GetEventTable() { return eventTable; }

    // The first model row of that type and age group; null (with a red line) when none.
    ModelBasicInfo* GetModelBasicInfo(int petType, int ageGroup);
    RegPetInfo* GetRegPetInfo(int petType);
    // A copy of the item's row; false (out untouched) when unknown.
    bool GetItemInfo(int itemId, ItemInfo& out) const;
    ItemInfo* FindItemInfo(int itemId);
    SpellInfo* FindSpell(int skillId);
    // skill_icon1 for values up to 50, skill_icon2 up to 99, skill_icon3 from 100 (clamped 0..100).
    static const std::string& GetSpellTextByValue(const SpellInfo& spell, int value);

    // Posture id of the first action row of that name; 0 when none.
    int FindAction(const std::string& name) const;
    // Name of the first action row of that posture; empty when none.
    std::string GetPostureAction(int posture) const;
    // The action's variant for the pet type (NPC ids 100 to 999 their own column); the name itself
    // when there is none.
    std::string GetActionVariant(const std::string& name, int petType) const;
    // Colour slot of the first part row listing the mesh; -1 when none.
    int FindMeshId(int ageGroup, int petType, const std::string& meshName) const;
    // Part name and colour of a colour slot for the actor's pet; false (name empty) when no row
    // has that slot.
    bool GetColorSlotPart(int actor, int slot, std::string& name, uint32_t& colour) const;
    void SetActorPets(ActorPets* pets) { actorPets_ = pets; }

    // One emotion row of that model and name, chosen at random among all such rows; null when none.
    MeshSetRow* FindModelRow(int model, const std::string& name);
    std::vector<ModelMeshInfo>* FindModelMeshes(int model, const std::string& name);
    // Name of the first emotion row of that emotion id; empty when none.
    std::string GetModelName(int emotionId) const;
    // One clip of that model and name, chosen at random among all such clips; null when none.
    EmotionClip* FindEmotionClip(int model, const std::string& name);
    // Meshes of the first item-mesh row of that model and item; null when none.
    std::vector<ModelMeshInfo>* FindItemMesh(int petType, int itemId);

    // The level reached with that much experience: the number of thresholds at or below it. With
    // fewer than two thresholds (no usable table) level 0.
    int LevelOfExp(int experience) const override;
    // Experience still needed for the next level and the width of the current level. The top
    // level gives (0, last real threshold); level 0 counts from 0. With fewer than two
    // thresholds (0, 0).
    void GetLevelExpSpan(int experience, int& stillNeeded, int& span) const override;

    // The tables, filled by GfxConfig and read directly by the pet rules and the drawables.
    std::vector<ActionRow> actions;
    std::vector<ModelBasicInfo> models;
    // [age group][pet type, NPC id - 100 at age group 7][slot 0..7]
    std::vector<std::vector<std::vector<MeshPartRow>>> meshParts;
    // [age group][pet type, NPC id - 100 at age group 7]
    std::vector<std::vector<float>> modelScales;
    // Ascending experience thresholds; the last is the largest int.
    std::vector<int32_t> levels;
    std::map<int, RegPetInfo> regPets;
    // Ascending by skill id.
    std::vector<SpellInfo> spells;
    std::map<int, ItemInfo> items;
    std::vector<MeshSetRow> emotions;
    std::vector<EmotionClip> emotionClips;
    std::vector<MeshSetRow> itemMeshes;
    Evt2Emotion eventTable;
    TalkScriptDb talkDb;
    WordTable wordTable;
    std::map<std::string, std::string> skillEvents;
    std::string uiText;

private:
    DataMgrServer* data_ = nullptr;
    ActorPets* actorPets_ = nullptr;
};
