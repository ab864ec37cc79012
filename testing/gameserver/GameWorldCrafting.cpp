// The world's card album and crafting shop: the cards each account has collected (reply 345), what
// a recipe needs and costs (386, asked without a token), and crafting itself (349): the recipe and
// its materials leave the selected pet's package, the coins leave the account, and the product
// arrives, or, when an attempt fails, the waste it leaves. The lucky-star recipe fails every first,
// third, … attempt of an account and succeeds every second one, so both answers can be seen.
// The accounts "collector1" to "collector3" (password "card123", pets 775 to 777) own some cards,
// "crafter1" to "crafter4" (password "craft123", pets 771 to 774) recipes and materials.
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"

#include <algorithm>
#include <cstdlib>

namespace gameserver {

namespace {

struct Need {
    int32_t itemId, count;
};

struct Recipe {
    int32_t recipeId;
    int32_t gold, silver, copper;
    Need product;
    std::vector<Need> materials;  // the recipe itself among them: crafting uses it up
    bool lucky;                   // fails on every odd attempt of an account
};

const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {97701, 0, 0, 50, {97721, 1}, {{97701, 1}, {97711, 3}, {97712, 2}}, false},
        {97702, 0, 1, 20, {97722, 1}, {{97702, 1}, {97713, 3}, {97715, 1}}, false},
        {97703, 2, 0, 0, {97723, 1}, {{97703, 1}, {97711, 2}, {97714, 1}}, false},
        {97704, 1, 5, 30, {97724, 1}, {{97704, 1}, {97716, 3}, {97717, 2}}, true},
    };
    return recipes;
}

// What a failed lucky-star attempt leaves in the package.
const std::vector<Need> kWaste = {{97731, 1}, {97732, 2}};

const Recipe* FindRecipe(int32_t recipeId)
{
    for (const Recipe& recipe : Recipes()) {
        if (recipe.recipeId == recipeId)
            return &recipe;
    }
    return nullptr;
}

struct Entry {
    int32_t key = 0, itemId = 0, worn = 0, param = 0, count = 0;
    std::string text;
};

bool ReadEntry(const std::string& wire, Entry& e)
{
    const std::vector<std::string> p = SplitReplyKeepEmpty(wire, ';');
    if (p.size() != 6)
        return false;
    e = {std::atoi(p[0].c_str()), std::atoi(p[1].c_str()), std::atoi(p[2].c_str()),
         std::atoi(p[3].c_str()), std::atoi(p[4].c_str()), p[5]};
    return true;
}

std::string WireOf(const Entry& e)
{
    return std::to_string(e.key) + ";" + std::to_string(e.itemId) + ";" + std::to_string(e.worn) + ";" +
           std::to_string(e.param) + ";" + std::to_string(e.count) + ";" + e.text;
}

int64_t Owned(const std::vector<std::string>& package, int32_t itemId)
{
    int64_t total = 0;
    for (const std::string& wire : package) {
        Entry e;
        if (ReadEntry(wire, e) && e.itemId == itemId && e.worn == 0)
            total += std::max(0, e.count);
    }
    return total;
}

}  // namespace

void GameWorld::AddCraftingAccounts()
{
    // Four recipes, materials for the horse and the lucky star twice, two of the three flowered
    // cloths the dress needs; keys from 7701.
    const std::vector<std::string> package = {
        "7701;97701;0;0;1;", "7702;97702;0;0;1;", "7703;97703;0;0;1;", "7704;97704;0;0;2;",
        "7711;97711;0;0;4;", "7712;97712;0;0;2;", "7713;97713;0;0;2;", "7714;97714;0;0;1;",
        "7715;97715;0;0;1;", "7716;97716;0;0;6;", "7717;97717;0;0;4;", "7718;9501;0;0;3;",
    };
    for (int i = 1; i <= 4; ++i) {
        Account& a = AddAccount("crafter" + std::to_string(i), "craft123",
                                {u8"巧手", "1", "2001-3-3", "1", "", "1-101", "", "", "", ""});
        a.roles.push_back({RoleFields(770 + i, 0, u8"巧巧", 2500), package, {}});
    }
    // Some cards of every tab, and one id that names no card.
    const std::vector<std::vector<int32_t>> cards = {
        {401, 403, 420, 201, 202, 303, 101, 999},
        {},
        {401, 402, 403, 404, 405},
    };
    for (int i = 1; i <= 3; ++i) {
        Account& a = AddAccount("collector" + std::to_string(i), "card123",
                                {u8"收藏家", "0", "1999-9-9", "2", "", "2-201", "", "", "", ""});
        a.roles.push_back({RoleFields(774 + i, 1, u8"集集", 1800), {}, {}});
        a.cards = cards[i - 1];
    }
}

