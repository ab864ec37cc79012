// A level table for the IM tests: a level for every hundred points of experience.
#pragma once

#include "petrec/PetLevelTable.h"

class HundredsLevels final : public PetLevelTable {
public:
    int LevelOfExp(int exp) const override { return exp / 100; }
    void GetLevelExpSpan(int, int& stillNeeded, int& span) const override { stillNeeded = span = 100; }
};
