// A pet shown on the desktop: the own pet, a visiting buddy's pet, an NPC brought in by a talk
// script, or the spare avatar that exists before anybody logs in. The record it shows is owned by
// the IM session controller, reached through the AvatarHost the avatar is made with (copies share
// it); Refresh binds it again whenever the behaviour host reassigns the avatar. Avatars holds them
// by value. UI thread only.
#pragma once

#include <map>
#include <vector>

#include "net/RoleRecord.h"
#include "world/CPackage.h"
#include "petrec/PetRules.h"

class AvatarHost;
class WorldMgr;
struct PetInfo;

class Avatar {
public:
    // Item categories: 0 clothes (types 1 to 4), 1 food (5), 2 (8), 3 (13), 4 (7), 5 (6), 6 others
    // and unknown items.
    static constexpr int kItemCategories = 7;
    static constexpr int kOtherCategory = 6;

    // Without sources (null) the avatar has no record, no tables and no package.
    explicit Avatar(AvatarHost* sources);
    Avatar(const Avatar&) = default;
    Avatar& operator=(const Avatar&) = default;
    virtual ~Avatar();

    // The record for a pet id: 0 or the user's hash the own record; an NPC id (100 to 999) the
    // NPC's cached record with its default looks; any other id the visit partner's (null when
    // there is none).
    void BindPet(int petId);
    // Binds again for the pet id unless this is the spare avatar (actor 0).
    void Refresh();
    // Gives the avatar a default record: the spare one when it has none, the top level, random
    // colours for the spare one and the skin colours of an NPC type.
    void MakeDefaultPet();

    PetInfo* GetPetInfo() const { return petInfo_; }
    void SetPetInfo(PetInfo* record) { petInfo_ = record; }
    int GetActor() const { return actor_; }
    void SetActor(int actor) { actor_ = actor; }
    int GetPetId() const { return petId_; }
    void SetPetId(int petId) { petId_ = petId; }
    int GetRow() const { return row_; }
    void SetRow(int row) { row_ = row; }

    // The record's pet type byte; 0 without a record.
    int GetPetType() const;
    void SetPetType(int type);
    // Colour 0 to 7 of the record; false (out untouched) for another index or without a record.
    bool GetColor(int index, int& out) const;
    // Stores colour 0 to 7; other indexes are ignored.
    void SetColor(int index, int value);

    // The level of the record's experience.
    int CalcLevel() const;
    // 7 for an NPC, else the age group of the record's experience.
    int GetAgeGroup() const;
    // The last level seen for this pet (the dashboard raises "levelup" when CalcLevel passes it).
    int GetLevel() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    // Whether the pet may fight: level at least the server's minimum, the own pet's stamina ratio
    // at least 0.8 (a zero denominator fails), power at least 20.
    bool CanPK() const;

    int ItemCategoryOf(int itemId) const;
    // Sorts the user's package into the category lists (nothing without a role record).
    void RebuildItemMap();
    // Rebuilds, then the entries of the category (an empty list when none).
    std::vector<PackageItem>& GetItemsByCategory(int category);
    void RefreshItems() { RebuildItemMap(); }
    void OnItemListChanged() { RebuildItemMap(); }
    // Rebuilds, then the first entry of the item's category with that item id and a third number
    // above 0.
    bool FindOwnedItem(int itemId, PackageItem& out);
    // The first entry of any category whose key (first number) is `key`; does not rebuild.
    bool FindItem(PackageItem& out, int key) const;

    CPackage& GetPackage() { return package_; }

private:
    // The game tables of the sources; null without them.
    const WorldMgr* Tables() const;

    AvatarHost* sources_;
    PetInfo* petInfo_ = nullptr;
    int actor_ = 1;
    int petId_ = 0;
    int row_ = 0;
    int level_ = 1;
    std::map<int, std::vector<PackageItem>> items_;
    CPackage package_;
};

// The pets on the desktop, in the order they were added. Adding or removing one invalidates
// pointers to the others.
class Avatars {
public:
    Avatars() = default;
    virtual ~Avatars();

    // The first avatar with that pet id; null when none.
    Avatar* FindAvatar(int petId);
    // The first avatar with that actor number; null when none.
    Avatar* FindActor(int actor);
    Avatar& Add(const Avatar& avatar);
    // Removes every avatar with that pet id; false when there was none.
    bool Remove(int petId);
    void Clear() { list_.clear(); }

    std::vector<Avatar>& List() { return list_; }
    const std::vector<Avatar>& List() const { return list_; }

private:
    std::vector<Avatar> list_;
};
