// The loader of the game tables: each Load reads one entry of the data archives and fills one
// table of a WorldMgr; each Parse does the same work over a text already read (tests, fuzzing).
// WorldMgr::Init makes one for the duration of start-up, the behaviour host one per NPC load.
//
// Reading rules shared by every loader: "read from an archive" is CTextRes over that archive
// (its failure counts as a missing entry); "read by name" asks the resource manager, which
// fetches the entry from whichever indexed archive holds it. Lines are cut with
// SplitByDelimiters (empty pieces dropped) and cleaned with StripLines; numbers are the C
// conversions (leading digits, 0 when there are none).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/tables/MeshRecords.h"
#include "world/tables/EmotionTables.h"

class DataMgrServer;
class WorldMgr;

// "stand" 0, "sit" 1, "sleep" 2, "stand2sit" 3, "stand2sleep" 4, "sit2stand" 5, "sit2sleep" 6,
// "sleep2sit" 7, "sleep2stand" 8; any other name -1.
int PostureIdOf(const std::string& name);

class GfxConfig {
public:
    virtual ~GfxConfig() = default;

    // The data manager entries are read by name from, set by whoever loads with it; without one
    // nothing is read by name.
    void SetDataMgr(DataMgrServer* data) { data_ = data; }

    // --- Reading entries ---
    // The text of an entry of an archive of the data folder; false when it cannot be read.
    static bool ReadArchiveText(const char* archive, const std::string& entry, std::string& text);
    // The text of an entry of whichever indexed archive of the data manager holds it; false when
    // none does or there is no data manager.
    bool ReadByName(const std::string& entry, std::string& text);
    // The leading decimal number of the text (after blanks, with a sign), 0 when there is none;
    // values beyond the int range are clamped.
    static int ToInt(const std::string& text);
    static float ToFloat(const std::string& text);
    // Lines of the text cut at CR and LF, stripped and without those starting with the comment
    // character.
    static std::vector<std::string> CleanLines(const std::string& text, char comment);

    // --- Pets and models (GfxConfig.cpp) ---
    // "level.txt": ascending experience thresholds, the last made the largest int. False when the
    // entry is missing or holds no value.
    bool LoadLevels(WorldMgr& world, const std::string& entry);
    bool ParseLevels(WorldMgr& world, const std::string& text);
    // "Actions.txt": a posture and seven names per line. A line that is not eight columns is
    // reported and skipped; false only when the entry is missing.
    bool LoadActions(WorldMgr& world, const std::string& entry);
    bool ParseActions(WorldMgr& world, const std::string& entry, const std::string& text);
    // "Models.txt": rows appended to the model table, each with the "mesh" lines of its model
    // entry. False when the entry is missing.
    bool LoadModels(WorldMgr& world, const std::string& entry);
    bool ParseModels(WorldMgr& world, const std::string& text);
    // "MeshID%i.txt": blocks of ten lines per pet type (tag, scale, eight colour slots) for one
    // age group. False when the entry is missing or a tag is out of range.
    bool LoadMeshIds(WorldMgr& world, const std::string& entry, int ageGroup);
    bool ParseMeshIds(WorldMgr& world, const std::string& entry, const std::string& text, int ageGroup);
    // "RegPet.txt": blocks of ten lines per species (tag, six key lines, three colour sets).
    void LoadRegPets(WorldMgr& world, const std::string& entry);
    void ParseRegPets(WorldMgr& world, const std::string& entry, const std::string& text);

    // --- Items, skills, events, emotions and NPCs (GfxConfigItems.cpp, GfxConfigEmotions.cpp,
    // GfxConfigNpc.cpp) ---
    // The text of each entry goes through the readers of world/tables.

    // "Items.txt" (by name): rows of exactly 25 cells after the header, keyed by item id, the first
    // of a repeated id kept. False when the entry is missing or is not CSV.
    bool LoadItems(WorldMgr& world, const std::string& entry);
    // "spell.txt" of "config.zip": rows appended by column name, then sorted by skill id.
    void LoadSpells(WorldMgr& world, const std::string& entry);
    // "skevent.txt" of "config.zip": "name, condition" lines; the first condition of a name kept.
    void LoadSkillEvents(WorldMgr& world, const std::string& entry);
    // "evtdefine.txt" (by name): a name and seven numbers per line into the event table.
    bool LoadEventDefs(WorldMgr& world, const std::string& entry);

    // The mesh sets of "emo.img" in "emofiles.zip"; empty (with a red line) when it is missing.
    void ReadEmoImage(EmoImage& image);
    // An emotions file ("emotions.txt" of "config.zip", or an NPC's of "npc.zip"): rows appended.
    bool LoadEmotions(WorldMgr& world, const char* archive, const std::string& entry);
    // "demotions.txt" (by name): the emotion clips, replacing the table.
    bool LoadEmotionClips(WorldMgr& world, const std::string& entry);
    // "itemmesh.txt" (by name): the item meshes per pet type, replacing the table.
    bool LoadItemMeshes(WorldMgr& world, const std::string& entry);

    // NPC 100 to 999 from "npc<id>.npc" of "npc.zip" and the files its "[npc]" section names:
    // widens age group 7 and the action columns as far as this id, then appends its emotion rows
    // and model row and fills its action column, colour slots and scale. True when the profile
    // was read (whatever its files gave) or the NPC was loaded before.
    bool LoadNpc(WorldMgr& world, int npcId);
    // Appends the NPC's model row (age group 7, its id as pet type) with the "mesh" lines of the
    // profile's model file. Always true.
    bool LoadNpcModel(WorldMgr& world, const std::map<std::string, std::string>& profile, int npcId);
    // The NPC's action column: one line "<posture> <action> <npc action>" per action row.
    bool LoadNpcActions(WorldMgr& world, const std::string& entry, int npcId);
    bool ParseNpcActions(WorldMgr& world, const std::string& entry, const std::string& text, int npcId);
    // The NPC's skin: line 2 its scale, lines 3 to 10 colour slots 0 to 7 (part name, red, green,
    // blue, up to five meshes).
    bool LoadNpcSkin(WorldMgr& world, const std::string& entry, int npcId);
    void ParseNpcSkin(WorldMgr& world, const std::string& text, int npcId);

    // --- end of the item, emotion and NPC loaders ---

private:
    DataMgrServer* data_ = nullptr;
};
