// Sources for the desktop pets held in the test: a small level table (level L starts at 100 x L,
// levels 0 to 70), the records, a role with its package, and the minimum fight level. The pets
// under test are made with it; the level rules read its table while it lives.
#pragma once

#include <climits>
#include <memory>

#include "petrec/PetInfo.h"
#include "net/RoleRecord.h"
#include "world/AvatarHost.h"
#include "world/WorldMgr.h"

class FakeAvatarHost : public AvatarHost {
public:
    static constexpr int kTopLevel = 70;

    FakeAvatarHost()
    {
        for (int level = 1; level <= kTopLevel; ++level)
            world.levels.push_back(level * 100);
        world.levels.push_back(INT_MAX);
        own.jid = "me@im.example";
    }
    FakeAvatarHost(const FakeAvatarHost&) = delete;
    FakeAvatarHost& operator=(const FakeAvatarHost&) = delete;

    // An item row of the table.
    void AddItem(int id, int type, bool stackable, int subKind = 0)
    {
        ItemInfo& item = world.items[id];
        item.id = id;
        item.type = type;
        item.stackable = stackable;
        item.subKind = subKind;
    }

    const WorldMgr* World() override { return &world; }
    int UserHash() override { return userHash; }
    PetInfo* OwnRecord() override { return &own; }
    PetInfo* PartnerRecord() override { return hasPartner ? &partner : nullptr; }
    PetInfo* NpcRecord(int id) override
    {
        if (id < 100 || id > 999)
            return nullptr;
        npc.Clear();
        npc.petType = static_cast<uint8_t>(id & 0xff);
        return &npc;
    }
    PetInfo* SpareRecord() override
    {
        spare.Clear();
        return &spare;
    }
    RoleRecord* OwnRole() override { return role.get(); }
    int32_t MinPkLevel() override { return minPkLevel; }

    WorldMgr world;
    int userHash = 0;
    PetInfo own;
    PetInfo partner;
    bool hasPartner = true;
    PetInfo npc;
    PetInfo spare;
    std::unique_ptr<RoleRecord> role{new RoleRecord};
    int32_t minPkLevel = 12;
};
