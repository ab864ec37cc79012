// What the package and the item preview ask of the world, answered by the running program: the own
// avatar with its package, the IM session's own record and visit state, and
// the command queue.
#pragma once

#include "game/kit/PackageHost.h"

class PackageHostProgram : public PackageHost {
public:
    bool HasOwnPet() override;
    bool OwnPetRecord(PetInfo& out) override;
    int OwnPetLevel() override;
    std::vector<PackageItem> PackageEntries(int category, int subType) override;
    bool PackageEntry(int key, PackageItem& out) override;
    void ConsumeEntry(int key) override;
    bool FindOwnedItem(int itemId, PackageItem& out) override;
    bool BuddyVisiting() override;
    void PostDialogCommand(const char* name) override;
};
