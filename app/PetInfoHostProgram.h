// The pet information window's game tables in the program: the world's item, skill and level
// tables.
#pragma once

#include "game/pet/PetInfoHost.h"

class PetInfoHostProgram : public PetInfoHost {
public:
    bool FindItem(int itemId, PetItemTexts& out) override;
    bool FindSkill(int skillId, int experience, std::string& name, std::string& icon) override;
    const PetLevelTable& Levels() override;
};
