// The level rules of the pet records over a world's game tables. Whoever owns the tables installs
// it (PetLevelTable::Install) while they live. UI thread only.
#pragma once

#include "petrec/PetRules.h"
#include "world/WorldMgr.h"

class WorldLevelTable final : public PetLevelTable {
public:
    explicit WorldLevelTable(const WorldMgr& world) : world_(world) {}

    int LevelOfExp(int exp) const override { return world_.LevelOfExp(exp); }
    void GetLevelExpSpan(int exp, int& stillNeeded, int& span) const override
    {
        world_.GetLevelExpSpan(exp, stillNeeded, span);
    }

private:
    const WorldMgr& world_;
};
