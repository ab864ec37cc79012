#include "world/WorldMgr.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/sys/SysChecksum.h"
#include "world/GfxConfig.h"

namespace {

int ClampToInt(long long value)
{
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// Prints one step's line with the milliseconds since the previous one.
class StepTimer {
public:
    void Done(const char* format)
    {
        const auto now = std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_).count();
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, format, static_cast<int>(ms));
        last_ = now;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

WorldMgr::WorldMgr() : meshParts(kAgeGroups), modelScales(kAgeGroups)
{
    for (int age = 0; age < kNpcAgeGroup; ++age) {
        meshParts[age].assign(kSpeciesCount, std::vector<MeshPartRow>(kColourSlots));
        modelScales[age].assign(kSpeciesCount, kDefaultModelScale);
    }
}

WorldMgr::~WorldMgr() = default;

bool WorldMgr::Init(DataMgrServer* data)
{
    data_ = data;
    GfxConfig config;
    config.SetDataMgr(data);
    StepTimer timer;
    config.LoadLevels(*this, "level.txt");
    timer.Done("  level.txt loaded : %i ms\n");
    config.LoadActions(*this, "Actions.txt");
    timer.Done("  Actions.txt loaded : %i ms\n");
    config.LoadModels(*this, "Models.txt");
    timer.Done("  Models.txt loaded : %i ms\n");
    for (int age = 0; age < kNpcAgeGroup; ++age) {
        char entry[32];
        std::snprintf(entry, sizeof(entry), "MeshID%i.txt", age);
        config.LoadMeshIds(*this, entry, age);
    }
    timer.Done("  MeshIDs.txt loaded : %i ms\n");
    config.LoadRegPets(*this, "RegPet.txt");
    timer.Done("  RegPet.txt loaded : %i ms\n");
    config.LoadItems(*this, "Items.txt");
    timer.Done("  Items.txt loaded : %i ms\n");
    config.LoadEmotions(*this, "config.zip", "emotions.txt");
    timer.Done("  emotions.txt loaded : %i ms\n");
    config.LoadEmotionClips(*this, "demotions.txt");
    timer.Done("  demotions.txt loaded : %i ms\n");
    config.LoadEventDefs(*this, "evtdefine.txt");
    timer.Done("  evtdefine.txt loaded : %i ms\n");
    config.LoadItemMeshes(*this, "itemmesh.txt");
    timer.Done("  itemmesh.txt loaded : %i ms\n");
    config.LoadSkillEvents(*this, "skevent.txt");
    timer.Done("  skevent.txt loaded : %i ms\n");
    config.LoadSpells(*this, "spell.txt");
    timer.Done("  spell.txt loaded : %i ms\n");
    wordTable.Load("wordattr.htm");
    timer.Done("  wordattr.htm loaded : %i ms\n");
    if (!GfxConfig::ReadArchiveText("config.zip", "ui.txt", uiText))
        uiText.clear();
    timer.Done("  ui.txt loaded : %i ms\n");
    talkDb.BuildDB();
    timer.Done("  tlk BuildDB : %i ms\n");
    return true;
}

void WorldMgr::Clear()
{
    actions.clear();
    models.clear();
    emotions.clear();
    emotionClips.clear();
}

ModelBasicInfo* WorldMgr::GetModelBasicInfo(int petType, int ageGroup)
{
    for (ModelBasicInfo& row : models)
        if (row.petType == petType && row.ageGroup == ageGroup)
            return &row;
    Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "GetModelBasicInfo Error, id %i, age %i\n", petType,
        ageGroup);
    return nullptr;
}

RegPetInfo* WorldMgr::GetRegPetInfo(int petType)
{
    auto found = regPets.find(petType);
    return found == regPets.end() ? nullptr : &found->second;
}

bool WorldMgr::GetItemInfo(int itemId, ItemInfo& out) const
{
    auto found = items.find(itemId);
    if (found == items.end())
        return false;
    out = found->second;
    return true;
}

ItemInfo* WorldMgr::FindItemInfo(int itemId)
{
    auto found = items.find(itemId);
    return found == items.end() ? nullptr : &found->second;
}

SpellInfo* WorldMgr::FindSpell(int skillId)
{
    auto found = std::lower_bound(spells.begin(), spells.end(), skillId,
                                  [](const SpellInfo& row, int id) { return row.skill_id < id; });
    return found != spells.end() && found->skill_id == skillId ? &*found : nullptr;
}

const std::string& WorldMgr::GetSpellTextByValue(const SpellInfo& spell, int value)
{
    value = std::max(0, std::min(100, value));
    if (value <= 50)
        return spell.skill_icon1;
    if (value <= 99)
        return spell.skill_icon2;
    return spell.skill_icon3;
}

int WorldMgr::FindAction(const std::string& name) const
{
    for (const ActionRow& row : actions)
        if (!row.names.empty() && row.names[0] == name)
            return row.posture;
    return 0;
}

std::string WorldMgr::GetPostureAction(int posture) const
{
    for (const ActionRow& row : actions)
        if (row.posture == posture && !row.names.empty())
            return row.names[0];
    return std::string();
}

std::string WorldMgr::GetActionVariant(const std::string& name, int petType) const
{
    if (petType >= kFirstNpcId && petType <= kLastNpcId)
        petType -= 94;
    for (const ActionRow& row : actions) {
        if (row.names.empty() || row.names[0] != name)
            continue;
        const long long index = static_cast<long long>(petType) + 1;
        if (index >= 0 && index < static_cast<long long>(row.names.size()))
            return row.names[static_cast<size_t>(index)];
        return name;
    }
    return name;
}

int WorldMgr::FindMeshId(int ageGroup, int petType, const std::string& meshName) const
{
    if (petType >= kFirstNpcId && petType <= kLastNpcId)
        petType -= kFirstNpcId;
    if (ageGroup < 0 || ageGroup >= static_cast<int>(meshParts.size()) || petType < 0 ||
        petType >= static_cast<int>(meshParts[ageGroup].size()))
        return -1;
    for (const MeshPartRow& row : meshParts[ageGroup][petType])
        for (const std::string& mesh : row.meshes)
            if (mesh == meshName)
                return row.slot;
    return -1;
}

bool WorldMgr::GetColorSlotPart(int actor, int slot, std::string& name, uint32_t& colour) const
{
    name.clear();
    int petType = 0;
    int ageGroup = 0;
    const bool hasPet = actorPets_ != nullptr && actorPets_->FindPet(actor, petType, ageGroup);
    if (!hasPet) {
        petType = 0;
        ageGroup = 0;
    }
    if (petType >= kFirstNpcId && petType <= kLastNpcId)
        petType -= kFirstNpcId;
    if (ageGroup < 0 || ageGroup >= static_cast<int>(meshParts.size()) || petType < 0 ||
        petType >= static_cast<int>(meshParts[ageGroup].size()))
        return false;
    for (const MeshPartRow& row : meshParts[ageGroup][petType]) {
        if (row.slot != slot)
            continue;
        name = row.name;
        colour = row.colour;
        if (hasPet)
            actorPets_->GetPetColour(actor, slot, colour);
        return true;
    }
    return false;
}

MeshSetRow* WorldMgr::FindModelRow(int model, const std::string& name)
{
    int count = 0;
    for (const MeshSetRow& row : emotions)
        if (row.model == model && row.name == name)
            ++count;
    if (count == 0)
        return nullptr;
    int pick = RandomInt(count);
    for (MeshSetRow& row : emotions)
        if (row.model == model && row.name == name && pick-- == 0)
            return &row;
    return nullptr;
}

std::vector<ModelMeshInfo>* WorldMgr::FindModelMeshes(int model, const std::string& name)
{
    MeshSetRow* row = FindModelRow(model, name);
    return row ? &row->meshes : nullptr;
}

std::string WorldMgr::GetModelName(int emotionId) const
{
    for (const MeshSetRow& row : emotions)
        if (row.key == emotionId)
            return row.name;
    return std::string();
}

EmotionClip* WorldMgr::FindEmotionClip(int model, const std::string& name)
{
    int count = 0;
    for (const EmotionClip& clip : emotionClips)
        if (clip.model == model && clip.name == name)
            ++count;
    if (count == 0)
        return nullptr;
    int pick = RandomInt(count);
    for (EmotionClip& clip : emotionClips)
        if (clip.model == model && clip.name == name && pick-- == 0)
            return &clip;
    return nullptr;
}

std::vector<ModelMeshInfo>* WorldMgr::FindItemMesh(int petType, int itemId)
{
    for (MeshSetRow& row : itemMeshes)
        if (row.model == petType && row.key == itemId)
            return &row.meshes;
    return nullptr;
}

int WorldMgr::LevelOfExp(int experience) const
{
    // Without a real threshold below the closing one there are no levels to count.
    if (levels.size() < 2)
        return 0;
    return static_cast<int>(std::upper_bound(levels.begin(), levels.end(), experience) - levels.begin());
}

void WorldMgr::GetLevelExpSpan(int experience, int& stillNeeded, int& span) const
{
    stillNeeded = 0;
    span = 0;
    const size_t n = levels.size();
    if (n < 2)
        return;
    const size_t level = static_cast<size_t>(LevelOfExp(experience));
    if (level >= n - 1) {
        span = levels[n - 2];
        return;
    }
    const long long previous = level == 0 ? 0 : levels[level - 1];
    stillNeeded = ClampToInt(static_cast<long long>(levels[level]) - experience);
    span = ClampToInt(static_cast<long long>(levels[level]) - previous);
}
