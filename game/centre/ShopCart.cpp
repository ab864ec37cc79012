/*
 * Moves single pieces between the open shop's goods and the cart, and turns both into page rows.
 * SetGoods numbers the rows of a new list; Add takes a piece from a row and notes that number in
 * the cart line, and Remove uses the note to give the piece back. ShopTableHtml sorts the goods in
 * place, so positions change while the row numbers stay. The element ids written into the rows
 * carry the item id, which ItemIdAfter reads back out of such an id.
 */
#include "game/centre/ShopCart.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "foundation/core/Log.h"
#include "game/kit/TableText.h"

// The table is indexed by shopType - 1, so its rows must stay in type order. Type 5 gives shop id
// 5 with title 3; type 0 or 7 gives the first row.
ShopKind ShopKindOf(int32_t shopType)
{
    static const ShopKind kKinds[] = {
        {1, 0, "杂货铺"}, {2, 1, "武器店"}, {3, 2, "服装店"}, {4, 4, "贵宾店"}, {5, 3, "黑市"}, {6, 5, "宠物医院"},
    };
    if (shopType >= 1 && shopType <= 6)
        return kKinds[shopType - 1];
    return kKinds[0];
}

// Keeps the order of the entries. An empty lookup skips each entry just as a missing item does.
// The rows' listRow is still 0 here; SetGoods numbers them.
std::vector<ShopItemInfo> JoinShopEntries(const std::vector<ShopItem>& entries, const ItemLookup& lookup)
{
    std::vector<ShopItemInfo> joined;
    joined.reserve(entries.size());
    for (const ShopItem& entry : entries) {
        ShopItemInfo row;
        row.entry = entry;
        if (!lookup || !lookup(entry.itemId, row.item)) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
                "shop entry skipped: item %d is not in the item table\n", static_cast<int>(entry.itemId));
            continue;
        }
        joined.push_back(std::move(row));
    }
    return joined;
}

std::string FillRowTemplate(const std::string& rowTemplate, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(rowTemplate.size() + 64);
    size_t pos = 0;
    while (pos < rowTemplate.size()) {
        const size_t mark = rowTemplate.find('%', pos);
        if (mark == std::string::npos) {
            out.append(rowTemplate, pos, std::string::npos);
            break;
        }
        out.append(rowTemplate, pos, mark - pos);
        // "%n%" with n from 1 to the number of values; anything else is copied as it stands.
        size_t end = mark + 1;
        // Takes at most three digits, which keeps the number small for atoi; "%1000%" is therefore
        // copied as text.
        while (end < rowTemplate.size() && rowTemplate[end] >= '0' && rowTemplate[end] <= '9' && end - mark <= 3)
            ++end;
        if (end > mark + 1 && end < rowTemplate.size() && rowTemplate[end] == '%') {
            const size_t n = static_cast<size_t>(std::atoi(rowTemplate.c_str() + mark + 1));
            if (n >= 1 && n <= values.size()) {
                out += values[n - 1];
                pos = end + 1;
                continue;
            }
        }
        // Copies just this percent sign and resumes right after it, since the next character may
        // open a real placeholder: in "50%%1%" the first sign is text and "%1%" is still filled.
        out += '%';
        pos = mark + 1;
    }
    return out;
}

