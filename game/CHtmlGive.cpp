// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"

#include "game/CHtmlGive.h"

#include "foundation/core/HtmlEscape.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextConv.h"
#include "game/CenterOnOwner.h"
#include "game/GameWindowSupport.h"
#include "game/GiftHost.h"
#include "net/ProtocolIds.h"
#include "net/ResultCodes.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

// The value is 7 with the bit 0x8000 added, which marks HTMLayout's sinking phase: the event is
// seen on its way down to the element.
constexpr UINT kPopupRequestSinking = 0x8007;

// The account of an IM address: the part before the at sign.
std::string AccountOf(const std::string& jid)
{
    // Without an at sign find returns npos and substr then keeps the whole text: "abc@host" gives
    // "abc", and "abc" stays "abc".
    return jid.substr(0, jid.find('@'));
}

// The drop-down's option holder: its child whose "type" is "select" (the third child of the
// page's drop-down).
dom::element OptionHolder(const dom::element& select)
{
    // The first match wins. A child without a "type" leaves the text empty and is passed over;
    // when no child matches, the caller gets an invalid element and has to test is_valid.
    for (unsigned i = 0; i < select.children_count(); ++i) {
        dom::element child = select.child(i);
        const wchar_t* type = child.get_attribute("type");
        std::string text;
        if (type)
            WideToAnsi(reinterpret_cast<const char16_t*>(type), text);
        if (text == "select")
            return child;
    }
    return dom::element();
}

}  // namespace

CHtmlGive::CHtmlGive(GameShell& shell, PackageHost* packages, GiftHost* gifts)
    : Base(FindWindowClass("CHtmlGive")->page), shell_(shell), packages_(packages), gifts_(gifts), lists_(packages)
{
}

HWND CHtmlGive::CreateAsChild(HWND parent)
{
    return Create(parent, 0);
}

// The steps depend on each other: the templates are cut before the base receives the page text,
// and the tables can be filled only once the page exists. category_ is not reset, so a window made
// again opens on the category last chosen, and RenderGifts draws what the kept gift list still
// holds.
LRESULT CHtmlGive::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The row templates are cut out of the page, so the page never shows them.
    std::string page = ReadEntryText("ui.zip", GetPageName().c_str());
    packageTemplate_ = CutRowTemplate(page, "<packageitem>", "</packageitem>");
    giftTemplate_ = CutRowTemplate(page, "<giveitem>", "</giveitem>");
    const LRESULT result = page.empty() ? Base::OnCreate(nullptr) : Base::OnCreate(&page);
    CenterOnOwner(m_hWnd);
    lists_.Load(shell_, category_);
    FillBuddyList();
    RenderPackage();
    RenderGifts();
    return result;
}

