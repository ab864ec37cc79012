// What the package and the item preview ask of the world beyond the shell: the own pet, its
// package, the buddy visit and the dialog commands the pet centre handles. The program hands its
// source to the windows as it makes them; tests hand their own. Without one there is no own pet and no package.
#pragma once

#include <string>
#include <vector>

#include "net/RoleRecord.h"
#include "petrec/ItemRecords.h"

struct PetInfo;

// A package entry joined with its row of the item table; the gift box and the sell window list
// the same rows.
struct PackageItemInfo {
    PackageItem entry;
    ItemInfo item;
};

class PackageHost {
public:
    virtual ~PackageHost() = default;

    virtual bool HasOwnPet() = 0;
    // The own pet's record as the IM session publishes it, refreshed first; false without one.
    virtual bool OwnPetRecord(PetInfo& out) = 0;
    // The level of the own pet's experience; 0 without one.
    virtual int OwnPetLevel() = 0;
    // The own pet's entries of a category and sub-type (-1: no filter), in package order.
    virtual std::vector<PackageItem> PackageEntries(int category, int subType) = 0;
    virtual bool PackageEntry(int key, PackageItem& out) = 0;
    // One piece of the entry used, after the server confirmed it.
    virtual void ConsumeEntry(int key) = 0;
    // The entry of that item id with pieces left among the items of its category.
    virtual bool FindOwnedItem(int itemId, PackageItem& out) = 0;
    // Whether a buddy's pet visits now.
    virtual bool BuddyVisiting() = 0;
    // Queues a dialog command (type 8) for the next tick.
    virtual void PostDialogCommand(const char* name) = 0;
};
