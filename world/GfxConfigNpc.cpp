// The NPC loaders of GfxConfig: an NPC's profile in "npc.zip" and the files it names add the
// NPC's columns to the world tables the first time it is shown.
#include "world/GfxConfig.h"

#include <cstdio>
#include <utility>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/core/TrimBlanks.h"
#include "foundation/data/IniSection.h"
#include "world/WorldMgr.h"

namespace {

// Adds one NPC at a time to the world tables. LoadNpc reads the profile, widens the tables to
// reach the id, then runs the emotion, action, model and skin loaders on the files the profile
// names. Mesh parts and scales are indexed by the id less kFirstNpcId, action names by the id less
// 93. The skin comes last, and the part name it puts in slot 0 marks the NPC as loaded for later
// calls.
const char kNpcArchive[] = "npc.zip";
// An NPC's action name sits at this distance below its id among an action row's names.
constexpr int kNpcActionColumnOffset = 93;
// Action row names before the NPC columns: the action and its six species variants.
constexpr size_t kSpeciesActionColumns = 7;

const char kBlanks[] = " \t\r\n\v\f";

// Leading blanks are kept; text made only of blanks becomes empty.
std::string TrimRight(const std::string& s)
{
    size_t end = s.find_last_not_of(kBlanks);
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

bool IsNpcId(int id)
{
    return id >= WorldMgr::kFirstNpcId && id <= WorldMgr::kLastNpcId;
}

// An absent key and an empty value look the same to the caller.
std::string ProfileValue(const std::map<std::string, std::string>& profile, const char* key)
{
    auto found = profile.find(key);
    return found == profile.end() ? std::string() : found->second;
}

}  // namespace

bool GfxConfig::LoadNpc(WorldMgr& world, int npcId)
{
    if (!IsNpcId(npcId))
        return false;
    // NPC 105 has index 5, so the tables need at least 6 elements.
    const size_t index = static_cast<size_t>(npcId - WorldMgr::kFirstNpcId);
    const size_t needed = index + 1;
    auto& parts = world.meshParts[WorldMgr::kNpcAgeGroup];
    // Size alone proves nothing: loading 105 first also creates the unnamed columns of 100 to 104.
    // The size test must come first, as the element may not exist yet.
    if (parts.size() >= needed && !parts[index].empty() && !parts[index][0].name.empty())
        return true;

    std::string text;
    char name[32];
    std::snprintf(name, sizeof(name), "npc%i.npc", npcId);
    std::map<std::string, std::string> profile;
    if (ReadArchiveText(kNpcArchive, name, text)) {
        std::vector<std::pair<std::string, std::string>> pairs;
        ReadIniSectionList(text, "[npc]", pairs, 0, ';');
        for (const auto& pair : pairs)
            profile.emplace(pair.first, pair.second);  // the first value of a key counts
    }
    // Covers an unreadable profile and one without entries in its section. No world table has been
    // touched up to here.
    if (profile.empty())
        return false;

    // Tables only grow, so a lower id loaded later finds its column ready. For NPC 105 each action
    // row gets 6 + 7 = 13 names, the last being column 105 - 93 = 12.
    if (parts.size() < needed) {
        parts.resize(needed, std::vector<MeshPartRow>(WorldMgr::kColourSlots));
        world.modelScales[WorldMgr::kNpcAgeGroup].resize(needed, 0.0f);
        for (ActionRow& row : world.actions)
            if (row.names.size() < needed + kSpeciesActionColumns)
                row.names.resize(needed + kSpeciesActionColumns);
    }
    // The results are ignored: one file that fails does not keep the others from loading. Widening
    // has to come before, because ParseNpcSkin drops an index beyond the tables.
    LoadEmotions(world, kNpcArchive, ProfileValue(profile, "emotion"));
    LoadNpcActions(world, ProfileValue(profile, "action"), npcId);
    LoadNpcModel(world, profile, npcId);
    LoadNpcSkin(world, ProfileValue(profile, "skinclr"), npcId);
    return true;
}

bool GfxConfig::LoadNpcModel(WorldMgr& world, const std::map<std::string, std::string>& profile, int npcId)
{
    ModelBasicInfo row;
    row.ageGroup = WorldMgr::kNpcAgeGroup;
    row.petType = npcId;
    row.sexText = ProfileValue(profile, "name");
    row.text2 = row.sexText;
    row.speciesName = "npc";
    row.modelEntry = ProfileValue(profile, "model");
    std::string text;
    // An unreadable model file still yields a row, with no meshes.
    if (ReadArchiveText(kNpcArchive, row.modelEntry, text)) {
        for (const std::string& line : GfxConfig::CleanLines(text, '#')) {
            std::vector<std::string> pieces;
            // The key must be exactly "mesh". A blank is no separator here, so one before the
            // equals sign makes the line not match.
            if (SplitByDelimiters(pieces, line, "=;\t") >= 2 && pieces[0] == "mesh")
                row.meshes.push_back(pieces[1]);
        }
    }
    world.models.push_back(std::move(row));
    return true;
}

bool GfxConfig::LoadNpcActions(WorldMgr& world, const std::string& entry, int npcId)
{
    std::string text;
    if (!ReadArchiveText(kNpcArchive, entry, text)) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "cant find %s in npc.zip\n", entry.c_str());
        return false;
    }
    return ParseNpcActions(world, entry, text, npcId);
}

