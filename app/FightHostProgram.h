// The fight windows' answers in the program: the two-pet session the world holds, the own pet on
// the desktop, the selected role's skills and the world's skill table.
#pragma once

#include "game/fight/FightHost.h"

class FightHostProgram : public FightHost {
public:
    void Respond(bool accept) override;
    void ChooseSpell(int value) override;
    SpellList SpellEntries() override;
    int OwnPetLevel() override;
    std::vector<SkillRecord> OwnSkills() override;
    bool FindSkill(int skillId, int value, FightSkillTexts& out) override;
    uint32_t Now() override;
};
