/*
 * Binds each desktop pet to a record it does not own and answers questions about its looks, level,
 * fitness to fight and items. BindPet picks the record from the pet id and Refresh repeats that
 * choice; the getters and setters then work on the bound record, so a write shows in every avatar
 * bound to it. Levels and age groups are worked out from experience through the game tables. The
 * item lists are copies of the role's package entries grouped by category, and FindItem sees them
 * only as the last rebuild left them.
 */
#include "world/Avatar.h"

#include <climits>
#include <cstdlib>

#include "petrec/PetInfo.h"
#include "world/AvatarHost.h"
#include "world/WorldMgr.h"

namespace {

// Where the role record keeps the stamina (attribute 3) and the fourth value of its numeric block,
// the denominator of the fight ratio; the own PetInfo copies them into attribute 3 and the fourth
// extra value.
constexpr size_t kStaminaValue = 3;
constexpr size_t kStaminaLimitValue = 15;
constexpr float kMinStaminaRatio = 0.8f;
constexpr int kMinFightPower = 20;

// The level rules over the game tables; without tables every pet is level 0.
const PetLevelTable& LevelsOf(const WorldMgr* world)
{
    // A static object, because the function returns a reference that must outlive the call.
    static const NoPetLevels kNone;
    return world != nullptr ? static_cast<const PetLevelTable&>(*world) : kNone;
}

}  // namespace

Avatar::Avatar(AvatarHost* sources) : sources_(sources), package_(sources) {}

Avatar::~Avatar() = default;

const WorldMgr* Avatar::Tables() const
{
    return sources_ != nullptr ? sources_->World() : nullptr;
}

void Avatar::BindPet(int petId)
{
    if (sources_ == nullptr) {
        petInfo_ = nullptr;
        return;
    }
    if (petId == 0 || petId == sources_->UserHash()) {
        petInfo_ = sources_->OwnRecord();
    } else if (!IsNpcId(petId)) {
        petInfo_ = sources_->PartnerRecord();
    } else {
        // petId_ should already hold this NPC's id: the colour step in MakeDefaultPet asks
        // GetAgeGroup, which reads petId_ and not the argument. A null record is replaced by the
        // spare one there.
        petInfo_ = sources_->NpcRecord(petId);
        MakeDefaultPet();
    }
}

void Avatar::Refresh()
{
    if (actor_ != 0)
        BindPet(petId_);
}

void Avatar::MakeDefaultPet()
{
    bool fresh = false;
    if (petInfo_ == nullptr) {
        petInfo_ = sources_ != nullptr ? sources_->SpareRecord() : nullptr;
        if (petInfo_ == nullptr)
            return;
        fresh = true;
    }
    const WorldMgr* world = Tables();
    // The top level: the last real threshold (the one before the largest int) plus 100.
    if (world != nullptr && world->levels.size() >= 2) {
        const int32_t top = world->levels[world->levels.size() - 2];
        // Thresholds ending in 5000 and INT32_MAX give 5100; the test comes before the sum because
        // signed overflow is undefined.
        petInfo_->experience = top > INT32_MAX - 100 ? INT32_MAX : top + 100;
    }
    if (fresh) {
        for (int32_t& colour : petInfo_->colours) {
            // Each part is 0 to 254, packed as 0xRRGGBB: 1, 2 and 3 give 0x010203.
            const int red = std::rand() % 255;
            const int green = std::rand() % 255;
            const int blue = std::rand() % 255;
            colour = (red << 16) | (green << 8) | blue;
        }
        return;
    }
    // Types below the first NPC id stop here, which also keeps the subtraction below from going
    // negative before its cast to size_t.
    if (petInfo_->petType < WorldMgr::kFirstNpcId || world == nullptr)
        return;
    // An NPC type takes the colours its skin file gave the parts; slots without a row keep theirs.
    const size_t group = static_cast<size_t>(GetAgeGroup());
    const size_t type = static_cast<size_t>(petInfo_->petType - WorldMgr::kFirstNpcId);
    if (group >= world->meshParts.size() || type >= world->meshParts[group].size())
        return;
    const std::vector<MeshPartRow>& parts = world->meshParts[group][type];
    for (int slot = 0; slot < WorldMgr::kColourSlots; ++slot) {
        for (const MeshPartRow& row : parts) {
            if (row.slot == slot) {
                petInfo_->colours[slot] = static_cast<int32_t>(row.colour);
                break;
            }
        }
    }
}

int Avatar::GetPetType() const
{
    return petInfo_ != nullptr ? petInfo_->petType : 0;
}

// The type is cut to one byte, so 300 would be stored as 44.
void Avatar::SetPetType(int type)
{
    if (petInfo_ != nullptr)
        petInfo_->petType = static_cast<uint8_t>(type);
}

bool Avatar::GetColor(int index, int& out) const
{
    if (index < 0 || index >= WorldMgr::kColourSlots || petInfo_ == nullptr)
        return false;
    out = petInfo_->colours[index];
    return true;
}

