/*
 * Turns the text tables of the data archives into the tables of a WorldMgr. Each Load function
 * fetches an entry's text and hands it to its Parse twin, which cuts it into lines and pieces and
 * writes the rows. Levels and actions are replaced as a whole, model rows are appended, and mesh
 * and pet blocks overwrite the element their tag selects. ParseMeshIds needs tables that are
 * already sized, and LoadModels needs SetDataMgr first, as ReadByName fails without a data
 * manager.
 */
#include "world/GfxConfig.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/core/TrimBlanks.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/ZipFileSystem.h"
#include "world/WorldMgr.h"
#include "world/tables/TableNumbers.h"

namespace {

const char kConfigArchive[] = "config.zip";
// Both block formats fill ten lines: tag, scale and eight colour slots for the meshes, or tag, six
// key lines and three colour sets for the pets. ParseMeshIds reads up to line block + 1 +
// kColourSlots, so more slots need a longer block too.
constexpr int kBlockLines = 10;
// Piece 0 is the key and each colour takes three numbers, so the last blue value is piece 3 *
// kColours.
constexpr int kRegPetColourPieces = 1 + RegPetInfo::kColours * 3;

void PrintMissing(const std::string& entry)
{
    Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "cant find %s\n", entry.c_str());
}

// The pet type of a block's tag line: the number after its first '[', or the whole line's.
int TagOf(const std::string& line)
{
    // "[12]" is cut to "12]" and read as 12, since the conversion stops at the bracket. A tag
    // without digits gives 0.
    const size_t open = line.find('[');
    return GfxConfig::ToInt(open == std::string::npos ? line : line.substr(open + 1));
}

// Packs the channels with red in the lowest byte: 255, 128, 0 gives 255 + 32768 = 33023. Channels
// are not masked, so a value above 255 carries into the next one.
uint32_t ColourOf(const std::string& red, const std::string& green, const std::string& blue)
{
    return static_cast<uint32_t>(GfxConfig::ToInt(red)) + 256u * static_cast<uint32_t>(GfxConfig::ToInt(green)) +
           65536u * static_cast<uint32_t>(GfxConfig::ToInt(blue));
}

}  // namespace

int PostureIdOf(const std::string& name)
{
    // The position in this array is the id that action rows store, so a new name belongs at the
    // end.
    static const char* const kPostures[] = {"stand",     "sit",       "sleep",     "stand2sit",  "stand2sleep",
                                            "sit2stand", "sit2sleep", "sleep2sit", "sleep2stand"};
    for (int i = 0; i < static_cast<int>(sizeof(kPostures) / sizeof(kPostures[0])); ++i)
        if (name == kPostures[i])
            return i;
    return -1;
}

bool GfxConfig::ReadArchiveText(const char* archive, const std::string& entry, std::string& text)
{
    try {
        // The constructor reports failure by throwing a const char*. The text is assigned only
        // after it succeeded, so a failed read leaves the caller's string alone.
        CTextRes resource(archive, entry.c_str());
        text = resource.GetText();
        return true;
    } catch (const char*) {
        return false;
    }
}

bool GfxConfig::ReadByName(const std::string& entry, std::string& text)
{
    if (data_ == nullptr)
        return false;
    ResourceMgr* resources = data_->GetResourceMgr();
    // The resource's class decides how its text is taken. One that is neither a string nor a plain
    // file counts as unread and falls through to the archive lookup below.
    if (Resource* resource = resources->Get(entry.c_str())) {
        bool read = true;
        if (auto* string = dynamic_cast<ResourceString*>(resource))
            text = string->GetText();
        else if (auto* file = dynamic_cast<ResourceCommFile*>(resource))
            text.assign(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
        else
            read = false;
        // Released on both outcomes, and only after the text was copied out, because the bytes
        // belong to the resource.
        resources->Release(resource);
        if (read)
            return true;
    }
    // A kind no loader serves yet (a model's ".cfg" before the graphics server is up): the entry's
    // text straight from the archive that holds it.
    ZipFileSystem* index = data_->GetArchiveIndex();
    const std::string archive = index->FindArchive(entry);
    if (archive.empty())
        return false;
    ResourceString direct;
    if (!direct.Load(entry, archive, index))
        return false;
    text = direct.GetText();
    return true;
}

int GfxConfig::ToInt(const std::string& text)
{
    return TableInt(text);
}

float GfxConfig::ToFloat(const std::string& text)
{
    return TableFloat(text);
}

std::vector<std::string> GfxConfig::CleanLines(const std::string& text, char comment)
{
    std::vector<std::string> lines;
    SplitByDelimiters(lines, text, "\r\n");
    // Comment lines are gone before a caller counts lines, so they may stand inside a ten-line
    // block without shifting it.
    StripLines(lines, comment);
    return lines;
}

bool GfxConfig::LoadLevels(WorldMgr& world, const std::string& entry)
{
    std::string text;
    // The old levels survive a missing entry, because only ParseLevels clears them.
    if (!ReadArchiveText(kConfigArchive, entry, text)) {
        PrintMissing(entry);
        return false;
    }
    return ParseLevels(world, text);
}

bool GfxConfig::ParseLevels(WorldMgr& world, const std::string& text)
{
    std::vector<std::string> lines;
    SplitByDelimiters(lines, text, "\r\n");
    world.levels.clear();
    world.levels.reserve(lines.size());
    for (const std::string& line : lines) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '/')
            continue;
        world.levels.push_back(ToInt(line.substr(start)));
    }
    if (world.levels.empty())
        return false;
    // The last threshold in the file is only a placeholder: 0, 100, 500 becomes 0, 100, INT32_MAX,
    // so no int experience value can exceed the table.
    world.levels.back() = INT32_MAX;
    return true;
}

