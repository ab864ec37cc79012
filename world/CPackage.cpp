/*
 * Filters, counts and edits the package list of the selected role, which it looks up again through
 * the sources when needed instead of keeping a pointer. GetItems binds the object when a role
 * exists and unbinds it when none does; while unbound, the other calls find nothing and change
 * nothing. Filtered lists are copies held in members, so the next call that fills the same member
 * overwrites them, whereas updates, removals and consumption reach the role's own list.
 */
#include "world/CPackage.h"

#include <cstdint>

#include "world/AvatarHost.h"
#include "world/WorldMgr.h"

namespace {

// Item type 13 is never used up.
constexpr int kKeptType = 13;

const ItemInfo* FindInfo(AvatarHost* sources, int itemId)
{
    const WorldMgr* world = sources != nullptr ? sources->World() : nullptr;
    if (world == nullptr)
        return nullptr;
    const auto found = world->items.find(itemId);
    return found != world->items.end() ? &found->second : nullptr;
}

// An item the tables do not know counts as stackable.
bool Stackable(const ItemInfo* info)
{
    return info == nullptr || info->stackable;
}

}  // namespace

CPackage::~CPackage() = default;

std::vector<PackageItem>* CPackage::List()
{
    if (!bound_)
        return nullptr;
    RoleRecord* role = sources_ != nullptr ? sources_->OwnRole() : nullptr;
    return role != nullptr ? &role->package : nullptr;
}

void CPackage::AppendType(int type, int subKind, bool bySubKind)
{
    // GetItemsOfType fills typeList_, not result_, so the loop does not grow the list it walks.
    for (const PackageItem& entry : GetItemsOfType(type)) {
        if (bySubKind) {
            const ItemInfo* info = FindInfo(sources_, entry.itemId);
            if (info == nullptr || info->subKind != subKind)
                continue;
        }
        result_.push_back(entry);
    }
}

const std::vector<PackageItem>& CPackage::GetItems(int category, int subKind)
{
    result_.clear();
    // Set before List is called, since List returns null while unbound.
    bound_ = true;
    const std::vector<PackageItem>* list = List();
    if (list == nullptr) {
        // Nobody is logged in: whatever list was bound before belongs to a user who is gone.
        bound_ = false;
        return result_;
    }
    static const int kClothes[] = {1, 2, 3, 4, 12, 11, 10};
    switch (category) {
    case -1: result_ = *list; break;
    case 0:
        // Sub-kind 2 gives type 3 and 4 gives type 12; 5 joins types 11 and 10, and anything else,
        // such as -1, gives all clothes in the order of kClothes.
        if (subKind >= 0 && subKind <= 4) {
            static const int kBySubKind[] = {1, 2, 3, 4, 12};
            AppendType(kBySubKind[subKind], 0, false);
        } else if (subKind == 5) {
            AppendType(11, 0, false);
            AppendType(10, 0, false);
        } else {
            for (int type : kClothes)
                AppendType(type, 0, false);
        }
        break;
    // The filter applies only for sub-kinds 0 to 15; outside that range all of type 5 is returned.
    case 1: AppendType(5, subKind, subKind >= 0 && subKind <= 15); break;
    case 2: AppendType(8, 0, false); break;
    case 3: AppendType(13, 0, false); break;
    case 4: AppendType(7, 0, false); break;
    case 5: AppendType(6, 0, false); break;
    case 6: AppendType(9, 0, false); break;
    default:
        for (int type : kClothes)
            AppendType(type, 0, false);
        break;
    }
    return result_;
}

const std::vector<PackageItem>& CPackage::GetItemsOfType(int type)
{
    typeList_.clear();
    const std::vector<PackageItem>* list = List();
    if (list == nullptr)
        return typeList_;
    // Counting first sizes the reserve, so the copying pass does not reallocate.
    size_t count = 0;
    for (const PackageItem& entry : *list) {
        const ItemInfo* info = FindInfo(sources_, entry.itemId);
        if (info != nullptr && info->type == type)
            ++count;
    }
    typeList_.reserve(count);
    for (const PackageItem& entry : *list) {
        const ItemInfo* info = FindInfo(sources_, entry.itemId);
        if (info != nullptr && info->type == type)
            typeList_.push_back(entry);
    }
    return typeList_;
}

bool CPackage::FindEntry(int key, int& index)
{
    const std::vector<PackageItem>* list = List();
    if (list == nullptr)
        return false;
    // The first match wins; index is untouched when the key is absent.
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].entryId == key) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool CPackage::GetItem(int key, PackageItem& out)
{
    int index = 0;
    if (!FindEntry(key, index))
        return false;
    out = (*List())[static_cast<size_t>(index)];
    return true;
}

int CPackage::CountItem(int itemId)
{
    const std::vector<PackageItem>* list = List();
    if (list == nullptr)
        return 0;
    // Two entries with counts 5 and 2 make 7 when the item stacks, 2 when it does not.
    const bool stackable = Stackable(FindInfo(sources_, itemId));
    // A server's counts are not trusted to stay small: sum wide, answer within the int range.
    int64_t total = 0;
    for (const PackageItem& entry : *list) {
        if (entry.itemId == itemId)
            total += stackable ? entry.count : 1;
    }
    if (total > INT32_MAX)
        return INT32_MAX;
    if (total < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(total);
}

void CPackage::UpdateEntry(const PackageItem& entry)
{
    int index = 0;
    if (FindEntry(entry.entryId, index))
        (*List())[static_cast<size_t>(index)] = entry;
}

void CPackage::RemoveEntry(int key)
{
    int index = 0;
    if (FindEntry(key, index)) {
        // Not null here: FindEntry has just found the key in the same list.
        std::vector<PackageItem>* list = List();
        list->erase(list->begin() + index);
    }
}

void CPackage::ConsumeItem(int key)
{
    PackageItem entry;
    if (!GetItem(key, entry))
        return;
    const ItemInfo* info = FindInfo(sources_, entry.itemId);
    if (info != nullptr && info->type == kKeptType)
        return;
    // A count of 2 becomes 1 through a changed copy written back by key; a count of 1, or an item
    // that does not stack, loses the whole entry.
    if (Stackable(info) && entry.count >= 2) {
        --entry.count;
        UpdateEntry(entry);
    } else {
        RemoveEntry(key);
    }
}
