// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"

#include "game/CHtmlSell.h"

#include "foundation/core/Log.h"
#include "game/CenterOnOwner.h"
#include "game/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace {

constexpr UINT kPopupRequest = 7;
// The same request in the sinking phase: 7 with the bit 0x8000 added gives 0x8007.
constexpr UINT kPopupRequestSinking = 0x8007;
constexpr int kWardrobe = 1;

}  // namespace

CHtmlSell::CHtmlSell(GameShell& shell, PackageHost* packages)
    : Base(FindWindowClass("CHtmlSell")->page), shell_(shell), packages_(packages), lists_(packages)
{
}

HWND CHtmlSell::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

// The templates have to be cut before the base receives the page text, and the lists drawn after
// the page exists. category_ and the chosen pieces are not reset, so tables and total show what
// the object still holds.
LRESULT CHtmlSell::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The row templates are cut out of the page, so the page never shows them.
    std::string page = ReadEntryText("ui.zip", GetPageName().c_str());
    packageTemplate_ = CutRowTemplate(page, "<packageitem>", "</packageitem>");
    sellTemplate_ = CutRowTemplate(page, "<sellitem>", "</sellitem>");
    const LRESULT result = page.empty() ? Base::OnCreate(nullptr) : Base::OnCreate(&page);
    CenterOnOwner(m_hWnd);
    lists_.Load(shell_, category_);
    RenderPackageTable();
    RenderSellTable();
    ShowTotal();
    return result;
}

// Routes clicks by element id. "sell" is compared as a whole, so a row id beginning with
// "sellitem" does not start a sale; a negative category means that the id is no tab.
LRESULT CHtmlSell::OnHtmlCommand(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (!notify || notify->code != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    int key = 0;
    if (id == "sell")
        Sell();
    else if (const int category = TradeCategoryOfTab(id); category >= 0)
        ChangeCategory(category);
    else if (TradeKeyAfter(id, "packageitem", key))
        MoveToSellList(key);
    else if (TradeKeyAfter(id, "sellitem", key))
        MoveToPackage(key);
    return 0;
}

// The values 0 and 1 stand for changes that touch the package. The total needs no new count,
// because the chosen pieces are left alone.
LRESULT CHtmlSell::OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // Items used or worn elsewhere: the package list follows, the sell list stays.
    if ((wParam == 0 || wParam == 1) && Shown()) {
        lists_.Load(shell_, category_);
        RenderPackageTable();
    }
    return 0;
}

// Ignores the current category and anything outside 0 to kTradeCategories - 1. Only the package
// table is drawn again: the sell list does not depend on the category.
void CHtmlSell::ChangeCategory(int category)
{
    if (category == category_ || category < 0 || category >= kTradeCategories)
        return;
    category_ = category;
    PackageHost* host = packages_;
    if (host && host->HasOwnPet()) {
        shell_.FireEvent("opencallback");
        shell_.SetBoardInt("callbacktype", category_);
    }
    lists_.Load(shell_, category_);
    RenderPackageTable();
}

void CHtmlSell::RenderPackageTable()
{
    HWND page = Page();
    if (!page)
        return;
    if (HELEMENT table = PageElementById(page, "packagetable"))
        SetElementHtmlAnsi(table, lists_.PackageTable(packageTemplate_, "packageitem").c_str());
    MarkTradeTabs(page, category_);
    UpdateRootElement(page);
}

void CHtmlSell::RenderSellTable()
{
    HWND page = Page();
    if (!page)
        return;
    if (HELEMENT table = PageElementById(page, "selltable"))
        SetElementHtmlAnsi(table, lists_.ChosenTable(sellTemplate_, "sellitem").c_str());
    UpdateRootElement(page);
}

// The sum is worked out anew from the chosen rows at each call, so there is no running total to
// keep in step; whoever changes those rows has to call this afterwards.
void CHtmlSell::ShowTotal()
{
    HWND page = Page();
    if (!page)
        return;
    SetTextById(page, "money", std::to_string(lists_.ChosenSaleValue()).c_str());
    UpdateRootElement(page);
}

void CHtmlSell::Tell(const char* text)
{
    shell_.ShowMessage(m_hWnd, text, "提示", 0);
}