bool GfxConfig::LoadActions(WorldMgr& world, const std::string& entry)
{
    // Cleared before the read, so a missing entry leaves no actions rather than the old ones.
    world.actions.clear();
    std::string text;
    if (!ReadArchiveText(kConfigArchive, entry, text)) {
        PrintMissing(entry);
        return false;
    }
    return ParseActions(world, entry, text);
}

bool GfxConfig::ParseActions(WorldMgr& world, const std::string& entry, const std::string& text)
{
    world.actions.clear();
    const std::vector<std::string> lines = CleanLines(text, '/');
    // The reported line index starts at 0 and counts cleaned lines, so it can be lower than the
    // position in the file.
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> pieces;
        // A bad line costs only itself: the rest of the table stays usable.
        if (SplitByDelimiters(pieces, lines[i], " \t") != 8) {
            Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "column number wrong at line %i, %s\n",
                static_cast<int>(i), entry.c_str());
            continue;
        }
        ActionRow row;
        row.posture = PostureIdOf(pieces[0]);
        // The row is kept with posture -1, because ParseNpcActions pairs its lines with these rows
        // by position.
        if (row.posture < 0) {
            Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "first column type wrong at line %i, %s\n",
                static_cast<int>(i), entry.c_str());
        }
        // names[0] is the action itself and names[1] to names[6] follow from the other columns;
        // NPC columns start at index 7.
        row.names.assign(pieces.begin() + 1, pieces.end());
        world.actions.push_back(std::move(row));
    }
    return true;
}

bool GfxConfig::LoadModels(WorldMgr& world, const std::string& entry)
{
    std::string text;
    if (!ReadByName(entry, text))
        return false;
    return ParseModels(world, text);
}

// Appends without clearing, so parsing the same text twice doubles the rows. Lines that are too
// short or name an unknown species are skipped silently.
bool GfxConfig::ParseModels(WorldMgr& world, const std::string& text)
{
    std::vector<std::string> lines;
    SplitString(lines, text, "\r\n", true);
    for (const std::string& line : lines) {
        std::vector<std::string> pieces;
        if (SplitString(pieces, line, " ", true) < 8)
            continue;
        const int type = ToInt(pieces[1]);
        if (type < 0 || type >= WorldMgr::kSpeciesCount)
            continue;
        ModelBasicInfo row;
        row.ageGroup = ToInt(pieces[0]);
        row.petType = type;
        row.sexText = pieces[2];
        row.text2 = pieces[3];
        row.speciesName = pieces[4];
        row.sexValue = ToInt(pieces[5]);
        row.sexValueText = pieces[5];
        row.modelEntry = pieces[6];
        row.text3 = pieces[7];
        std::string model;
        // A model entry that cannot be read still gets its row, only with no meshes.
        if (ReadByName(row.modelEntry, model)) {
            std::vector<std::string> modelLines;
            SplitString(modelLines, model, "\r\n", true);
            for (const std::string& modelLine : modelLines) {
                // Just the first four characters are compared, so any key beginning with "mesh"
                // counts.
                if (modelLine.compare(0, 4, "mesh") != 0)
                    continue;
                std::vector<std::string> halves;
                if (SplitString(halves, modelLine, "=", true) == 2)
                    row.meshes.push_back(halves[1]);
            }
        }
        world.models.push_back(std::move(row));
    }
    return true;
}

bool GfxConfig::LoadMeshIds(WorldMgr& world, const std::string& entry, int ageGroup)
{
    std::string text;
    if (!ReadArchiveText(kConfigArchive, entry, text)) {
        PrintMissing(entry);
        return false;
    }
    return ParseMeshIds(world, entry, text, ageGroup);
}

