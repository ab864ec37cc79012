/*
 * Reads the pet information window's items, skills and levels from the world's tables. A failed
 * lookup returns false before any output is written.
 */
#include "app/PetInfoHostProgram.h"

#include "app/Neighbours.h"
#include "world/WorldFace.h"
#include "world/WorldMgr.h"

bool PetInfoHostProgram::FindItem(int itemId, PetItemTexts& out)
{
    ItemInfo item;
    if (!Neighbours::World().GetItemInfo(itemId, &item))
        return false;
    out.name = item.name;
    // Index 1 here is text 22, as the group starts at 21; likewise index 5 below is value 16.
    out.effect = item.texts21to25[1];
    out.icon = item.icon;
    out.requiredLevel = item.values11to16[5];
    return true;
}

bool PetInfoHostProgram::FindSkill(int skillId, int experience, std::string& name, std::string& icon)
{
    const SpellInfo* spell = Neighbours::World().FindSpell(skillId);
    if (!spell)
        return false;
    name = spell->name;
    icon = WorldMgr::GetSpellTextByValue(*spell, experience);
    return true;
}

const PetLevelTable& PetInfoHostProgram::Levels()
{
    return Neighbours::World().Levels();
}
