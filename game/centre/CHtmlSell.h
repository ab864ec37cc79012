// Selling items of the package back to the game, on "Sale.htm": the own pet's package by category
// on the left, the sell list with each row's sale value on the right and the total under it; a
// click moves one piece across, "sell" sends one key per piece. While a sale waits for its answer
// nothing more is sent and the lists stay as they were sent. The object lives as long as the pet
// centre and keeps the sell list and the category; its window is made and destroyed many times.
// UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "game/centre/TradeLists.h"
#include "game/kit/GameShell.h"

class CHtmlSell : public TradeWindow {
public:
    // The package comes from the source given (null: none).
    CHtmlSell(GameShell& shell, PackageHost* packages);

    bool OnProtocol(int replyId, int result) override;

    // The page's commands, as a click on the element of that id would give them.
    void MoveToSellList(int key) { ChooseOne(key); }
    void MoveToPackage(int key) { PutBackOne(key); }
    void Sell() { Send(); }
    void ChangeCategory(int category) { ShowCategory(category); }

    const std::vector<PackageItemInfo>& SellRows() const { return lists_.ChosenRows(); }
    int64_t Total() const { return lists_.ChosenSaleValue(); }
    // True from sending a sale until its answer.
    bool IsSalePending() const { return salePending_; }

private:
    void Send() override;
    bool Busy() const override { return salePending_; }
    void OnSellReply(int result);

    bool salePending_ = false;
};