// The pending flag is tested first, so Choose is not even called, and moves nothing, while a sale
// is under way. A piece that cannot be chosen causes no redraw.
void CHtmlSell::MoveToSellList(int key)
{
    // The pieces sent stay as they were sent until the answer.
    if (salePending_ || !lists_.Choose(key))
        return;
    shell_.RebuildOwnItems();
    RenderPackageTable();
    RenderSellTable();
    ShowTotal();
}

void CHtmlSell::MoveToPackage(int key)
{
    // Looking the row up first means that an outdated key costs neither a rebuild nor a redraw.
    if (salePending_ || !lists_.FindChosenRow(key))
        return;
    PackageHost* host = packages_;
    const bool ownPet = host && host->HasOwnPet();
    if (ownPet)
        shell_.RebuildOwnItems();
    // Without an own pet the second argument is false and the category is not looked up. With one,
    // the own items have been rebuilt just before.
    lists_.PutBack(key, ownPet && lists_.ListedInCategory(key, category_));
    RenderPackageTable();
    RenderSellTable();
    ShowTotal();
}

// Sends the chosen pieces and leaves the list as it is; OnSellReply empties it when the server
// agrees.
void CHtmlSell::Sell()
{
    // One sale at a time: pressing again before the answer would sell the same pieces twice.
    if (salePending_)
        return;
    // The request has no counts, so an entry id is repeated once per piece: entry 5 with count 3
    // and entry 9 with count 1 become 5, 5, 5, 9.
    std::vector<int32_t> keys;
    for (const PackageItemInfo& row : lists_.ChosenRows()) {
        for (int i = 0; i < row.entry.count; ++i)
            keys.push_back(row.entry.entryId);
    }
    if (keys.empty()) {
        Tell("请先选择道具！");
        return;
    }
    // The lock is set only when the request went out. After a failed sending no reply would come
    // to release it, and the user can press again.
    if (shell_.GameClient().SellItem(keys)) {
        salePending_ = true;
    } else {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "sell window: the sale could not be sent\n");
        Tell("出售失败！");
    }
}

// True means that the reply was used up here; anything but the answer to a sale is left to others.
bool CHtmlSell::OnProtocol(int replyId, int result)
{
    if (replyId != kRepSellItem)
        return false;
    OnSellReply(result);
    return true;
}

// The lock is released before the result is looked at, so a refused sale also frees both lists. In
// that case the chosen pieces stay for another try.
void CHtmlSell::OnSellReply(int result)
{
    salePending_ = false;
    PackageHost* host = packages_;
    if (host && host->HasOwnPet()) {
        shell_.FireEvent("sellitem");
        shell_.SetBoardInt("result", result);
    }
    if (result != 0) {
        Tell("出售失败！");
        return;
    }
    // The client has already taken the sold pieces out of its package and stored the balances.
    lists_.ClearChosen();
    // The answer may come after the window was closed; the list is then emptied without drawing.
    if (Shown()) {
        RenderSellTable();
        ShowTotal();
    }
    // Two refreshes with different values go out: the gift box, for one, reloads its package on 0
    // and ignores 2.
    PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    PostToOtherWindows(kHtmlRefreshMessage, 2, 0);
    Tell("出售成功！");
}

// Both phases of the request fill the popup, provided that source and popup are known. FALSE lets
// the event travel on.
BOOL CHtmlSell::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    if ((cmd == kPopupRequest || cmd == kPopupRequestSinking) && source && target)
        FillPopup(source, target);
    return FALSE;
}

// The id's prefix picks the list to search. An element that is no row passes a null row, and for
// package rows the wardrobe category uses a different number from the others.
void CHtmlSell::FillPopup(HELEMENT element, HELEMENT popup)
{
    const std::string id = ElementIdOf(element);
    int key = 0;
    if (TradeKeyAfter(id, "packageitem", key))
        FillItemTip(popup, lists_.FindPackageRow(key), category_, category_ == kWardrobe ? 7 : 6, true);
    else if (TradeKeyAfter(id, "sellitem", key))
        FillChosenTip(popup, lists_.FindChosenRow(key));
    else
        FillItemTip(popup, nullptr, category_, 0, true);
}
