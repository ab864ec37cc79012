// The world's gifts and sales: a gift moves pieces of the giver's selected pet's package into the
// package of the receiving account's pet (its selected one, else its first), found by account
// name; a sale takes pieces out of the package and pays each in copper by the item's sale value.
// Everything is checked before anything changes, so a refused request leaves both packages as they
// were. The accounts "giver1" to "giver4" (password "giver123", pets 761 to 764) and "taker1" to
// "taker4" ("taker123", pets 765 to 768) are made for it.
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace gameserver {

namespace {

// The sale value per piece of the items of the sample item table (its column 12, counted from 0);
// items not listed sell for nothing.
struct SaleValue {
    int32_t itemId, copper;
};
constexpr SaleValue kSaleValues[] = {
    {2001, 20}, {10, 2},  {11, 1},  {12, 3},  {13, 4}, {14, 2},   {15, 6},    {20, 3},   {21, 8},    {22, 2},
    {25, 5},    {26, 8},  {28, 12}, {31, 10}, {40, 9}, {41, 12},  {42, 15},   {43, 8},   {44, 11},   {45, 6},
    {46, 20},   {50, 50}, {51, 20}, {52, 30}, {55, 3}, {60, 10},  {61, 8},    {62, 1},   {63, 1},    {64, 15},
    {70, 4},    {71, 3},  {72, 1},  {73, 15}, {77, 6}, {8010, 9}, {8011, 12}, {8012, 4}, {8013, 15}, {9503, 20},
};
// Items that never change hands (column 8 of the item table is 0): neither given nor sold.
constexpr int32_t kBound[] = {6001, 53};
constexpr size_t kMaxGiftLines = 20;
constexpr size_t kMaxSalePieces = 200;
constexpr int32_t kMaxGiftPieces = 9999;

int32_t SaleValueOf(int32_t itemId)
{
    for (const SaleValue& s : kSaleValues) {
        if (s.itemId == itemId)
            return s.copper;
    }
    return 0;
}

bool IsBound(int32_t itemId)
{
    return std::find(std::begin(kBound), std::end(kBound), itemId) != std::end(kBound);
}

std::string JoinEntry(const std::vector<std::string>& p)
{
    return p[0] + ";" + p[1] + ";" + p[2] + ";" + p[3] + ";" + p[4] + ";" + p[5];
}

// The package entry of that key in its six fields; false when there is none.
bool EntryOf(const std::vector<std::string>& package, int32_t key, std::vector<std::string>& p)
{
    for (const std::string& entry : package) {
        p = SplitReplyKeepEmpty(entry, ';');
        if (p.size() == 6 && std::atoi(p[0].c_str()) == key)
            return true;
    }
    return false;
}

// Takes `pieces` off the entry of that key; the entry goes at 0.
void TakePieces(std::vector<std::string>& package, int32_t key, int32_t pieces)
{
    for (auto it = package.begin(); it != package.end(); ++it) {
        std::vector<std::string> p = SplitReplyKeepEmpty(*it, ';');
        if (p.size() != 6 || std::atoi(p[0].c_str()) != key)
            continue;
        const int32_t left = std::atoi(p[4].c_str()) - pieces;
        if (left > 0) {
            p[4] = std::to_string(left);
            *it = JoinEntry(p);
        } else {
            package.erase(it);
        }
        return;
    }
}

// The pieces asked per key are there, unworn and free to change hands: 0, or the refusal's code.
const char* CheckPieces(const std::vector<std::string>& package, const std::map<int32_t, int32_t>& pieces)
{
    for (const auto& [key, count] : pieces) {
        std::vector<std::string> p;
        if (!EntryOf(package, key, p) || std::atoi(p[2].c_str()) == 1 || std::atoi(p[4].c_str()) < count)
            return "27";
        if (IsBound(std::atoi(p[1].c_str())))
            return "51";
    }
    return nullptr;
}

}  // namespace

void GameWorld::AddGiftAccounts()
{
    // Food, clothes (the scarf worn), a certificate that stays with its owner, produce and a
    // fight item; keys from 6201.
    const std::vector<std::string> package = {
        "6201;10;0;0;3;",   "6202;13;0;0;2;",   "6203;41;0;0;1;" + std::string(u8"永久"),
        "6204;40;1;0;1;",   "6205;6001;0;0;1;", "6206;62;0;0;5;",
        "6207;8012;0;0;2;",
    };
    for (int i = 1; i <= 4; ++i) {
        Account& giver = AddAccount("giver" + std::to_string(i), "giver123",
                                    {u8"大方", "1", "2001-3-3", "1", "", "2-2", "", "", "", ""});
        Role role{RoleFields(760 + i, 0, u8"多多", 2500), package, {}};
        role.fields[10 + 16 + 10 - 1] = "40";  // the worn scarf in its slot
        giver.roles.push_back(std::move(role));
    }
    for (int i = 1; i <= 4; ++i) {
        Account& taker = AddAccount("taker" + std::to_string(i), "taker123",
                                    {u8"收收", "0", "2002-4-4", "2", "", "3-3", "", "", "", ""});
        taker.roles.push_back({RoleFields(764 + i, 2, u8"点点", 900), {"6301;10;0;0;1;"}, {}});
    }
}

std::string GameWorld::GiftRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    std::map<int32_t, int32_t> pieces;  // by key
    if (type == kReqSellItem) {
        // A refusal carries the balances too, and no pieces.
        const std::string balances =
            ";" + std::to_string(a.gold) + ";" + std::to_string(a.badges) + ";" + std::to_string(a.copper) + ";0";
        if (!role)
            return "26" + balances;
        // token;n;key;key;…; one key per piece.
        const int count = f.size() >= 2 ? std::atoi(f[1].c_str()) : 0;
        if (count < 1 || static_cast<size_t>(count) > kMaxSalePieces || f.size() < 2 + static_cast<size_t>(count))
            return "8" + balances;
        std::string keys;
        for (int i = 0; i < count; ++i) {
            ++pieces[std::atoi(f[2 + i].c_str())];
            keys += ";" + f[2 + i];
        }
        if (const char* refusal = CheckPieces(role->package, pieces))
            return refusal + balances;
        int64_t copper = a.copper;
        for (const auto& [key, n] : pieces) {
            std::vector<std::string> p;
            EntryOf(role->package, key, p);
            copper += int64_t(SaleValueOf(std::atoi(p[1].c_str()))) * n;
            TakePieces(role->package, key, n);
        }
        a.copper = static_cast<int32_t>(std::min<int64_t>(copper, INT32_MAX));
        // result; balances; the number of pieces; their keys.
        return "0;" + std::to_string(a.gold) + ";" + std::to_string(a.badges) + ";" + std::to_string(a.copper) + ";" +
               std::to_string(count) + keys;
    }
    if (!role)
        return "26";
    // token;account;n;key,item,count&&key,item,count…
    if (f.size() < 4)
        return "8";
    Account* taker = ByName(f[1]);
    if (!taker)
        return "21";
    if (taker == &a || taker->roles.empty())
        return "26";
    const int count = std::atoi(f[2].c_str());
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        const size_t next = f[3].find("&&", at);
        lines.push_back(f[3].substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            break;
        at = next + 2;
    }
    if (count < 1 || static_cast<size_t>(count) > kMaxGiftLines || lines.size() != static_cast<size_t>(count))
        return "8";
    std::map<int32_t, int32_t> itemOfKey;
    for (const std::string& line : lines) {
        const std::vector<std::string> l = SplitReplyKeepEmpty(line, ',');
        if (l.size() != 3 || std::atoi(l[2].c_str()) < 1 || std::atoi(l[2].c_str()) > kMaxGiftPieces)
            return "8";
        const int32_t key = std::atoi(l[0].c_str());
        std::vector<std::string> p;
        if (EntryOf(role->package, key, p) && p[1] != l[1])
            return "8";
        pieces[key] += std::atoi(l[2].c_str());
        itemOfKey[key] = std::atoi(l[1].c_str());
    }
    if (const char* refusal = CheckPieces(role->package, pieces))
        return refusal;
    Role* receiving = taker->selected ? FindRole(*taker, taker->selected) : nullptr;
    if (!receiving)
        receiving = &taker->roles.front();
    size_t newEntries = 0;
    for (const auto& keyed : itemOfKey) {
        const int32_t itemId = keyed.second;
        const bool held = std::any_of(receiving->package.begin(), receiving->package.end(), [&](const std::string& e) {
            const std::vector<std::string> p = SplitReplyKeepEmpty(e, ';');
            return p.size() == 6 && std::atoi(p[1].c_str()) == itemId && p[2] != "1";
        });
        newEntries += held ? 0 : 1;
    }
    if (receiving->package.size() + newEntries > kMaxPackage)
        return "1";
    for (const auto& [key, n] : pieces) {
        std::vector<std::string> given;
        EntryOf(role->package, key, given);
        TakePieces(role->package, key, n);
        // Arrived pieces join an unworn entry of the same item, or make a new entry with the text
        // the given one had.
        auto held = std::find_if(receiving->package.begin(), receiving->package.end(), [&](const std::string& e) {
            const std::vector<std::string> p = SplitReplyKeepEmpty(e, ';');
            return p.size() == 6 && p[1] == given[1] && p[2] != "1";
        });
        if (held != receiving->package.end()) {
            std::vector<std::string> p = SplitReplyKeepEmpty(*held, ';');
            p[4] = std::to_string(std::atoi(p[4].c_str()) + n);
            *held = JoinEntry(p);
        } else {
            receiving->package.push_back(std::to_string(nextEntryId_++) + ";" + given[1] + ";0;0;" + std::to_string(n) +
                                         ";" + given[5]);
        }
    }
    return "0";
}

}  // namespace gameserver