bool GfxConfig::ParseMeshIds(WorldMgr& world, const std::string& entry, const std::string& text, int ageGroup)
{
    // Only the species' age groups come from these files; the NPCs' group is the NPC loader's.
    if (ageGroup < 0 || ageGroup >= WorldMgr::kNpcAgeGroup)
        return false;
    const std::vector<std::string> lines = CleanLines(text, '/');
    // Only reported: whole blocks are still read. With 23 lines the blocks at 0 and 10 are used
    // and the last three lines are ignored.
    if (lines.empty() || lines.size() % kBlockLines != 0) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "parse %s failed\n", entry.c_str());
    }
    auto& parts = world.meshParts[ageGroup];
    auto& scales = world.modelScales[ageGroup];
    for (size_t block = 0; block + kBlockLines <= lines.size(); block += kBlockLines) {
        const int type = TagOf(lines[block]);
        // The tables are never enlarged here, so a type beyond their present size is refused like
        // one outside the species range. Blocks before the bad tag stay written.
        if (type < 0 || type >= WorldMgr::kSpeciesCount || static_cast<size_t>(type) >= parts.size() ||
            static_cast<size_t>(type) >= scales.size()) {
            Log(LogLevel::kWarning, LogTag::kCfg, ConsoleColor::kDefault,
                "parse %s failed : id tag out of range (%i)\n", entry.c_str(), type);
            return false;
        }
        scales[type] = ToFloat(lines[block + 1]);
        parts[type].resize(WorldMgr::kColourSlots);
        for (int slot = 0; slot < WorldMgr::kColourSlots; ++slot) {
            MeshPartRow& row = parts[type][slot];
            row.slot = slot;
            std::vector<std::string> pieces;
            SplitByDelimiters(pieces, lines[block + 2 + slot], "\t,");
            row.name = pieces.empty() ? std::string() : TrimBlanks(pieces[0]);
            // Piece 0 is the name, so mesh m is piece m + 1; "body", "a", "b" sets meshes 0 and 1
            // and empties the rest. Empty cells are dropped by the split, which moves later meshes
            // to the left.
            for (int m = 0; m < MeshPartRow::kMeshCount; ++m)
                row.meshes[m] = static_cast<size_t>(m + 1) < pieces.size() ? TrimBlanks(pieces[m + 1]) : std::string();
        }
    }
    return true;
}

void GfxConfig::LoadRegPets(WorldMgr& world, const std::string& entry)
{
    std::string text;
    if (!ReadArchiveText(kConfigArchive, entry, text)) {
        PrintMissing(entry);
        return;
    }
    ParseRegPets(world, entry, text);
}

void GfxConfig::ParseRegPets(WorldMgr& world, const std::string& entry, const std::string& text)
{
    const std::vector<std::string> lines = CleanLines(text, '/');
    if (lines.empty() || lines.size() % kBlockLines != 0) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "parse %s failed\n", entry.c_str());
    }
    for (size_t block = 0; block + kBlockLines <= lines.size(); block += kBlockLines) {
        // A bad tag ends the whole parse, while the pets of earlier blocks keep what they were
        // given.
        const int type = TagOf(lines[block]);
        if (type < 0 || type >= WorldMgr::kSpeciesCount) {
            Log(LogLevel::kWarning, LogTag::kCfg, ConsoleColor::kDefault, "tag id error %i, %s\n", type, entry.c_str());
            return;
        }
        RegPetInfo& pet = world.regPets[type];
        // The value pieces of key lines 2 to 7 (the key itself is piece 0).
        auto values = [&](int line, const char* separators) {
            std::vector<std::string> pieces;
            SplitByDelimiters(pieces, lines[block + line - 1], separators);
            return pieces;
        };
        // Quotes and blanks both separate, so a quoted value arrives without its quotes but is cut
        // at its first blank.
        const char kSeparators[] = "\" =\t,";
        std::vector<std::string> pieces = values(2, kSeparators);
        if (pieces.size() > 1)
            pet.skin = pieces[1];
        pieces = values(3, " =\t,");
        // A missing number leaves the earlier value of that field in place, as with every key line
        // here.
        for (int i = 0; i < 2; ++i)
            if (pieces.size() > static_cast<size_t>(i + 1))
                pet.values[i] = ToInt(pieces[i + 1]);
        pieces = values(4, kSeparators);
        if (pieces.size() > 1)
            pet.modelA = pieces[1];
        pieces = values(5, kSeparators);
        if (pieces.size() > 1)
            pet.modelB = pieces[1];
        pieces = values(6, kSeparators);
        for (int i = 0; i < 3; ++i)
            if (pieces.size() > static_cast<size_t>(i + 1))
                pet.texts[i] = pieces[i + 1];
        pieces = values(7, kSeparators);
        if (pieces.size() > 1)
            pet.intro = pieces[1];
        for (int set = 0; set < RegPetInfo::kColourSets; ++set) {
            pieces = values(8 + set, "=\t,; ");
            // The exact count guards the indexing below. A wrong set is reported and keeps its
            // earlier colours, and the remaining sets are still read.
            if (pieces.size() != static_cast<size_t>(kRegPetColourPieces)) {
                Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "color set error : %s\n", entry.c_str());
                continue;
            }
            // Colour c starts at piece 1 + 3 * c, so colour 1 takes pieces 4, 5 and 6.
            for (int c = 0; c < RegPetInfo::kColours; ++c)
                pet.colourSets[set][c] = ColourOf(pieces[1 + 3 * c], pieces[2 + 3 * c], pieces[3 + 3 * c]);
        }
    }
}
