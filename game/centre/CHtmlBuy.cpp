/*
 * Sells a shop's goods through a cart, with one ShopCart holding both and the page's tables
 * redrawn from it. OpenShop empties the two and asks the server for goods, which arrive later
 * through OnProtocol. Double clicks move items into and out of the cart, and Buy compares its
 * totals with the balances before sending it. purchasePending_ is set by a successful send and
 * cleared by the answer; success empties the cart, a refusal keeps it. The row templates must be
 * loaded before the tables are drawn, so OnCreate loads them first.
 */
#include "game/centre/CHtmlBuy.h"

#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "foundation/core/TextConv.h"
#include "game/centre/CHtmlMirror.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/TableText.h"
#include "net/ProtocolIds.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageHelpers.h"

namespace {

// The server's answer when the shop is closed.
constexpr int kShopClosed = 57;
// The shop that keeps the item preview beside itself for trying clothes on.
constexpr int32_t kClothesShop = 3;
std::u16string WideOf(const char* ansi)
{
    std::u16string wide;
    AnsiToWide(ansi, wide);
    return wide;
}

}  // namespace

HWND CHtmlBuy::Page() const
{
    // The handle is tested as well as the pointer, because the page object can still be there when
    // its window is gone.
    return pageWindow_ && ::IsWindow(pageWindow_->m_hWnd) ? pageWindow_->m_hWnd : nullptr;
}

void CHtmlBuy::LoadRowTemplates()
{
    // Cleared first, so nothing of an earlier window's templates is left over if loading supplies
    // nothing.
    shopRow_.clear();
    cartRow_.clear();
    LoadShopRowTemplates(shopRow_, cartRow_);
}

LRESULT CHtmlBuy::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    LoadRowTemplates();
    const LRESULT result = Base::OnCreate(nullptr);
    // The object outlives its windows, so a cart left from the last visit is dropped here. The
    // goods are not touched; OpenShop clears those.
    cart_.ClearCart();
    RenderCart();
    ShowTotals();
    ShowShopName();
    return result;
}

void CHtmlBuy::OpenShop(int32_t shopType)
{
    // The pet hears of it (without an own pet nothing listens).
    shell_.FireEvent("openshop");
    shell_.SetBoardInt("shoptype", shopType);
    cart_.ClearCart();
    RenderCart();
    ShowTotals();
    // The emptied table is drawn before the request goes out, so the previous shop's goods do not
    // stay on the page while the answer is awaited.
    cart_.ClearGoods();
    RenderShopTable();
    // Set before the calls below, since ShowShopName and ShowMirror read the member and not the
    // parameter.
    shopType_ = shopType;
    // A page without that many titles keeps the one it shows.
    SelectTitle(static_cast<unsigned>(ShopKindOf(shopType).title));
    ShowShopName();
    // The request carries the shopId from the shop's record, which is a separate value from the
    // shop type used in this class.
    shell_.GameClient().GetShopItems(ShopKindOf(shopType).shopId, 0, 0);
    ShowMirror();
}

CHtmlMirror* CHtmlBuy::OpenMirror() const
{
    // The finder may never have been set, and calling an empty std::function throws, so it is
    // tested before the call.
    CHtmlMirror* mirror = findMirror_ ? findMirror_() : nullptr;
    return mirror && mirror->IsOpen() ? mirror : nullptr;
}

void CHtmlBuy::ShowMirror()
{
    // Asks the finder directly, not through OpenMirror: the clothes shop must also be able to show
    // a preview that has no window yet.
    CHtmlMirror* mirror = findMirror_ ? findMirror_() : nullptr;
    if (!mirror)
        return;
    if (shopType_ != kClothesShop)
        mirror->HideIfOpen();
    else
        mirror->ShowBeside(m_hWnd, true);
}

void CHtmlBuy::OnSkinDragStart()
{
    // Hidden, not destroyed: the window goes on existing, so OpenMirror still finds it when the
    // drag ends.
    if (CHtmlMirror* mirror = OpenMirror())
        mirror->HideIfOpen();
}

void CHtmlBuy::OnSkinDragEnd()
{
    // A preview without a window yields null here, so the end of a drag does not bring back one
    // that has been closed.
    CHtmlMirror* mirror = OpenMirror();
    if (mirror && shopType_ == kClothesShop)
        mirror->ShowBeside(m_hWnd, true);
}

void CHtmlBuy::OnFinalMessage(HWND window)
{
    if (CHtmlMirror* mirror = OpenMirror())
        mirror->DestroyWindow();
    Base::OnFinalMessage(window);
}

void CHtmlBuy::ShowShopName()
{
    if (HELEMENT name = PageElementById(Page(), "shopname"))
        SetElementHtmlAnsi(name, ShopKindOf(shopType_).name);
}

