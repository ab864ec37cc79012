// Shop, market and picture-book requests: the shop list, the recommended goods and the picture book
// stay for the windows, the other lists are read and dropped.
#include "net/CBusinessInterface.h"

#include <array>

#include "net/ReplyFields.h"
#include "net/ResultCodes.h"

namespace {

std::string WithId(const std::string& token, int32_t id)
{
    return token + ";" + std::to_string(id);
}

// The entry's numbers in wire order.
std::array<int32_t*, 8> NumbersOf(ShopItem& item)
{
    return {&item.itemId,      &item.stock,      &item.goldPrice,  &item.badgePrice,
            &item.copperPrice, &item.shopValue5, &item.shopValue6, &item.shopValue7};
}

}  // namespace

bool CBusinessInterface::GetShopItems(int32_t shop, int32_t a, int32_t b)
{
    return SendMap(kReqGetShopItems, std::to_string(shop) + ";" + std::to_string(a) + ";" + std::to_string(b));
}

bool CBusinessInterface::GetOnSaleItems(int32_t a, int32_t b)
{
    return SendMap(kReqGetOnSaleItems, std::to_string(a) + ";" + std::to_string(b));
}

bool CBusinessInterface::GetSelfOnSaleItems()
{
    return SendWithToken(kReqGetSelfOnSaleItems, [](const std::string& token) { return token; });
}

bool CBusinessInterface::GetHotItems()
{
    return SendMap(kReqGetHotItems, "1");
}

bool CBusinessInterface::GetRecommandItems()
{
    return SendMap(kReqGetRecommandItems, "1");
}

bool CBusinessInterface::WithdrawItem(int32_t id)
{
    return SendWithToken(kReqWithdrawItem, [&](const std::string& token) { return WithId(token, id); });
}

bool CBusinessInterface::BuySellItem(int32_t id)
{
    return SendWithToken(kReqBuySellItem, [&](const std::string& token) { return WithId(token, id); });
}

bool CBusinessInterface::AddIcon(int32_t iconId)
{
    return SendWithToken(kReqAddIcon, [&](const std::string& token) { return WithId(token, iconId); });
}

bool CBusinessInterface::GetIcons()
{
    return SendWithToken(kReqGetIcons, [](const std::string& token) { return token; });
}

bool CBusinessInterface::GetShopItemList(std::vector<ShopItem>& items) const
{
    items = shopItemList;
    return true;
}

bool CBusinessInterface::GetIconList(std::vector<int32_t>& icons) const
{
    icons = iconList;
    return true;
}

void CBusinessInterface::OnGetShopItems(uint16_t, const std::string& body)
{
    shopItemList.clear();
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = true;
    if (result == kResultOk) {
        FieldReader reader(fields, 1);
        size_t count = 0;
        complete = reader.Count(8, count);
        std::vector<ShopItem> items(complete ? count : 0);
        for (ShopItem& item : items) {
            for (int32_t* member : NumbersOf(item))
                reader.Int(*member);
        }
        if (complete)
            shopItemList = std::move(items);
    }
    Tell(kRepGetShopItems, CheckedResult(result, complete));
}

void CBusinessInterface::OnGoodsList(uint16_t replyId, const std::string& body)
{
    // On-sale goods, own goods on sale and hot goods: 8, 2 and 8 fields an entry, not kept.
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = true;
    if (result == kResultOk) {
        FieldReader reader(fields, 1);
        size_t count = 0;
        complete = reader.Count(replyId == kRepGetSelfOnSaleItems ? 2 : 8, count);
    }
    Tell(replyId, CheckedResult(result, complete));
}

void CBusinessInterface::OnGetRecommandItems(uint16_t, const std::string& body)
{
    // result; count; then one field per entry holding its eight numbers joined by ','. Fields of
    // another number of values are skipped; the entries of a result other than 0 are not kept.
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    if (result == kResultOk) {
        recommendedItems.clear();
        for (size_t i = 2; i < fields.size(); ++i) {
            ReplyFieldList numbers = SplitReplyKeepEmpty(fields[i], ',');
            if (numbers.size() != 8)
                continue;
            ShopItem item;
            const std::array<int32_t*, 8> members = NumbersOf(item);
            for (size_t n = 0; n < members.size(); ++n)
                *members[n] = ReadDecimal(numbers[n]);
            recommendedItems.push_back(item);
        }
    }
    Tell(kRepGetRecommandItems, result);
}

bool CBusinessInterface::GetRecommandItemList(std::vector<ShopItem>& items) const
{
    items = recommendedItems;
    return true;
}

void CBusinessInterface::OnGetIcons(uint16_t, const std::string& body)
{
    iconList.clear();
    ReplyFieldList fields = SplitReply(body);
    if (fields.size() <= 1) {
        Tell(kRepGetIcons, kResultEmpty);
        return;
    }
    int result = ReadDecimal(fields[0]);
    int32_t count = ReadDecimal(fields[1]);
    if (count >= 0 && fields.size() - 2 == static_cast<size_t>(count)) {
        for (size_t i = 2; i < fields.size(); ++i)
            iconList.push_back(ReadDecimal(fields[i]));
    }
    // More ids than counted keep none under the result sent; fewer are a reply cut short.
    bool shortReply = count < 0 || fields.size() - 2 < static_cast<size_t>(count);
    Tell(kRepGetIcons, CheckedResult(result, !shortReply));
}
