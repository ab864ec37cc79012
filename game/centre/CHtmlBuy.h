// The shop window on "buy.htm": the goods of one of six shops, a cart collected by double clicks,
// the totals, and buying the whole cart with one purchase request checked against the account's
// three balances first. In the clothes shop the item preview stands beside it and a click on a
// garment tries it on there. The object is kept by its opener and its window made again for each
// visit; OpenShop fills it with a shop's goods.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "game/centre/ShopCart.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

class CHtmlMirror;

class CHtmlBuy : public CWinHtmlT<CHtmlBuy>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlBuy>;

    explicit CHtmlBuy(GameShell& shell, int32_t shopType = 1)
        : Base(FindWindowClass("CHtmlBuy")->page), shell_(shell), shopType_(shopType)
    {
    }

    BEGIN_MSG_MAP(CHtmlBuy)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Where the item preview is found (its opener keeps it); null or none: no preview.
    using MirrorFinder = std::function<CHtmlMirror*()>;
    void SetMirrorFinder(MirrorFinder finder) { findMirror_ = std::move(finder); }

    // Stores the shop type for the next OpenShop.
    void SetShopType(int32_t shopType) { shopType_ = shopType; }
    // Empties cart and goods, shows the shop's title and name and asks the server for its goods;
    // the clothes shop shows the item preview beside itself, the others hide it.
    void OpenShop(int32_t shopType);

    // The list (364, claimed always) and, while a purchase is pending, its answer (338, left to
    // later receivers too).
    bool OnProtocol(int replyId, int result) override;
    // The sort order's choice and the goods' tool tips.
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);
    // The preview goes with the window (and the try-on with it); the object stays with its opener.
    void OnFinalMessage(HWND window) override;
    // The preview makes way while the window is dragged and comes back beside it after.
    void OnSkinDragStart();
    void OnSkinDragEnd();

    void AddToCart(int32_t itemId);
    void RemoveFromCart(int32_t itemId);
    // Checks the cart against the balances and sends it; nothing while a purchase is pending.
    void Buy();
    // The popup's paragraphs for the goods or cart line the element stands for.
    void FillTooltip(HELEMENT element, HELEMENT popup);

    const ShopCart& Cart() const { return cart_; }
    int32_t ShopType() const { return shopType_; }
    bool PurchasePending() const { return purchasePending_; }
    HWND Page() const;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    void LoadRowTemplates();
    void RenderShopTable();
    void RenderCart();
    void ShowTotals();
    void ShowShopName();
    void Notice(const char* title, const char* text);
    // The preview whose window exists, or null.
    CHtmlMirror* OpenMirror() const;
    void ShowMirror();

    GameShell& shell_;
    ShopCart cart_;
    std::string shopRow_;
    std::string cartRow_;
    int32_t shopType_;
    bool purchasePending_ = false;
    MirrorFinder findMirror_;
};
