// What the fight windows ask of the program beyond the shell: the two-pet session's answers and
// its list of fight items, the own pet's level and fight skills, the skill table, and the clock of
// the countdowns. The program hands its answer to the fight windows as it opens them; tests hand
// their own. Without one the windows open but answer nothing and list nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/RoleRecord.h"
#include "petrec/SpellEntry.h"

// A fight skill's row of the skill table: the picture is the one for the skill's value.
struct FightSkillTexts {
    std::string name;
    std::string description;
    std::string picture;  // an entry of "ui.zip"
};

class FightHost {
public:
    virtual ~FightHost() = default;
    // The challenge prompt's answer.
    virtual void Respond(bool accept) = 0;
    // The round's choice: a skill id, the key of a fight item, 999001 (time out) or 999002 (give up).
    virtual void ChooseSpell(int value) = 0;
    // The fight items the session offers this fight.
    virtual SpellList SpellEntries() = 0;
    virtual int OwnPetLevel() = 0;
    // The skills of the selected role, in the role's order.
    virtual std::vector<SkillRecord> OwnSkills() = 0;
    // False when the skill table does not know the id.
    virtual bool FindSkill(int skillId, int value, FightSkillTexts& out) = 0;
    // Milliseconds of the countdowns' clock.
    virtual uint32_t Now() = 0;
};
