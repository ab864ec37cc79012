// The item and skill lookups of WorldMgr.
#include "world/WorldMgr.h"

#include <algorithm>

// A miss returns before the assignment, so the caller's defaults in out survive.
bool WorldMgr::GetItemInfo(int itemId, ItemInfo& out) const
{
    auto found = items.find(itemId);
    if (found == items.end())
        return false;
    out = found->second;
    return true;
}

// The pointer leads into the map's own node, so changes made through it alter the table; adding
// other items leaves it valid.
ItemInfo* WorldMgr::FindItemInfo(int itemId)
{
    auto found = items.find(itemId);
    return found == items.end() ? nullptr : &found->second;
}

SpellInfo* WorldMgr::FindSpell(int skillId)
{
    // The binary search relies on ascending skill ids. With ids 10, 20 and 30, a search for 15
    // stops at 20, and the equality test turns that near miss into null.
    auto found = std::lower_bound(spells.begin(), spells.end(), skillId,
                                  [](const SpellInfo& spell, int id) { return spell.skill_id < id; });
    return found != spells.end() && found->skill_id == skillId ? &*found : nullptr;
}

const std::string& WorldMgr::GetSpellTextByValue(const SpellInfo& spell, int value)
{
    value = std::clamp(value, 0, 100);
    if (value <= 50)
        return spell.skill_icon1;
    if (value <= 99)
        return spell.skill_icon2;
    return spell.skill_icon3;
}
