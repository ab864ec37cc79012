// The quick purchase panel on "shopping.htm": it asks the server for its recommended goods, offers
// the first one of the kind it was opened for, with picture and price, and buys it with one click
// ("buyanduse": the one line shop 0, the item, count 0, which leaves shop and count to the
// server). The object is kept by its opener; the window is made on demand and destroyed on close.
#pragma once

#include <vector>

#include "game/centre/ShopCart.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

class CHtmlLiteTrans : public CWinHtmlT<CHtmlLiteTrans>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlLiteTrans>;

    explicit CHtmlLiteTrans(GameShell& shell) : Base(FindWindowClass("CHtmlLiteTrans")->page), shell_(shell) {}

    BEGIN_MSG_MAP(CHtmlLiteTrans)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Makes the hidden window for goods of that item type; an open window keeps its kind. Null
    // when the window could not be made.
    HWND Open(int32_t itemType, HWND owner);

    // The recommended goods (372): each answer's rows are added to those of the earlier ones, and
    // the first row of the wanted type is shown. Never claimed.
    bool OnProtocol(int replyId, int result) override;

    // The purchase line of the item shown.
    const PurchaseLine& Line() const { return line_; }
    bool Offers() const { return offered_; }
    const std::vector<ShopItemInfo>& Rows() const { return rows_; }
    HWND Page() const;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    void Show(const ShopItemInfo& row);

    GameShell& shell_;
    std::vector<ShopItemInfo> rows_;
    PurchaseLine line_;
    // Whether this window shows an item: a line kept from an earlier window is not bought.
    bool offered_ = false;
    int32_t itemType_ = 1;
};