// Takes the first row with the item in the current sort order. The checks come before the first
// change, so a refused call leaves goods and cart as they were.
ShopCart::AddResult ShopCart::Add(int32_t itemId, int32_t shopType)
{
    auto row =
        std::find_if(goods_.begin(), goods_.end(), [&](const ShopItemInfo& g) { return g.entry.itemId == itemId; });
    if (row == goods_.end())
        return AddResult::kUnknownItem;
    if (row->entry.stock <= 0)
        return AddResult::kNoStock;
    auto line = std::find_if(cart_.begin(), cart_.end(), [&](const CartItem& c) { return c.itemId == itemId; });
    if (line != cart_.end() && line->count == INT32_MAX)
        return AddResult::kNoStock;
    // A copy, because erasing the row below ends the iterator while its number, prices and item
    // are still needed.
    const ShopItemInfo taken = *row;
    if (--row->entry.stock <= 0)
        goods_.erase(row);
    if (line != cart_.end()) {
        ++line->count;
        // Pieces are counted per source row. If an item has row 0 with stock 1 and row 3 with
        // stock 5, and row 0 comes first, two calls empty and erase row 0, then take from row 3:
        // the line has count 2 and the notes {0, 1} and {3, 1}.
        auto from = std::find_if(line->fromShownList.begin(), line->fromShownList.end(),
                                 [&](const CartItem::Taken& t) { return t.listRow == taken.listRow; });
        if (from == line->fromShownList.end())
            line->fromShownList.push_back({taken.listRow, 1});
        else
            ++from->count;
        return AddResult::kAdded;
    }
    CartItem added;
    added.shopType = shopType;
    added.itemId = itemId;
    added.count = 1;
    added.fromShownList.push_back({taken.listRow, 1});
    added.item = taken.item;
    // Prices are copied into the line, so Totals works after the shop list has been replaced.
    added.gold = taken.entry.goldPrice;
    added.copper = taken.entry.copperPrice;
    added.badges = taken.entry.badgePrice;
    cart_.push_back(std::move(added));
    return AddResult::kAdded;
}

// Gives back the most recently noted source row first. The notes never add up to more than the
// line's count; pieces from an earlier list have no note and just leave the cart.
bool ShopCart::Remove(int32_t itemId, int32_t openShopType, bool& shopChanged)
{
    shopChanged = false;
    auto line = std::find_if(cart_.begin(), cart_.end(), [&](const CartItem& c) { return c.itemId == itemId; });
    if (line == cart_.end())
        return false;
    // Copied before the line can be erased, since its shop type, prices and item are used further
    // down.
    const CartItem removed = *line;
    const bool fromShownList = !removed.fromShownList.empty();
    size_t listRow = 0;
    if (fromShownList) {
        CartItem::Taken& last = line->fromShownList.back();
        listRow = last.listRow;
        if (--last.count <= 0)
            line->fromShownList.pop_back();
    }
    if (--line->count <= 0)
        cart_.erase(line);
    // With another shop open, or no note for the piece, the cart has changed but the goods have
    // not: the result is true and shopChanged stays false.
    if (!fromShownList || openShopType < 1 || openShopType > 6 || openShopType != removed.shopType)
        return true;
    shopChanged = true;
    auto row = std::find_if(goods_.begin(), goods_.end(), [&](const ShopItemInfo& g) { return g.listRow == listRow; });
    if (row != goods_.end()) {
        // The piece was taken from this row, so its stock was above this before.
        ++row->entry.stock;
        return true;
    }
    // The row was erased when its last piece was taken, so it is rebuilt from the cart line. It
    // keeps its old listRow, so that further pieces noted for it find it again. It goes to the end
    // until the next ShopTableHtml sorts it in.
    ShopItemInfo back;
    back.entry.itemId = itemId;
    back.entry.stock = 1;
    back.entry.goldPrice = removed.gold;
    back.entry.copperPrice = removed.copper;
    back.entry.badgePrice = removed.badges;
    back.item = removed.item;
    back.listRow = listRow;
    goods_.push_back(std::move(back));
    return true;
}

void ShopCart::SetGoods(std::vector<ShopItemInfo> goods)
{
    goods_ = std::move(goods);
    // Numbered before any sorting, and the old notes are dropped with it: an old row number would
    // point at an unrelated row of the new list.
    for (size_t i = 0; i < goods_.size(); ++i)
        goods_[i].listRow = i;
    for (CartItem& line : cart_)
        line.fromShownList.clear();
}

// Each product is widened before multiplying: 3 pieces at 1,000,000,000 make 3,000,000,000, more
// than 32 bits hold.
ShopTotals ShopCart::Totals() const
{
    ShopTotals totals;
    for (const CartItem& line : cart_) {
        totals.gold += static_cast<int64_t>(line.count) * line.gold;
        totals.copper += static_cast<int64_t>(line.count) * line.copper;
        totals.badges += static_cast<int64_t>(line.count) * line.badges;
    }
    return totals;
}

std::vector<PurchaseLine> ShopCart::Purchase() const
{
    std::vector<PurchaseLine> lines;
    for (const CartItem& line : cart_)
        lines.push_back({line.shopType, line.itemId, line.count});
    return lines;
}

