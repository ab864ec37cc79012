// The game tables' text and the emotion image: every reader takes the same bytes, reads nothing
// past them, and leaves only well-formed rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "behavior/board/Evt2Emotion.h"
#include "foundation/data/CTableCSV.h"
#include "testing/FuzzSupport.h"
#include "world/tables/EmotionTables.h"
#include "world/tables/ItemTables.h"

namespace {

// Searches only inside the name array, so a name without its ending zero is caught without reading
// past it.
void CheckMeshes(const std::vector<ModelMeshInfo>& meshes)
{
    for (const ModelMeshInfo& mesh : meshes)
        felbix_fuzz::Check(std::memchr(mesh.name, '\0', sizeof(mesh.name)) != nullptr);
}

}  // namespace

// libFuzzer calls this once per input. The same bytes serve as text for the table readers and as
// the binary image, and every table is local, so no rows carry over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The initialiser of a static runs once, so the output is silenced on the first input only.
    static bool quiet = (felbix_fuzz::QuietStdout(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::map<int, ItemInfo> items;
    ParseItemTable(text, items);
    // Holds for a refused text too, since the map is then empty.
    for (const auto& item : items)
        felbix_fuzz::Check(item.first == item.second.id);

    CTableCSV table;
    std::vector<SpellInfo> spells;
    if (table.LoadText("spell.txt", text))
        ReadSpellTable(table, spells);
    // Starting at 1 compares neighbours and skips tables of no or one row.
    for (size_t i = 1; i < spells.size(); ++i)
        felbix_fuzz::Check(spells[i - 1].skill_id <= spells[i].skill_id);

    std::map<std::string, std::string> events;
    ParseSkillEvents(text, events);
    Evt2Emotion definitions;
    ParseEventDefs(text, definitions);

    EmoImage image;
    ParseEmoImage(data, size, image);
    // Larger counts are read as no entries, and a repeated name starts again from an empty set, so
    // the limit holds for every set.
    for (const auto& set : image)
        felbix_fuzz::Check(set.second.size() <= 32767);
    std::vector<MeshSetRow> rows;
    ParseEmotions(text, image, rows);
    for (const MeshSetRow& row : rows)
        CheckMeshes(row.meshes);

    std::vector<EmotionClip> clips;
    ParseEmotionClips(text, clips);
    // A line needs a complete name-value pair to become a clip.
    for (const EmotionClip& clip : clips)
        felbix_fuzz::Check(!clip.frames.empty());

    std::vector<MeshSetRow> itemMeshes;
    ParseItemMeshes(text, itemMeshes);
    for (const MeshSetRow& row : itemMeshes) {
        // Checked here but not for the emotion rows above, which may have no meshes when their set
        // is missing from the image.
        felbix_fuzz::Check(!row.meshes.empty());
        CheckMeshes(row.meshes);
    }
    return 0;
}
