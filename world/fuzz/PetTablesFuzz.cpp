// The pet and model tables from the data archives: the first byte picks the table, the rest is
// the file's text. Whatever the text, the tables keep their shape (eight age groups, six species
// of eight slot rows, slots 0 to 7 or unfilled), the level table closes with the largest int, every
// action row has a name and seven names at most, and the lookups over the result stay inside it.
#include <climits>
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
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    WorldMgr world;
    GfxConfig config;
    switch (data[0] % 5) {
    case 0:
        if (config.ParseLevels(world, text))
            felbix_fuzz::Check(!world.levels.empty() && world.levels.back() == INT_MAX);
        else
            felbix_fuzz::Check(world.levels.empty());
        break;
    case 1:
        config.ParseActions(world, "Actions.txt", text);
        for (const ActionRow& row : world.actions)
            felbix_fuzz::Check(row.names.size() == 7 && row.posture >= -1 && row.posture <= 8);
        break;
    case 2:
        config.ParseModels(world, text);
        for (const ModelBasicInfo& row : world.models)
            felbix_fuzz::Check(row.petType >= 0 && row.petType < WorldMgr::kSpeciesCount && row.meshes.empty());
        break;
    case 3: config.ParseMeshIds(world, "MeshID0.txt", text, data[0] / 5 % 8); break;
    default:
        config.ParseRegPets(world, "RegPet.txt", text);
        for (const auto& pet : world.regPets)
            felbix_fuzz::Check(pet.first >= 0 && pet.first < WorldMgr::kSpeciesCount);
        break;
    }
    felbix_fuzz::Check(world.meshParts.size() == 8 && world.modelScales.size() == 8 && world.meshParts[7].empty());
    for (int age = 0; age < 7; ++age) {
        felbix_fuzz::Check(world.meshParts[age].size() == 6 && world.modelScales[age].size() == 6);
        for (const auto& type : world.meshParts[age]) {
            felbix_fuzz::Check(type.size() == 8);
            for (const MeshPartRow& row : type)
                felbix_fuzz::Check(row.slot >= -1 && row.slot < 8);
        }
    }
    const int level = world.LevelOfExp(static_cast<int>(size) * 37);
    felbix_fuzz::Check(level >= 0 && level <= static_cast<int>(world.levels.size()));
    int stillNeeded = 0;
    int span = 0;
    world.GetLevelExpSpan(static_cast<int>(size) * 37, stillNeeded, span);
    world.GetActionVariant("idle", static_cast<int>(size) % 1100 - 50);
    world.FindMeshId(data[0] % 9, static_cast<int>(size) % 8, "body.cmf");
    return 0;
}