// The tables are laid out when the page is next drawn or asked where something is, not each
// time one is written: opening a shop writes both more than once before anything shows.
void CHtmlBuy::RenderShopTable()
{
    const std::string html = cart_.ShopTableHtml(shopRow_);
    if (HELEMENT table = PageElementById(Page(), "shoptable"))
        SetElementHtmlAnsi(table, html.c_str());
}

void CHtmlBuy::RenderCart()
{
    const std::string html = cart_.CartHtml(cartRow_);
    if (HELEMENT table = PageElementById(Page(), "buytable"))
        SetElementHtmlAnsi(table, html.c_str());
}

void CHtmlBuy::ShowTotals()
{
    HWND page = Page();
    if (!page)
        return;
    int64_t amount = 0;
    const char* icon = nullptr;
    // One amount and one icon are shown even if the cart has totals in several currencies; Buy
    // checks all three separately.
    LargestTotal(cart_.Totals(), amount, icon);
    SetTextById(page, "copper", std::to_string(amount).c_str());
    SetAttributeById(page, "money", "src", icon);
}

void CHtmlBuy::Notice(const char* title, const char* text)
{
    shell_.ShowBuyResult(m_hWnd, WideOf(title), WideOf(text));
}

void CHtmlBuy::AddToCart(int32_t itemId)
{
    switch (cart_.Add(itemId, shopType_)) {
    case ShopCart::AddResult::kUnknownItem: return;
    case ShopCart::AddResult::kNoStock: shell_.ShowMessage(m_hWnd, "该商品没有库存了！", "提示", 0); return;
    case ShopCart::AddResult::kAdded: break;
    }
    // An added item redraws the goods as well as the cart, whereas Remove reports through
    // shopChanged whether the goods need it.
    RenderShopTable();
    RenderCart();
    ShowTotals();
}

void CHtmlBuy::RemoveFromCart(int32_t itemId)
{
    bool shopChanged = false;
    if (!cart_.Remove(itemId, shopType_, shopChanged))
        return;
    if (shopChanged)
        RenderShopTable();
    RenderCart();
    ShowTotals();
}

void CHtmlBuy::Buy()
{
    // One purchase at a time: the cart is emptied only by the answer, so a second press would
    // buy everything again.
    if (purchasePending_)
        return;
    if (cart_.Lines().empty()) {
        Notice("提示", "请先选择商品！");
        return;
    }
    const ShopTotals totals = cart_.Totals();
    // Stays null when no profile is supplied. The balances then count as 0, so a cart costing 30
    // gold is turned away here and no request is sent.
    UserProfile* balances = nullptr;
    shell_.GameClient().GetProfileData(balances);
    const int64_t gold = balances ? balances->gold : 0;
    const int64_t badges = balances ? balances->badges : 0;
    const int64_t copper = balances ? balances->copper : 0;
    // A total equal to the balance passes: 500 against 500 goes on, 501 does not. The checks stop
    // at the first shortage, so a cart short of gold and copper reports only gold.
    if (totals.gold > gold) {
        Notice("提示", "金币不够呀！得先去赚钱哦！");
        return;
    }
    if (totals.badges > badges) {
        Notice("提示", "徽章不够呀！得先去赚钱哦！");
        return;
    }
    if (totals.copper > copper) {
        Notice("提示", "铜币不够呀！得先去赚钱哦！");
        return;
    }
    // A request that could not be handed to the connection gets no answer: nothing waits for it.
    purchasePending_ = shell_.GameClient().BuyItem(cart_.Purchase());
}

bool CHtmlBuy::OnProtocol(int replyId, int result)
{
    if (replyId == kRepGetShopItems) {
        if (result == 0) {
            std::vector<ShopItem> entries;
            shell_.GameClient().GetShopItemList(entries);
            // The server's entries are joined with the item records that the shell looks up. The
            // goods are stored even without a window; only the drawing needs one.
            cart_.SetGoods(JoinShopEntries(
                entries, [this](int32_t itemId, ItemInfo& out) { return shell_.ItemRecord(itemId, out); }));
            if (m_hWnd)
                RenderShopTable();
        } else if (result == kShopClosed) {
            shell_.ShowMessage(m_hWnd, "该店铺现在不营业哦，过段时间再来吧！", "提示", 0);
        }
        return true;
    }
    // A purchase answer that this object is not waiting for is ignored, so it neither empties the
    // cart nor shows a notice.
    if (replyId != kRepBuyItem || !purchasePending_)
        return false;
    shell_.FireEvent("buyitem");
    shell_.SetBoardInt("shoptype", shopType_);
    shell_.SetBoardInt("result", result);
    // Cleared before the result is looked at, so both a success and a refusal allow the next
    // purchase.
    purchasePending_ = false;
    if (result != 0) {
        Notice("购买完成！", "购买道具失败！");
        return false;
    }
    // The cart is emptied even if the window has closed meanwhile; just the redraw and the refresh
    // messages depend on it.
    cart_.ClearCart();
    if (m_hWnd) {
        RenderCart();
        ShowTotals();
        PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
        PostToOtherWindows(kHtmlRefreshMessage, 2, 0);
    }
    std::vector<PackageItem> bought;
    std::vector<std::pair<int32_t, int32_t>> refused;
    // A successful answer can still list refused items, so the notice gives both numbers.
    shell_.GameClient().GetBuyResult(bought, refused);
    // These count pieces, not entries: bought entries of 3 and 2 make 5. The 64-bit sums leave
    // room for adding many 32-bit counts.
    int64_t boughtCount = 0, refusedCount = 0;
    for (const PackageItem& entry : bought)
        boughtCount += entry.count;
    for (const auto& entry : refused)
        refusedCount += entry.second;
    const std::string text = "成功购买物品" + std::to_string(boughtCount) + "件，失败" + std::to_string(refusedCount) +
                             "件。<br>我们的商品都很好销，在您犹豫的瞬间，可能已被其它用户抢购了！";
    Notice("购买完成！", text.c_str());
    return false;
}

