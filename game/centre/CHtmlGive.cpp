#include "game/centre/CHtmlGive.h"

#include "foundation/core/HtmlEscape.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextConv.h"
#include "game/centre/GiftHost.h"
#include "game/kit/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/PageHelpers.h"

namespace dom = htmlayout::dom;

namespace {

const TradeMode kGiftMode{
    "CHtmlGive", "giveitem", "givetable", "give",
    // Category event and board value; no total; only items that may change hands.
    "opengiftbox", "giftboxtype", nullptr, "该道具不可以赠送哦！",
    // The own items stay; sinking popups only, the buddy list keeps its own; clothes tips as others.
    false, false, "select", 6, false};

// The account of an IM address: the part before the at sign.
std::string AccountOf(const std::string& jid)
{
    return jid.substr(0, jid.find('@'));
}

// The drop-down's option holder: its child whose "type" is "select" (the third child of the
// page's drop-down).
dom::element OptionHolder(const dom::element& select)
{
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
    : TradeWindow(shell, kGiftMode, packages), gifts_(gifts)
{
}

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
    Utf8ToAnsi(AccountOf(roster.front().jid).c_str(), first);
    if (caption.is_valid()) {
        std::u16string wide;
        AnsiToWide(first.c_str(), wide);
        caption.set_text(reinterpret_cast<const wchar_t*>(wide.c_str()), wide.size());
    }
    std::string options;
    for (const BuddyInfo& card : roster) {
        if (card.presence == 0 || card.PetName().empty())
            continue;
        const std::string account = PageTextOfUtf8(AccountOf(card.jid));
        options += "<option value=\"" + account + "\">" + account + "</option>";
    }
    if (holder.is_valid())
        SetElementHtmlAnsi(holder, options.c_str());
    select.update();
}

void CHtmlGive::Send()
{
    std::string account;
    if (HELEMENT selectElement = PageElementById(Page(), "select")) {
        dom::element select(selectElement);
        if (select.children_count() > 0)
            WideToAnsi(select.child(0).text().c_str(), account);
    }
    if (account.empty()) {
        Tell("你想送给谁呢！");
        return;
    }
    std::vector<GiftLine> lines;
    for (const PackageItemInfo& row : lists_.ChosenRows())
        lines.push_back(GiftLine{row.entry.entryId, row.entry.itemId, row.entry.count});
    if (lines.empty()) {
        Tell("请先选择道具！");
        return;
    }
    if (!shell_.GameClient().PresentItem(account, lines)) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "gift box: the gift could not be sent: %s\n",
            shell_.GameClient().InputError().c_str());
        Tell("赠送失败！");
    }
}

bool CHtmlGive::OnProtocol(int replyId, int result)
{
    if (replyId == kRepPresentItem) {
        OnGiveReply(result);
        return true;
    }
    // The package read again after a gift: only now do the other windows reload from it.
    if (replyId == kRepGetPackage && refreshPending_) {
        refreshPending_ = false;
        shell_.RebuildOwnItems();
        PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
        return true;
    }
    return false;
}

void CHtmlGive::OnGiveReply(int result)
{
    if (OwnPet()) {
        shell_.FireEvent("giveitem");
        shell_.SetBoardInt("result", result);
    }
    if (result != 0) {
        Tell("赠送失败！");
        return;
    }
    ClearChosen();
    // The gift reply carries no package: the client's copy still holds the given pieces until the
    // server's package replaces it.
    if (shell_.GameClient().GetPackage()) {
        refreshPending_ = true;
    } else {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
            "gift box: the package could not be asked for after the gift\n");
        PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    }
    Tell("赠送成功！");
}
