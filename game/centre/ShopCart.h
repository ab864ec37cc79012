// What the shop window shows and collects, without its window: the goods of the open shop joined
// with their item rows, the cart, the two sort orders, the totals, and the rows of the page made
// from the page's own row templates. Texts are GBK, as the item table gives them; every value
// that goes into a row is escaped, so an item's texts show as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/TradeRecords.h"
#include "petrec/ItemRecords.h"

// One shop entry joined with the row of its item.
struct ShopItemInfo {
    ShopItem entry;
    ItemInfo item;
    // The row's place in the list as it came (set by `ShopCart::SetGoods`): one item may have
    // several rows, and a piece goes back to the row it was taken from.
    size_t listRow = 0;
};

// One cart line: the shop it was taken from, the item, how many pieces, and the prices per piece.
struct CartItem {
    int32_t shopType = 0;
    int32_t itemId = 0;
    int32_t count = 0;
    // The pieces that came from the shop list shown now, by the row they were taken from: only
    // those go back to it, each to its own row.
    struct Taken {
        size_t listRow;
        int32_t count;
    };
    std::vector<Taken> fromShownList;
    ItemInfo item;
    int32_t gold = 0;
    int32_t copper = 0;
    int32_t badges = 0;
};

struct ShopTotals {
    int64_t gold = 0;
    int64_t copper = 0;
    int64_t badges = 0;
};

// The shop a shop type opens: the shop id sent with the list request, the title picture and the
// name shown in the page. Types outside 1 to 6 open the grocery.
struct ShopKind {
    int32_t shopId;
    int32_t title;
    const char* name;
};
ShopKind ShopKindOf(int32_t shopType);

// Stock at or above this is unlimited.
constexpr int32_t kUnlimitedStock = 999;

// Finds the item row of an id; false when the item table has none.
using ItemLookup = std::function<bool(int32_t itemId, ItemInfo& out)>;

// Joins entries with their item rows. An entry whose item is missing from the table is left out,
// with a warning in the log, so that no row shows another item's picture or name.
std::vector<ShopItemInfo> JoinShopEntries(const std::vector<ShopItem>& entries, const ItemLookup& lookup);

// Fills "%1%", "%2%" … of a row template with the values, in one pass: a value that holds a
// placeholder is not filled again. The template is never used as a format.
std::string FillRowTemplate(const std::string& rowTemplate, const std::vector<std::string>& values);

class ShopCart {
public:
    enum SortMode : int32_t { kByPrice = 1, kByStock = 2 };
    enum class AddResult { kUnknownItem, kNoStock, kAdded };

    const std::vector<ShopItemInfo>& Goods() const { return goods_; }
    const std::vector<CartItem>& Lines() const { return cart_; }
    void ClearCart() { cart_.clear(); }
    // A new shop list (the server may send one at any time): the cart's pieces came from the old
    // one, so none of them goes back into this one.
    void SetGoods(std::vector<ShopItemInfo> goods);
    void ClearGoods() { SetGoods({}); }

    int32_t SortModeValue() const { return sortMode_; }
    void SetSortMode(int32_t mode) { sortMode_ = mode; }

    // One piece of the shop's item into the cart, taken from the stock, an unlimited one too (a
    // row whose stock runs out leaves the shop list); the line carries the shop type it came from. A line holds at
    // most INT32_MAX pieces (kNoStock beyond).
    AddResult Add(int32_t itemId, int32_t shopType);
    // One piece of the cart's item out of the cart. When the piece came from the shop list shown
    // now (the open shop's, not an earlier list's) it goes back into the stock of the row it was
    // taken from (the row comes back with stock 1 when it had run out), whatever order the list
    // was sorted into meanwhile; a stock never climbs above what its row offered.
    // False when there was no such line; `shopChanged` tells whether the shop list changed.
    bool Remove(int32_t itemId, int32_t openShopType, bool& shopChanged);

    ShopTotals Totals() const;
    // The lines to buy as (shop type, item id, count), in cart order.
    std::vector<PurchaseLine> Purchase() const;

    // The shop list sorted by the sort mode: by gold x 100 + copper ascending, or by stock
    // descending; then the cells of the rows with stock, two to a table row.
    std::string ShopTableHtml(const std::string& rowTemplate);
    std::string CartHtml(const std::string& rowTemplate) const;

    const ShopItemInfo* FindGoods(int32_t itemId) const;
    const CartItem* FindLine(int32_t itemId) const;

private:
    std::vector<ShopItemInfo> goods_;
    std::vector<CartItem> cart_;
    int32_t sortMode_ = kByPrice;
};

// The price a shop cell shows and its currency icon: the copper price when there is one, else
// the gold price ("images/jinbS.PNG" when the gold price is above 0, else "images/tong.png"); goods
// sold for badges alone show the copper price 0 (their badges still count in the totals).
int32_t ShownPrice(const ShopItem& entry, const char*& icon);

// The largest total and its icon ("images/tong.PNG" for copper, "images/jinbS.PNG" for badges and
// for gold); ties go to the first in the order copper, badges, gold.
void LargestTotal(const ShopTotals& totals, int64_t& amount, const char*& icon);

// The element id's item id after the prefix ("clickshopitem12" gives 12); false when the id does
// not start with the prefix or the rest is not a decimal number.
bool ItemIdAfter(const std::string& id, const char* prefix, int32_t& itemId);
