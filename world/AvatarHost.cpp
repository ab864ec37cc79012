#include "world/AvatarHost.h"

#include "petrec/PetRules.h"
#include "world/WorldMgr.h"

namespace {

AvatarHost* gSources = nullptr;

// The level rules of the pet records read the game tables of whichever sources are installed.
class SourcesLevelTable final : public PetLevelTable {
public:
    int LevelOfExp(int exp) const override
    {
        const WorldMgr* world = Tables();
        return world != nullptr ? world->LevelOfExp(exp) : 0;
    }
    void GetLevelExpSpan(int exp, int& stillNeeded, int& span) const override
    {
        if (const WorldMgr* world = Tables())
            world->GetLevelExpSpan(exp, stillNeeded, span);
    }

private:
    static const WorldMgr* Tables() { return gSources != nullptr ? gSources->World() : nullptr; }
};

const SourcesLevelTable gLevelTable;

}  // namespace

AvatarHost* AvatarHost::Current()
{
    return gSources;
}

void AvatarHost::Install(AvatarHost* sources)
{
    gSources = sources;
    PetLevelTable::Install(&gLevelTable);
}