LRESULT CHtmlBuy::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const std::string id = NotifiedElementId(lParam);
    int32_t itemId = 0;
    if (wParam == kElementClick) {
        if (id == "buy") {
            // The id's prefix tells which table was hit, and the item's number follows it. A
            // single click on goods matters only in the clothes shop; elsewhere it does nothing.
            Buy();
        } else if (shopType_ == kClothesShop && ItemIdAfter(id, "clickshopitem", itemId)) {
            // Clothes go onto the preview's copy of the pet only.
            if (CHtmlMirror* mirror = OpenMirror())
                mirror->TryOnItem(itemId);
        }
    } else if (wParam == kElementDoubleClick) {
        if (ItemIdAfter(id, "clickshopitem", itemId))
            AddToCart(itemId);
        else if (ItemIdAfter(id, "clickbuyitem", itemId))
            RemoveFromCart(itemId);
    }
    return 0;
}

BOOL CHtmlBuy::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    if (cmd == SELECT_SELECTION_CHANGED && target) {
        const wchar_t* value = htmlayout::dom::element(target).get_attribute("value");
        // Accepts exactly one character, 1 or 2: "2" gives '2' - '0' = 2, while "12" fails because
        // its second character is not the terminator. The goods already held are drawn again, with
        // no new request.
        if (value && value[0] >= '1' && value[0] <= '2' && value[1] == 0) {
            cart_.SetSortMode(value[0] - '0');
            RenderShopTable();
        }
        return FALSE;
    }
    // The sinking phase comes before the popup is shown, which leaves time to fill it.
    if (cmd == (POPUP_REQUEST | SINKING) && source && target) {
        const std::string id = ElementIdOf(source);
        // The sort controls are kept out because FillTooltip blanks the popup's children before it
        // looks at the id, which would wipe their own popups.
        if (id != "sort1" && id != "sort2")
            FillTooltip(source, target);
    }
    return FALSE;
}

void CHtmlBuy::FillTooltip(HELEMENT element, HELEMENT popup)
{
    htmlayout::dom::element tip(popup);
    // Old texts go first, so an element that is neither goods nor a cart line leaves a blank tip
    // and not the last item's.
    for (unsigned i = 0; i < tip.children_count(); ++i)
        tip.child(i).set_text(L"", 0);
    const std::string id = ElementIdOf(element);
    int32_t itemId = 0;
    std::string html;
    if (ItemIdAfter(id, "clickshopitem", itemId)) {
        const ShopItemInfo* row = cart_.FindGoods(itemId);
        if (!row) {
            // Goods no longer in the list get the same six paragraphs, empty, so the popup keeps
            // its structure. Cart lines use three in the same way.
            html = "<p></p><p></p><p></p><p></p><p></p><p></p>";
        } else {
            const ItemInfo& item = row->item;
            std::string species = "适用宠物：";
            for (int32_t kind : item.list17)
                species += ItemSpeciesWord(kind);
            // The sixth paragraph is present for every shop but has text only in shop type 1.
            html = "<p>" + TablePageText(item.name) + "</p><p>需要等级：" + std::to_string(item.values11to16[5]) +
                   "</p><p>" + species + "</p><p>" + TablePageText(item.texts21to25[1]) + "</p><p>" +
                   item.texts21to25[2] + "</p><p>" + (shopType_ == 1 ? item.texts21to25[3] : std::string()) + "</p>";
        }
    } else if (ItemIdAfter(id, "clickbuyitem", itemId)) {
        const CartItem* line = cart_.FindLine(itemId);
        html = line ? "<p>" + TablePageText(line->item.name) + "</p><p>" + TablePageText(line->item.texts21to25[1]) +
                          "</p><p></p>"
                    : "<p></p><p></p><p></p>";
    } else {
        return;
    }
    SetElementHtmlAnsi(popup, html.c_str());
}