// Routes clicks by element id; other notifications are ignored. Tabs are tried first, then the
// rows of both tables. The "give" button is compared as a whole id, so a row id that begins with
// "giveitem" cannot set off the sending.
LRESULT CHtmlGive::OnHtmlCommand(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (!notify || notify->code != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    // A negative category means that the id is not a tab.
    if (const int category = TradeCategoryOfTab(id); category >= 0) {
        SelectCategory(category);
        return 0;
    }
    int key = 0;
    if (TradeKeyAfter(id, "packageitem", key))
        MoveToGift(key);
    else if (TradeKeyAfter(id, "giveitem", key))
        MoveBack(key);
    else if (id == "give")
        Give();
    return 0;
}

// Only a refresh with wParam 0 or 1 concerns the package. Any other value, such as the 2 the sell
// window also posts after a sale, changes nothing here.
LRESULT CHtmlGive::OnDataChanged(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // Items used or worn elsewhere: the package list follows, the gift list stays.
    if ((wParam == 0 || wParam == 1) && Shown()) {
        lists_.Load(shell_, category_);
        RenderPackage();
    }
    return 0;
}

// Choosing the current category again does nothing, so neither the event nor the reload is
// repeated. Valid values run from 0 to kTradeCategories - 1; the check matters because the method
// is public.
void CHtmlGive::SelectCategory(int category)
{
    if (category == category_ || category < 0 || category >= kTradeCategories)
        return;
    category_ = category;
    // The event and the board value are given out only while there is an own pet; the lists are
    // reloaded and redrawn either way.
    PackageHost* host = packages_;
    if (host && host->HasOwnPet()) {
        shell_.FireEvent("opengiftbox");
        shell_.SetBoardInt("giftboxtype", category_);
    }
    lists_.Load(shell_, category_);
    RenderPackage();
    RenderGifts();
}

// Fills the drop-down from the roster as it stands when the window is created. Caption and options
// are emptied before the roster is looked at, so an empty roster leaves no old names from the page
// behind.
void CHtmlGive::FillBuddyList()
{
    HELEMENT selectElement = PageElementById(Page(), "select");
    if (!selectElement)
        return;
    dom::element select(selectElement);
    dom::element caption = select.children_count() > 0 ? select.child(0) : dom::element();
    dom::element holder = OptionHolder(select);
    if (caption.is_valid())
        caption.set_text(L"", 0);
    if (holder.is_valid())
        SetElementHtmlAnsi(holder, "");
    GiftHost* host = gifts_;
    const std::vector<BuddyInfo> roster = host ? host->Roster() : std::vector<BuddyInfo>();
    if (roster.empty())
        return;
    // The first buddy is chosen whatever its state; only buddies online with a pet can be chosen
    // from the list. Names come from the IM server: they go in as text.
    std::string first;
    // The caption is set as plain text and needs only the change of encoding. The options below
    // are assembled as HTML, which is why their names go through PageTextOfUtf8 instead.
    Utf8ToAnsi(AccountOf(roster.front().jid).c_str(), first);
    if (caption.is_valid()) {
        std::u16string wide;
        AnsiToWide(first.c_str(), wide);
        caption.set_text(reinterpret_cast<const wchar_t*>(wide.c_str()), wide.size());
    }
    std::string options;
    for (const BuddyInfo& card : roster) {
        // Presence 0 or an empty pet name keeps a buddy out of the options, though the first of
        // the roster still stands in the caption.
        if (card.presence == 0 || card.PetName().empty())
            continue;
        const std::string account = PageTextOfUtf8(AccountOf(card.jid));
        options += "<option value=\"" + account + "\">" + account + "</option>";
    }
    if (holder.is_valid())
        SetElementHtmlAnsi(holder, options.c_str());
    select.update();
}

// Does nothing without a page window, so callers may use it while the box is closed. The tabs are
// marked here too, which keeps the highlighted tab in step with the rows.
void CHtmlGive::RenderPackage()
{
    HWND page = Page();
    if (!page)
        return;
    if (HELEMENT table = PageElementById(page, "packagetable"))
        SetElementHtmlAnsi(table, lists_.PackageTable(packageTemplate_, "packageitem").c_str());
    MarkTradeTabs(page, category_);
    UpdateRootElement(page);
}

void CHtmlGive::RenderGifts()
{
    HWND page = Page();
    if (!page)
        return;
    if (HELEMENT table = PageElementById(page, "givetable"))
        SetElementHtmlAnsi(table, lists_.ChosenTable(giftTemplate_, "giveitem").c_str());
    UpdateRootElement(page);
}

// Code 16, for instance, gives "赠送失败！钱不够。". A code outside the table falls through to
// ResultCodeText, with the number itself added in brackets, so an unexpected answer can still be
// told apart.
std::string CHtmlGive::RefusalText(int result)
{
    // The server's reasons as the giver reads them.
    static const struct {
        int code;
        const char* reason;
    } kReasons[] = {
        {1, "对方的背包放不下了。"},
        {8, "赠送的内容不对。"},
        {14, "和服务器的连接出了问题，请稍后再试。"},
        {16, "钱不够。"},
        {21, "对方还没有游戏帐号。"},
        {25, "对方不在线。"},
        {26, "不能送给自己，或者没有选择宠物。"},
        {27, "道具不够，或者正穿在身上。"},
        {51, "有的道具不可以赠送。"},
    };
    std::string text = "赠送失败！";
    for (const auto& entry : kReasons) {
        if (entry.code == result)
            return text + entry.reason;
    }
    return text + ResultCodeText(result) + "（" + std::to_string(result) + "）";
}

void CHtmlGive::Tell(const char* text)
{
    shell_.ShowMessage(m_hWnd, text, "提示", 0);
}

// A key that is no longer in the package list is ignored. The check for items that may not change
// hands comes before Choose, so a refused item never enters the gift list; both tables are redrawn
// because a piece leaves one and joins the other.
void CHtmlGive::MoveToGift(int key)
{
    const PackageItemInfo* row = lists_.FindPackageRow(key);
    if (!row)
        return;
    // Column 8 of the item table: whether the item may change hands.
    if (!row->item.flag9) {
        Tell("该道具不可以赠送哦！");
        return;
    }
    if (!lists_.Choose(key))
        return;
    RenderPackage();
    RenderGifts();
}

// The gift list can hold pieces from several categories, so PutBack is also told whether this one
// belongs to the category now on show.
void CHtmlGive::MoveBack(int key)
{
    if (!lists_.PutBack(key, lists_.ListedInCategory(key, category_)))
        return;
    RenderPackage();
    RenderGifts();
}

// Checks the receiver first, then the list, and sends nothing if either is empty. The gift list is
// left alone here: it is emptied only by a successful reply, so a failed attempt can be repeated.
void CHtmlGive::Give()
{
    std::string account;
    // The receiver is the text shown in the drop-down's caption, its first child, and not the
    // value of an option. FillBuddyList must therefore put the bare account there.
    if (HELEMENT selectElement = PageElementById(Page(), "select")) {
        dom::element select(selectElement);
        if (select.children_count() > 0)
            WideToAnsi(select.child(0).text().c_str(), account);
    }
    if (account.empty()) {
        Tell("你想送给谁呢！");
        return;
    }
    // One line for each chosen row, with its count: three pieces in one row make a single line
    // with count 3.
    std::vector<GiftLine> lines;
    for (const PackageItemInfo& row : lists_.ChosenRows())
        lines.push_back(GiftLine{row.entry.entryId, row.entry.itemId, row.entry.count});
    if (lines.empty()) {
        Tell("请先选择道具！");
        return;
    }
    // True only means that the request went out. The outcome is told later, through OnProtocol and
    // OnGiveReply.
    if (!shell_.GameClient().PresentItem(account, lines)) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "gift box: the gift could not be sent: %s\n",
            shell_.GameClient().InputError().c_str());
        Tell("赠送失败！");
    }
}

