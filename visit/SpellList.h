// The items the own pet can use in a fight: package entries of category 2 whose item ids are
// fight items (3000 to 3999, 8000 to 8999) and which the item table knows.
#pragma once

#include <vector>

#include "petrec/SpellEntry.h"

class WorldMgr;

bool IsFightItem(int itemId);
// The fight items among `items`, in order; an item the table does not know is left out.
SpellList BuildSpellList(const std::vector<PackageItem>& items, const WorldMgr& world);
