// The gift box on "GiftBox.htm": the own pet's package by category on the left, the gift list on
// the right; a click moves one piece across, "give" sends the whole list to the buddy chosen in
// the drop-down of online buddies with pets. A given item leaves the giver's package on the
// server; the package is read again from the server before the other windows hear that it
// changed. The object lives as long as the pet centre and keeps the gift list; its window is made
// and destroyed many times. UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "game/centre/TradeLists.h"
#include "game/kit/GameShell.h"

class GiftHost;

class CHtmlGive : public TradeWindow {
public:
    // The package and the roster come from the sources given (null: none).
    CHtmlGive(GameShell& shell, PackageHost* packages, GiftHost* gifts);

    bool OnProtocol(int replyId, int result) override;

    // The page's commands, as a click on the element of that id would give them.
    void MoveToGift(int key) { ChooseOne(key); }
    void MoveBack(int key) { PutBackOne(key); }
    void Give() { Send(); }
    void SelectCategory(int category) { ShowCategory(category); }

    const std::vector<PackageItemInfo>& GiftRows() const { return lists_.ChosenRows(); }
    // True from a successful gift until the server's package arrived.
    bool IsRefreshPending() const { return refreshPending_; }

private:
    void Send() override;
    void FillPage() override { FillBuddyList(); }
    void FillBuddyList();
    void OnGiveReply(int result);

    GiftHost* gifts_;
    bool refreshPending_ = false;
};
