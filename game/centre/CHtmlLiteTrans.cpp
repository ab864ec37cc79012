/*
 * Offers and buys one recommended item. Open stores the wanted type and creates the window,
 * OnCreate requests the goods, and OnProtocol joins the answer with the item table and passes the
 * first matching row to Show. Show fills the page and line_, which the buy click sends. Rows and
 * line outlive a window, so offered_ is reset at each creation.
 */
#include "game/centre/CHtmlLiteTrans.h"

#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "ui/PageHelpers.h"

HWND CHtmlLiteTrans::Page() const
{
    return pageWindow_ && ::IsWindow(pageWindow_->m_hWnd) ? pageWindow_->m_hWnd : nullptr;
}

HWND CHtmlLiteTrans::Open(int32_t itemType, HWND owner)
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        return m_hWnd;
    // Must be set before Create, since OnProtocol matches the goods requested in OnCreate against
    // it.
    itemType_ = itemType;
    if (!Create(owner, 0))
        return nullptr;
    return m_hWnd;
}

LRESULT CHtmlLiteTrans::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    offered_ = false;
    shell_.GameClient().GetRecommandItems();
    CenterOnOwner(m_hWnd);
    // Only shop and quantity are fixed here; Show adds the item id.
    line_.shop = 0;
    line_.quantity = 0;
    return result;
}

bool CHtmlLiteTrans::OnProtocol(int replyId, int result)
{
    if (replyId != kRepGetRecommandItems || !m_hWnd || result != 0)
        return false;
    std::vector<ShopItem> entries;
    shell_.GameClient().GetRecommandItemList(entries);
    const std::vector<ShopItemInfo> received =
        JoinShopEntries(entries, [this](int32_t itemId, ItemInfo& out) { return shell_.ItemRecord(itemId, out); });
    rows_.insert(rows_.end(), received.begin(), received.end());
    for (const ShopItemInfo& row : rows_) {
        if (row.item.type == itemType_) {
            Show(row);
            break;
        }
    }
    return false;
}

void CHtmlLiteTrans::Show(const ShopItemInfo& row)
{
    line_.itemId = row.entry.itemId;
    offered_ = true;
    // A non-zero gold price wins, and the coin picture below follows the same test: gold 0 and
    // copper 300 show 300 with the copper picture.
    const int32_t price = row.entry.goldPrice != 0 ? row.entry.goldPrice : row.entry.copperPrice;
    HWND page = Page();
    if (!page)
        return;
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(page, &root);
    ReplaceNumberInLeafTexts(root, "$moneynum", price);
    // The price's own element shows the price of a later answer too.
    SetNumberById(page, "moneynum", price);
    SetTextById(page, "itemname", row.item.name.c_str());
    SetAttributeById(page, "moneytype", "src", row.entry.goldPrice != 0 ? "image//jinbS.PNG" : "image/tongbS.png");
    SetAttributeById(page, "itemimage", "src", row.item.icon.c_str());
    UpdateRootElement(page);
}

LRESULT CHtmlLiteTrans::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    if (lstrcmpiA(id.c_str(), "buyanduse") == 0) {
        // Until Show has run for this window, the click does nothing.
        if (offered_)
            shell_.GameClient().BuyItem({line_});
    } else if (lstrcmpiA(id.c_str(), "idcancel") == 0) {
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    }
    return 0;
}
