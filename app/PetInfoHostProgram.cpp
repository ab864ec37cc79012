#include "app/PetInfoHostProgram.h"

#include "app/Neighbours.h"
#include "world/WorldMgr.h"
#include "world/program/WorldProgram.h"

namespace {

// The program's world tables; null while a test's world stands in.
WorldMgr* ProgramWorld()
{
    auto* world = dynamic_cast<WorldProgram*>(&Neighbours::World());
    return world ? &world->GetWorldMgr() : nullptr;
}

}  // namespace

bool PetInfoHostProgram::FindItem(int itemId, PetItemTexts& out)
{
    WorldMgr* world = ProgramWorld();
    ItemInfo item;
    if (!world || !world->GetItemInfo(itemId, item))
        return false;
    out.name = item.name;
    out.effect = item.texts21to25[1];
    out.icon = item.icon;
    out.requiredLevel = item.values11to16[5];
    return true;
}

bool PetInfoHostProgram::FindSkill(int skillId, int experience, std::string& name, std::string& icon)
{
    WorldMgr* world = ProgramWorld();
    const SpellInfo* spell = world ? world->FindSpell(skillId) : nullptr;
    if (!spell)
        return false;
    name = spell->name;
    icon = WorldMgr::GetSpellTextByValue(*spell, experience);
    return true;
}