std::string GameWorld::CombineInfo(const std::vector<std::string>& f)
{
    // recipe item id → result; gold; silver; copper; count; (item id; count) …
    const Recipe* recipe = f.empty() ? nullptr : FindRecipe(std::atoi(f[0].c_str()));
    if (!recipe)
        return "8";
    std::string reply = "0;" + std::to_string(recipe->gold) + ";" + std::to_string(recipe->silver) + ";" +
                        std::to_string(recipe->copper) + ";" + std::to_string(recipe->materials.size());
    for (const Need& need : recipe->materials)
        reply += ";" + std::to_string(need.itemId) + ";" + std::to_string(need.count);
    return reply;
}

std::string GameWorld::CraftingRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    if (type == kReqGetIcons) {  // token
        std::string reply = "0;" + std::to_string(a.cards.size());
        for (int32_t card : a.cards)
            reply += ";" + std::to_string(card);
        return reply;
    }
    // Crafting: token;recipe item id.
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!role)
        return "26";
    const Recipe* recipe = f.size() >= 2 ? FindRecipe(std::atoi(f[1].c_str())) : nullptr;
    if (!recipe)
        return "8";
    for (const Need& need : recipe->materials) {
        if (Owned(role->package, need.itemId) < need.count)
            return "27";
    }
    if (a.gold < recipe->gold || a.badges < recipe->silver || a.copper < recipe->copper)
        return "40";
    // Room for what comes out, whatever the outcome.
    if (role->package.size() + 2 > kMaxPackage)
        return "17";

    a.gold -= recipe->gold;
    a.badges -= recipe->silver;
    a.copper -= recipe->copper;
    std::vector<std::pair<int32_t, int32_t>> used;
    for (const Need& need : recipe->materials) {
        int32_t left = need.count;
        for (auto it = role->package.begin(); it != role->package.end() && left > 0;) {
            Entry e;
            if (!ReadEntry(*it, e) || e.itemId != need.itemId || e.worn != 0 || e.count < 1) {
                ++it;
                continue;
            }
            const int32_t taken = std::min(left, e.count);
            left -= taken;
            used.emplace_back(e.key, taken);
            e.count -= taken;
            if (e.count > 0) {
                *it = WireOf(e);
                ++it;
            } else {
                it = role->package.erase(it);
            }
        }
    }
    // Only recipes of the table are counted, so the map stays as small as the table.
    bool success = true;
    if (recipe->lucky)
        success = ++a.craftAttempts[recipe->recipeId] % 2 == 0;
    const std::vector<Need> produced = success ? std::vector<Need>{recipe->product} : kWaste;
    std::vector<std::string> entries;
    for (const Need& item : produced) {
        Entry held;
        bool found = false;
        for (std::string& wire : role->package) {
            if (ReadEntry(wire, held) && held.itemId == item.itemId && held.worn == 0) {
                held.count += item.count;
                wire = WireOf(held);
                found = true;
                break;
            }
        }
        if (!found) {
            held = {nextEntryId_++, item.itemId, 0, 0, item.count, ""};
            role->package.push_back(WireOf(held));
        }
        entries.push_back(WireOf(held));
    }
    // result; outcome; the three balances; the entries as they are now; the pieces taken.
    std::string reply = std::string("0;") + (success ? "1" : "0") + ";" + std::to_string(a.gold) + ";" +
                        std::to_string(a.badges) + ";" + std::to_string(a.copper) + ";" +
                        std::to_string(entries.size());
    for (const std::string& entry : entries)
        reply += ";" + entry;
    reply += ";" + std::to_string(used.size());
    for (const auto& [key, count] : used)
        reply += ";" + std::to_string(key) + ";" + std::to_string(count);
    return reply;
}

}  // namespace gameserver
