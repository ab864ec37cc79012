// One item the pet can use in a fight: the package entry and its row of the item table.
#pragma once

#include "net/RoleRecord.h"

struct ItemInfo;

struct SpellEntry {
    PackageItem item;
    const ItemInfo* info = nullptr;
};
