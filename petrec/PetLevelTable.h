// The level thresholds of the pet records and the level rules over them: the world's game tables
// are the program's table, and whoever makes a user of the rules hands it one. NoPetLevels stands
// in where there are no tables.
#pragma once

// UI thread only.
class PetLevelTable {
public:
    // The number of level thresholds at or below the experience.
    virtual int LevelOfExp(int exp) const = 0;
    // Experience still needed for the next level and the width of the current one; the top level
    // gives (0, last real threshold), level 0 counts from 0.
    virtual void GetLevelExpSpan(int exp, int& stillNeeded, int& span) const = 0;
    // 7 for an NPC id (100 to 999), else 0 to 6 by tens of levels.
    int AgeGroupOf(int exp, int idOrType) const;

protected:
    ~PetLevelTable() = default;
};

// No thresholds: every pet is level 0 with an empty span.
class NoPetLevels final : public PetLevelTable {
public:
    int LevelOfExp(int) const override { return 0; }
    void GetLevelExpSpan(int, int& stillNeeded, int& span) const override
    {
        stillNeeded = 0;
        span = 0;
    }
};
