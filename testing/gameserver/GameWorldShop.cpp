// The world's six shops: their goods, the shop lists, the recommended goods of the quick purchase
// panel and buying. A shop's stock is shared by everyone who buys there; balances and the package
// are the buying account's.
#include "testing/gameserver/GameWorld.h"

#include "net/ReplyFields.h"

#include <algorithm>
#include <cstdlib>

namespace gameserver {

namespace {

// Stock at or above this never runs out.
constexpr int32_t kUnlimited = 999;

std::string EntryFields(const GameWorld::ShopGoods& g, char separator)
{
    // The three further numbers: the shop that sells the goods, then two unused ones.
    const int32_t numbers[] = {g.itemId, g.stock, g.gold, g.badges, g.copper, g.shop, 0, 0};
    std::string out;
    for (int32_t n : numbers) {
        if (!out.empty())
            out += separator;
        out += std::to_string(n);
    }
    return out;
}

}  // namespace

void GameWorld::StockShops()
{
    // shop, item, stock, gold, badges, copper. 1 grocery, 2 fight goods, 3 clothes, 4 members, 5
    // black market, 6 hospital; the item ids are rows of the sample item table.
    goods_ = {
        {1, 10, 50, 2, 0, 0},   {1, 31, 5, 0, 0, 100},  {1, 55, 20, 0, 3, 0},   {1, 11, 999, 0, 0, 10},
        {1, 12, 999, 0, 0, 30}, {1, 13, 40, 0, 0, 45},  {1, 14, 999, 0, 0, 25}, {1, 15, 30, 0, 0, 60},
        {1, 20, 999, 0, 0, 15}, {1, 21, 60, 0, 0, 40},  {1, 22, 999, 0, 0, 12}, {1, 25, 80, 0, 0, 50},
        {1, 26, 50, 0, 0, 80},  {1, 28, 10, 0, 0, 120},

        {2, 77, 1, 1, 1, 0},    {2, 8010, 30, 0, 2, 0}, {2, 8011, 20, 0, 3, 0}, {2, 8012, 999, 0, 0, 40},
        {2, 8013, 10, 5, 0, 0},

        {3, 31, 20, 0, 0, 100}, {3, 40, 15, 0, 0, 90},  {3, 41, 12, 0, 0, 120}, {3, 42, 8, 0, 0, 150},
        {3, 43, 20, 0, 0, 80},  {3, 44, 10, 0, 0, 110}, {3, 45, 30, 0, 0, 60},  {3, 46, 5, 0, 0, 200},

        {4, 50, 3, 50, 0, 0},   {4, 51, 20, 8, 0, 0},   {4, 52, 15, 12, 0, 0},  {4, 53, 999, 5, 0, 0},

        {5, 60, 5, 3, 0, 0},    {5, 61, 5, 2, 0, 0},    {5, 62, 999, 0, 0, 10}, {5, 63, 999, 0, 0, 8},
        {5, 64, 8, 0, 0, 150},

        {6, 70, 999, 0, 0, 40}, {6, 71, 999, 0, 0, 30}, {6, 72, 999, 0, 0, 10}, {6, 73, 10, 0, 0, 150},
    };
    // One recommendation per item type the quick purchase panel asks for (1, 3 and 6), three it
    // does not, and one sold for gold (type 7).
    recommended_ = {{1, 13}, {1, 20}, {3, 41}, {6, 70}, {1, 25}, {5, 62}, {5, 60}};
}

GameWorld::ShopGoods* GameWorld::FindGoods(int32_t shop, int32_t itemId)
{
    auto goods = std::find_if(goods_.begin(), goods_.end(),
                              [&](const ShopGoods& g) { return g.shop == shop && g.itemId == itemId; });
    return goods == goods_.end() ? nullptr : &*goods;
}

std::string GameWorld::ShopList(const std::vector<std::string>& f)
{
    int32_t shop = f.empty() ? 0 : std::atoi(f[0].c_str());
    std::string reply;
    size_t count = 0;
    for (const ShopGoods& g : goods_) {
        if (g.shop == shop) {
            reply += ";" + EntryFields(g, ';');
            ++count;
        }
    }
    return "0;" + std::to_string(count) + reply;
}

std::string GameWorld::Recommended()
{
    std::string reply;
    size_t count = 0;
    for (const auto& [shop, itemId] : recommended_) {
        if (const ShopGoods* g = FindGoods(shop, itemId)) {
            reply += ";" + EntryFields(*g, ',');
            ++count;
        }
    }
    return "0;" + std::to_string(count) + reply;
}

std::string GameWorld::Buy(Account& a, const std::vector<std::string>& f)
{
    // token;n;then shop;item;quantity; for every line (the body ends with ';').
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!role)
        return "26";
    int lines = f.size() >= 2 ? std::atoi(f[1].c_str()) : 0;
    if (lines < 1 || static_cast<size_t>(lines) > kMaxPurchaseLines || f.size() < 2 + 3 * static_cast<size_t>(lines))
        return "8";
    std::vector<std::string> delivered, failed;
    for (int i = 0; i < lines; ++i) {
        int32_t shop = std::atoi(f[2 + 3 * i].c_str());
        int32_t itemId = std::atoi(f[3 + 3 * i].c_str());
        int32_t quantity = std::atoi(f[4 + 3 * i].c_str());
        // The quick purchase panel's line: shop 0 and count 0, one piece from where it is sold.
        if (shop == 0 && quantity == 0) {
            auto sold =
                std::find_if(goods_.begin(), goods_.end(), [&](const ShopGoods& g) { return g.itemId == itemId; });
            if (sold != goods_.end())
                shop = sold->shop;
            quantity = 1;
        }
        ShopGoods* goods = FindGoods(shop, itemId);
        if (quantity < 1 || quantity > kMaxQuantity || goods == nullptr) {
            failed.push_back(std::to_string(itemId) + ";" + std::to_string(std::max(quantity, 0)));
            continue;
        }
        // Held entries of the item are found by their item id (field 1 of the wire form); a piece
        // the pet wears is not among them, or a bought one would vanish into it from the list.
        auto held = std::find_if(role->package.begin(), role->package.end(), [&](const std::string& e) {
            std::vector<std::string> p = SplitReplyKeepEmpty(e, ';');
            return p.size() >= 3 && std::atoi(p[1].c_str()) == itemId && p[2] != "1";
        });
        int32_t units = 0;
        while (units < quantity && goods->stock > 0 && a.gold >= goods->gold && a.badges >= goods->badges &&
               a.copper >= goods->copper && (held != role->package.end() || role->package.size() < kMaxPackage)) {
            a.gold -= goods->gold;
            a.badges -= goods->badges;
            a.copper -= goods->copper;
            if (goods->stock < kUnlimited)
                --goods->stock;
            ++units;
        }
        if (units < quantity)
            failed.push_back(std::to_string(itemId) + ";" + std::to_string(quantity - units));
        if (units == 0)
            continue;
        std::string entryId, text;
        if (held != role->package.end()) {
            std::vector<std::string> p = SplitReplyKeepEmpty(*held, ';');
            p.resize(6);
            p[4] = std::to_string(std::atoi(p[4].c_str()) + units);
            *held = p[0] + ";" + p[1] + ";" + p[2] + ";" + p[3] + ";" + p[4] + ";" + p[5];
            entryId = p[0];
            text = p[5];
        } else {
            // A bought entry has no text: a package reply that ends with it ends with ';'.
            entryId = std::to_string(nextEntryId_++);
            role->package.push_back(entryId + ";" + std::to_string(itemId) + ";0;0;" + std::to_string(units) + ";");
        }
        // The reply carries what was added, with the entry's own text: the client adds the count
        // to its own entry.
        delivered.push_back(entryId + ";" + std::to_string(itemId) + ";0;0;" + std::to_string(units) + ";" + text);
    }
    std::string reply = "0;" + std::to_string(a.gold) + ";" + std::to_string(a.badges) + ";" +
                        std::to_string(a.copper) + ";" + std::to_string(delivered.size());
    for (const std::string& entry : delivered)
        reply += ";" + entry;
    reply += ";" + std::to_string(failed.size());
    for (const std::string& pair : failed)
        reply += ";" + pair;
    return reply;
}

}  // namespace gameserver