void Avatar::SetColor(int index, int value)
{
    if (index >= 0 && index < WorldMgr::kColourSlots && petInfo_ != nullptr)
        petInfo_->colours[index] = value;
}

int Avatar::CalcLevel() const
{
    return LevelsOf(Tables()).LevelOfExp(petInfo_ != nullptr ? petInfo_->experience : 0);
}

int Avatar::GetAgeGroup() const
{
    if (IsNpcId(petId_))
        return WorldMgr::kNpcAgeGroup;
    return LevelsOf(Tables()).AgeGroupOf(petInfo_ != nullptr ? petInfo_->experience : 0, petId_);
}

bool Avatar::CanPK() const
{
    if (petInfo_ == nullptr || sources_ == nullptr)
        return false;
    const int level = LevelsOf(Tables()).LevelOfExp(petInfo_->experience);
    const PetInfo* own = sources_->OwnRecord();
    // Ownership is told by the user id in the jid, not by the record's address; another user's pet
    // skips the stamina test.
    if (own != nullptr && UserIdOfJid(petInfo_->jid) == UserIdOfJid(own->jid)) {
        // The own pet must have stamina left; a role without a stamina limit cannot fight.
        const RoleRecord* role = sources_->OwnRole();
        if (role == nullptr || role->values[kStaminaLimitValue] == 0)
            return false;
        // A stamina of 79 out of 100 gives 0.79 and fails; 90 gives 0.9 and goes on. A zero limit
        // was turned away above, so it never becomes the divisor.
        const float ratio =
            static_cast<float>(role->values[kStaminaValue]) / static_cast<float>(role->values[kStaminaLimitValue]);
        if (ratio < kMinStaminaRatio)
            return false;
    }
    if (level < sources_->MinPkLevel())
        return false;
    return CalcPetPower(*petInfo_) >= kMinFightPower;
}

int Avatar::ItemCategoryOf(int itemId) const
{
    const WorldMgr* world = Tables();
    if (world == nullptr)
        return kOtherCategory;
    const auto found = world->items.find(itemId);
    if (found == world->items.end())
        return kOtherCategory;
    switch (found->second.type) {
    case 1:
    case 2:
    case 3:
    case 4: return 0;
    case 5: return 1;
    case 8: return 2;
    case 13: return 3;
    case 7: return 4;
    case 6: return 5;
    default: return kOtherCategory;
    }
}

// The role is tested before the clear, so without one the earlier lists stay.
void Avatar::RebuildItemMap()
{
    const RoleRecord* role = sources_ != nullptr ? sources_->OwnRole() : nullptr;
    if (role == nullptr)
        return;
    items_.clear();
    for (const PackageItem& entry : role->package)
        items_[ItemCategoryOf(entry.itemId)].push_back(entry);
}

std::vector<PackageItem>& Avatar::GetItemsByCategory(int category)
{
    RebuildItemMap();
    // Indexing adds an empty list for a category that has none yet. The reference points into
    // items_, so the next rebuild, even one inside FindOwnedItem, ends its use.
    return items_[category];
}

bool Avatar::FindOwnedItem(int itemId, PackageItem& out)
{
    RebuildItemMap();
    const auto found = items_.find(ItemCategoryOf(itemId));
    if (found == items_.end())
        return false;
    for (const PackageItem& entry : found->second) {
        // Entries of the same item with equipped at 0 or below are passed over, and out stays
        // untouched if none fits.
        if (entry.itemId == itemId && entry.equipped > 0) {
            out = entry;
            return true;
        }
    }
    return false;
}

bool Avatar::FindItem(PackageItem& out, int key) const
{
    for (const auto& category : items_) {
        for (const PackageItem& entry : category.second) {
            if (entry.entryId == key) {
                out = entry;
                return true;
            }
        }
    }
    return false;
}

Avatars::~Avatars() = default;

Avatar* Avatars::FindAvatar(int petId)
{
    for (Avatar& avatar : list_) {
        if (avatar.GetPetId() == petId)
            return &avatar;
    }
    return nullptr;
}

Avatar* Avatars::FindActor(int actor)
{
    for (Avatar& avatar : list_) {
        if (avatar.GetActor() == actor)
            return &avatar;
    }
    return nullptr;
}

// The list keeps a copy, so later changes must go through the returned reference, not the
// argument.
Avatar& Avatars::Add(const Avatar& avatar)
{
    list_.push_back(avatar);
    return list_.back();
}

bool Avatars::Remove(int petId)
{
    const size_t before = list_.size();
    // erase returns the next element, so the iterator is advanced by hand only past kept ones;
    // removing 5 from 5, 5, 7 leaves 7 and shrinks the size from 3 to 1, hence true.
    for (auto it = list_.begin(); it != list_.end();) {
        if (it->GetPetId() == petId)
            it = list_.erase(it);
        else
            ++it;
    }
    return list_.size() != before;
}
