/*
 * Picks the usable fight items out of a package list and pairs each with a pointer to its table
 * row, so the list must not outlive world.items.
 */
#include "visit/SpellList.h"

#include "world/WorldMgr.h"

bool IsFightItem(int itemId)
{
    return (itemId >= 3000 && itemId <= 3999) || (itemId >= 8000 && itemId <= 8999);
}

SpellList BuildSpellList(const std::vector<PackageItem>& items, const WorldMgr& world)
{
    SpellList list;
    for (const PackageItem& item : items) {
        if (!IsFightItem(item.itemId))
            continue;
        const auto row = world.items.find(item.itemId);
        if (row == world.items.end())
            continue;
        list.push_back({item, &row->second});
    }
    return list;
}