// Returns true for the replies used up here. A package reply that no gift is waiting for returns
// false, since it was asked for elsewhere.
bool CHtmlGive::OnProtocol(int replyId, int result)
{
    if (replyId == kRepPresentItem) {
        OnGiveReply(result);
        return true;
    }
    // The package read again after a gift: only now do the other windows reload from it.
    if (replyId == kRepGetPackage && refreshPending_) {
        // Cleared so that later package replies are no longer taken for the answer to this gift.
        refreshPending_ = false;
        shell_.RebuildOwnItems();
        PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
        return true;
    }
    return false;
}

// A refusal ends early and keeps the gift list for another try. The reply may arrive after the
// window was closed, so the list is emptied in any case but drawn only when shown.
void CHtmlGive::OnGiveReply(int result)
{
    PackageHost* host = packages_;
    if (host && host->HasOwnPet()) {
        shell_.FireEvent("giveitem");
        shell_.SetBoardInt("result", result);
    }
    if (result != 0) {
        Tell(RefusalText(result).c_str());
        return;
    }
    lists_.ClearChosen();
    if (Shown())
        RenderGifts();
    // The gift reply carries no package: the client's copy still holds the given pieces until the
    // server's package replaces it.
    if (shell_.GameClient().GetPackage()) {
        // Set only when the request went out. In the other branch no package reply would ever end
        // the wait, so the other windows are told at once.
        refreshPending_ = true;
    } else {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
            "gift box: the package could not be asked for after the gift\n");
        PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    }
    Tell("赠送成功！");
}

// The drop-down is left out because its popup is its own option list, which a tip would overwrite.
// FALSE lets the event travel on.
BOOL CHtmlGive::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    if (cmd == kPopupRequestSinking && source && target && ElementIdOf(source) != "select")
        FillTooltip(source, target);
    return FALSE;
}

// The prefix of the id decides which list the row is looked up in; an element that is no row gets
// the tip call with a null row.
void CHtmlGive::FillTooltip(HELEMENT element, HELEMENT popup)
{
    const std::string id = ElementIdOf(element);
    int key = 0;
    if (TradeKeyAfter(id, "packageitem", key))
        FillItemTip(popup, lists_.FindPackageRow(key), category_, 6, false);
    else if (TradeKeyAfter(id, "giveitem", key))
        FillChosenTip(popup, lists_.FindChosenRow(key));
    else
        FillItemTip(popup, nullptr, category_, 0, false);
}