bool GfxConfig::ParseNpcActions(WorldMgr& world, const std::string& entry, const std::string& text, int npcId)
{
    if (!IsNpcId(npcId))
        return false;
    const std::vector<std::string> lines = GfxConfig::CleanLines(text, '/');
    // Lines and action rows are paired by position, so a different count rejects the file before
    // anything is written.
    if (lines.size() != world.actions.size()) {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
            "npc action kfg file mis-matching with actors : %s, actor : %i, npc : %i\n", entry.c_str(),
            static_cast<int>(world.actions.size()), static_cast<int>(lines.size()));
        return false;
    }
    // NPC 100 gets column 7, the first one after the action and its six species variants.
    const size_t column = static_cast<size_t>(npcId - kNpcActionColumnOffset);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> pieces;
        // Stops at the first malformed line; the rows above it keep the names already written.
        if (SplitByDelimiters(pieces, lines[i], " \t") != 3) {
            Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "%s needed to be 3 columns\n", entry.c_str());
            return false;
        }
        ActionRow& row = world.actions[i];
        // A mismatch only warns, and the name still goes into the row at this position.
        if (PostureIdOf(pieces[0]) != row.posture || row.names.empty() || pieces[1] != row.names[0]) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kBrightYellow,
                "first two cloums mis-matching with actors : %s\n", entry.c_str());
        }
        // A row the widening did not reach (the table was read again since) grows here rather
        // than being written past its end.
        if (row.names.size() <= column)
            row.names.resize(column + 1);
        row.names[column] = pieces[2];
    }
    return true;
}

bool GfxConfig::LoadNpcSkin(WorldMgr& world, const std::string& entry, int npcId)
{
    std::string text;
    if (!ReadArchiveText(kNpcArchive, entry, text)) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "cant find %s\n", entry.c_str());
        return false;
    }
    ParseNpcSkin(world, text, npcId);
    return true;
}

void GfxConfig::ParseNpcSkin(WorldMgr& world, const std::string& text, int npcId)
{
    if (!IsNpcId(npcId))
        return;
    const size_t index = static_cast<size_t>(npcId - WorldMgr::kFirstNpcId);
    auto& parts = world.meshParts[WorldMgr::kNpcAgeGroup];
    auto& scales = world.modelScales[WorldMgr::kNpcAgeGroup];
    // Only the columns LoadNpc made are filled.
    if (index >= parts.size() || index >= scales.size())
        return;
    std::vector<MeshPartRow>& slots = parts[index];
    const std::vector<std::string> lines = GfxConfig::CleanLines(text, '/');
    // The first line is skipped and the second is the scale; a shorter text leaves the scale as it
    // was.
    if (lines.size() >= 2)
        scales[index] = GfxConfig::ToFloat(lines[1]);
    // Line i fills slot i - 2. Surplus lines are ignored, and slots without a line keep their
    // content.
    for (size_t i = 2; i < lines.size() && i - 2 < static_cast<size_t>(WorldMgr::kColourSlots) && i - 2 < slots.size();
         ++i) {
        MeshPartRow& row = slots[i - 2];
        row.slot = static_cast<int32_t>(i - 2);
        std::vector<std::string> pieces;
        const size_t n = static_cast<size_t>(SplitByDelimiters(pieces, lines[i], "\t,"));
        if (n == 0)
            continue;
        row.name = TrimRight(pieces[0]);
        // A colour needs pieces 1 to 3. With fewer, only the name is taken and colour and meshes
        // stay unchanged.
        if (n <= 3)
            continue;
        // Packed like the species colours, red lowest: 10, 20, 30 gives 10 + 5120 + 1966080 =
        // 1971210.
        row.colour = uint32_t(GfxConfig::ToInt(pieces[1])) + 256u * uint32_t(GfxConfig::ToInt(pieces[2])) +
                     65536u * uint32_t(GfxConfig::ToInt(pieces[3]));
        // Meshes start at piece 4, so six pieces set meshes 0 and 1 and leave the others
        // untouched.
        for (size_t m = 0; m < static_cast<size_t>(MeshPartRow::kMeshCount) && 4 + m < n; ++m)
            row.meshes[m] = TrimBlanks(pieces[4 + m]);
    }
}
