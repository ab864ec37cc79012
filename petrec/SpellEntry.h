// An item the own pet can use in a fight: a package entry with its row of the item table. The
// fight's spell list (visit/SpellList.h) is made of them.
#pragma once

#include <vector>

#include "net/RoleRecord.h"

struct ItemInfo;

struct SpellEntry {
    PackageItem item;
    const ItemInfo* info = nullptr;  // row of the item table
};

using SpellList = std::vector<SpellEntry>;
