// An NPC's action column and skin files over a small action table: nothing is written outside
// the NPC's own columns, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/FuzzSupport.h"
#include "world/GfxConfig.h"
#include "world/WorldMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (felbix_fuzz::QuietStdout(), true);
    (void)quiet;
    if (size < 1)
        return 0;
    // The first byte picks the NPC, so the columns differ in width.
    const int npcId = WorldMgr::kFirstNpcId + data[0] % 8;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    WorldMgr world;
    world.actions = {{0, {"stand", "a", "b", "c", "d", "e", "f"}}, {1, {"sit", "a", "b", "c", "d", "e", "f"}}};
    const size_t needed = static_cast<size_t>(npcId - WorldMgr::kFirstNpcId + 1);
    world.meshParts[WorldMgr::kNpcAgeGroup].resize(needed, std::vector<MeshPartRow>(WorldMgr::kColourSlots));
    world.modelScales[WorldMgr::kNpcAgeGroup].resize(needed, 0.0f);

    GfxConfig config;
    config.ParseNpcActions(world, "fuzz", text, npcId);
    config.ParseNpcSkin(world, text, npcId);
    for (const ActionRow& row : world.actions)
        felbix_fuzz::Check(row.names.size() == 7 || row.names.size() == static_cast<size_t>(npcId - 93 + 1));
    felbix_fuzz::Check(world.meshParts[WorldMgr::kNpcAgeGroup].size() == needed);
    for (const MeshPartRow& row : world.meshParts[WorldMgr::kNpcAgeGroup].back())
        felbix_fuzz::Check(row.slot >= -1 && row.slot < WorldMgr::kColourSlots);
    return 0;
}
