// What the shop, purchase, gift, market and shortcut requests carry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One entry of a shop list, eight numbers in wire order.
struct ShopItem {
    int32_t itemId = 0;
    int32_t stock = 0;
    int32_t goldPrice = 0;
    int32_t badgePrice = 0;
    int32_t copperPrice = 0;
    int32_t shopValue5 = 0;
    int32_t shopValue6 = 0;
    int32_t shopValue7 = 0;
};

// One cart row of a purchase.
struct PurchaseLine {
    int32_t shop = 0;
    int32_t itemId = 0;
    int32_t quantity = 0;
};

// One package entry given away.
struct GiftLine {
    int32_t entryId = 0;
    int32_t itemId = 0;
    int32_t count = 0;
};

// An item offered on the market.
struct MarketOffer {
    int32_t offerValue1 = 0;
    int32_t offerValue2 = 0;
    int32_t offerValue3 = 0;
    int32_t offerValue4 = 0;
    std::string offerText;  // sent as it stands
};

// The five shortcut settings, in slot order.
using ShortcutSettings = std::array<int32_t, 5>;
