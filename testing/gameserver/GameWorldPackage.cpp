// The world's package: using an item (one piece off, its effect on the pet) and putting clothes on
// and taking them off (the entry's worn mark and the pet's slot), for the selected pet of the
// account. The accounts "bag1" to "bag4" (password "bag123", pets 721 to 724) own one package each to try it with.
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"

#include <algorithm>
#include <cstdlib>

namespace gameserver {

namespace {

// What the world knows of the items it answers for: the slot of clothes, the effect of goods.
// The clothes its shops sell sit in the slot of their row of the sample item table (its
// sub-type column).
struct Wearable {
    int32_t itemId, slot;
};
constexpr Wearable kWearables[] = {{9511, 1},  {9518, 2}, {9512, 3}, {9513, 10}, {9514, 11}, {9515, 12}, {9516, 13},
                                   {9517, 15}, {9519, 1}, {3001, 1}, {3002, 10}, {3003, 1},  {31, 1},    {40, 10},
                                   {41, 11},   {42, 12},  {43, 3},   {44, 13},   {45, 1},    {46, 9},    {50, 1}};
struct Effect {
    int32_t itemId, attribute, amount;
};
constexpr Effect kEffects[] = {{9501, 0, 10}, {9502, 0, 15}, {9503, 1, 20}, {9504, 6, 2}, {9531, 11, 1}};
// Where the sixteen worn items sit among a role's wire fields.
constexpr size_t kSlotFields = 10 + 16;
constexpr int32_t kAttributeCeiling = 100;

int32_t SlotOf(int32_t itemId)
{
    for (const Wearable& w : kWearables) {
        if (w.itemId == itemId)
            return w.slot;
    }
    return 0;
}

std::string JoinFields(const std::vector<std::string>& parts, size_t from, size_t count)
{
    std::string out;
    for (size_t i = from; i < from + count && i < parts.size(); ++i)
        out += (i == from ? "" : ";") + parts[i];
    return out;
}

// The package entry (wire form) of that key; its six fields in `p`.
std::vector<std::string>::iterator FindEntry(std::vector<std::string>& package, int32_t key,
                                             std::vector<std::string>& p)
{
    for (auto it = package.begin(); it != package.end(); ++it) {
        p = SplitReplyKeepEmpty(*it, ';');
        if (p.size() == 6 && std::atoi(p[0].c_str()) == key)
            return it;
    }
    return package.end();
}

}  // namespace

void GameWorld::AddPackageAccounts()
{
    // Goods, clothes (the scarf worn), and one item of every other kind; keys from 6101.
    const std::vector<std::string> package = {
        "6101;9501;0;0;5;",           "6102;9502;0;0;2;",           "6103;9503;0;0;1;",
        "6104;9505;0;0;1;",           "6105;111008;0;0;1;",         "6111;9511;0;0;1;" + std::string(u8"永久"),
        "6112;9512;0;0;1;2027-06-30", "6113;9513;1;0;1;2027-06-30", "6114;9514;0;0;1;2027-06-30",
        "6115;9515;0;0;1;2027-06-30", "6116;9516;0;0;1;2027-06-30", "6117;9517;0;0;1;2027-06-30",
        "6118;9518;0;0;1;2027-06-30", "6119;9519;0;0;1;2027-06-30", "6121;9521;0;0;3;",
        "6131;9531;0;0;1;",           "6141;9541;0;0;1;",           "6151;9551;0;0;4;",
        "6161;9561;0;0;2;",
    };
    for (int i = 1; i <= 4; ++i) {
        Account& a = AddAccount("bag" + std::to_string(i), "bag123",
                                {u8"小包", "1", "2000-2-2", "1", "", "1-101", "", "", "", ""});
        Role role{RoleFields(720 + i, 0, u8"布布", 2500), package, {}};
        role.fields[kSlotFields + 10 - 1] = "9513";
        a.roles.push_back(std::move(role));
    }
}

std::string GameWorld::PackageRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!role)
        return "26";
    if (f.size() < 2)
        return "8";
    std::vector<std::string> p;
    if (type == kReqUseItem) {  // token;key
        const int32_t key = std::atoi(f[1].c_str());
        auto entry = FindEntry(role->package, key, p);
        if (entry == role->package.end() || std::atoi(p[2].c_str()) == 1 || std::atoi(p[4].c_str()) < 1)
            return "8";
        const int32_t itemId = std::atoi(p[1].c_str());
        for (const Effect& e : kEffects) {
            if (e.itemId != itemId)
                continue;
            std::string& value = role->fields[10 + e.attribute];
            value = std::to_string(std::min(kAttributeCeiling, std::atoi(value.c_str()) + e.amount));
        }
        const int32_t left = std::atoi(p[4].c_str()) - 1;
        if (left > 0) {
            p[4] = std::to_string(left);
            *entry = JoinFields(p, 0, 6);
        } else {
            role->package.erase(entry);
        }
        // result; balances; a number; the pet; no skills, ids or items; no message.
        return "0;" + std::to_string(a.gold) + ";" + std::to_string(a.badges) + ";" + std::to_string(a.copper) + ";0;" +
               JoinFields(role->fields, 0, role->fields.size()) + ";0;0;0;0";
    }
    // token;count;key,key,…, — one key is all the client sends.
    if (f.size() < 3 || std::atoi(f[1].c_str()) < 1)
        return "8";
    const int32_t signedKey = std::atoi(f[2].c_str());
    const int32_t key = signedKey < 0 ? -signedKey : signedKey;
    auto entry = FindEntry(role->package, key, p);
    if (entry == role->package.end())
        return "8";
    const int32_t itemId = std::atoi(p[1].c_str());
    const int32_t slot = SlotOf(itemId);
    if (slot == 0)
        return "8";
    const bool worn = std::atoi(p[2].c_str()) == 1;
    std::string marks;
    if (signedKey > 0) {
        if (worn)
            return "8";
        // Whatever the slot held comes off first.
        std::string off = "0";
        const int32_t held = std::atoi(role->fields[kSlotFields + slot - 1].c_str());
        for (std::string& other : role->package) {
            std::vector<std::string> o = SplitReplyKeepEmpty(other, ';');
            if (o.size() == 6 && std::atoi(o[2].c_str()) == 1 && std::atoi(o[1].c_str()) == held && held != 0) {
                o[2] = "0";
                other = JoinFields(o, 0, 6);
                off = "1;" + o[0] + ";0;" + std::to_string(slot);
                break;
            }
        }
        FindEntry(role->package, key, p);
        p[2] = "1";
        for (std::string& e : role->package) {
            if (std::atoi(e.c_str()) == key)
                e = JoinFields(p, 0, 6);
        }
        role->fields[kSlotFields + slot - 1] = std::to_string(itemId);
        marks = "1;" + std::to_string(key) + ";" + std::to_string(itemId) + ";" + std::to_string(slot) + ";" + off;
    } else {
        if (!worn)
            return "8";
        p[2] = "0";
        *entry = JoinFields(p, 0, 6);
        role->fields[kSlotFields + slot - 1] = "0";
        marks = "0;1;" + std::to_string(key) + ";0;" + std::to_string(slot);
    }
    // result; the pet's first sixteen values; the put-on and take-off marks.
    return "0;" + JoinFields(role->fields, 10, 16) + ";" + marks;
}

}  // namespace gameserver