int32_t ShownPrice(const ShopItem& entry, const char*& icon)
{
    icon = entry.goldPrice > 0 ? "images/jinbS.PNG" : "images/tong.png";
    return entry.copperPrice > 0 ? entry.copperPrice : entry.goldPrice;
}

std::string ShopCart::ShopTableHtml(const std::string& rowTemplate)
{
    // Any mode other than kByPrice sorts by stock. Rows that compare equal keep their present
    // order. By price, 1 gold 50 copper counts 150 and comes before 2 gold at 200.
    if (sortMode_ == kByPrice) {
        std::stable_sort(goods_.begin(), goods_.end(), [](const ShopItemInfo& a, const ShopItemInfo& b) {
            return int64_t(a.entry.goldPrice) * 100 + a.entry.copperPrice <
                   int64_t(b.entry.goldPrice) * 100 + b.entry.copperPrice;
        });
    } else {
        std::stable_sort(goods_.begin(), goods_.end(),
                         [](const ShopItemInfo& a, const ShopItemInfo& b) { return a.entry.stock > b.entry.stock; });
    }
    std::string html;
    int inRow = 0;
    for (const ShopItemInfo& g : goods_) {
        if (g.entry.stock <= 0)
            continue;
        if (inRow == 0)
            html += "<tr>";
        const char* icon = nullptr;
        const int32_t price = ShownPrice(g.entry, icon);
        html +=
            FillRowTemplate(rowTemplate, {"clickshopitem" + std::to_string(g.entry.itemId), TablePageText(g.item.icon),
                                          icon, std::to_string(price),
                                          g.entry.stock < kUnlimitedStock ? std::to_string(g.entry.stock) : "无限量",
                                          TablePageText(CutTableName(g.item.name, 7))});
        // Closes the table row after two cells; three goods give one full row and one with a
        // single cell, closed after the loop.
        if (++inRow == 2) {
            html += "</tr>";
            inRow = 0;
        }
    }
    if (inRow != 0)
        html += "</tr>";
    return html;
}

std::string ShopCart::CartHtml(const std::string& rowTemplate) const
{
    std::string html;
    for (const CartItem& line : cart_) {
        // The count is appended after the name is cut, so a long name cannot push it out.
        html += FillRowTemplate(rowTemplate,
                                {"clickbuyitem" + std::to_string(line.itemId), TablePageText(line.item.icon),
                                 TablePageText(CutTableName(line.item.name, 5)) + " x " + std::to_string(line.count)});
    }
    return html;
}

// The pointer leads into goods_; Add, Remove, SetGoods and ShopTableHtml can make it stale or
// leave it on another row.
const ShopItemInfo* ShopCart::FindGoods(int32_t itemId) const
{
    for (const ShopItemInfo& g : goods_) {
        if (g.entry.itemId == itemId)
            return &g;
    }
    return nullptr;
}

const CartItem* ShopCart::FindLine(int32_t itemId) const
{
    for (const CartItem& line : cart_) {
        if (line.itemId == itemId)
            return &line;
    }
    return nullptr;
}

// The comparisons are strict, which gives ties to the earlier currency: copper 5, badges 5, gold 5
// shows copper, while gold 7 would win.
void LargestTotal(const ShopTotals& totals, int64_t& amount, const char*& icon)
{
    amount = totals.copper;
    icon = "images/tong.PNG";
    if (totals.badges > amount) {
        amount = totals.badges;
        icon = "images/jinbS.PNG";
    }
    if (totals.gold > amount) {
        amount = totals.gold;
        icon = "images/jinbS.PNG";
    }
}

bool ItemIdAfter(const std::string& id, const char* prefix, int32_t& itemId)
{
    const std::string p(prefix);
    if (id.size() <= p.size() || id.compare(0, p.size(), p) != 0)
        return false;
    const std::string rest = id.substr(p.size());
    // Nine digits at most keep the value inside int32_t (999999999 fits). A sign or a space fails
    // too, and itemId is written only on success.
    if (rest.size() > 9 || rest.find_first_not_of("0123456789") != std::string::npos)
        return false;
    itemId = std::atoi(rest.c_str());
    return true;
}
