/*
 * Finds other players through the game server and lets the user act on one of them. Search sends
 * the typed names or a profile filter and returns at once; the answer comes later to OnProtocol,
 * which parses its lines into results_ and has ShowResults rebuild the table. A click on a row
 * sets selected_, which AddBuddy and DropIn read through SelectedAccount. EditPage has to cut out
 * the row pattern before OnPageMade captures the empty table, since each rebuild is made from
 * these two texts. OnFinalMessage lets go of the page's elements and texts, so that the same
 * object can make another window.
 */
#include "game/search/CHtmlSearch.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "foundation/core/CBase64.h"
#include "foundation/core/HtmlEscape.h"
#include "foundation/core/Log.h"
#include "foundation/core/ProgramMessages.h"
#include "foundation/core/TextConv.h"
#include "foundation/core/TipFormat.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "net/ProtocolIds.h"
#include "net/SearchCriteria.h"
#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"
#include "ui/PageHelpers.h"

namespace {

constexpr char kTitle[] = "提示";
// The string-table text of a pet below the level for outings.
constexpr char kLevelTooLow[] = "%d级才可以出去玩";
constexpr char kNotIdle[] = "空闲状态才能串门";
constexpr char kAskBuddyFirst[] = "对方还不是你的好友。要先发送好友请求吗？对方同意后才能去串门。";

// Indexed by the type digit: '0' gives catboy.png and '5' cowgirl.png. The order must stay as it
// is, and a new entry needs the range test in PetIconOf widened.
const char* const kPetIcons[] = {"catboy.png", "catgirl.png", "dogboy.png", "doggirl.png", "cowboy.png", "cowgirl.png"};
// A type digit without a picture of its own shows the unknown pet's face.
constexpr char kUnknownPetIcon[] = "petoffline.png";

// Cuts the line at each separator and keeps empty pieces, so that a field's position stays fixed:
// "bob,,Q2F0,3,12,20" still gives six parts, the second one empty. An empty line gives one empty
// part.
std::vector<std::string> SplitKeepingEmpty(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(line.substr(start, at - start));
    // What follows the last separator counts even when it is empty: "a," gives "a" and "".
    parts.push_back(line.substr(start));
    return parts;
}

// A name of the answer: Base64 of UTF-8, in the program's code page.
std::string DecodeName(const std::string& base64)
{
    std::string utf8;
    PublicLib::CBase64().Decode(utf8, base64);
    std::string ansi;
    Utf8ToAnsi(utf8.c_str(), ansi);
    return ansi;
}

// An account the window can make an IM address of ("account@realm"): no blank, control character,
// '@' or '/' that would send the request somewhere else.
bool IsPlainAccount(const std::string& account)
{
    if (account.empty())
        return false;
    // Unsigned, because with a signed char the bytes from 0x80 up would be negative and fall under
    // the test for blanks and control characters.
    for (unsigned char c : account) {
        if (c <= ' ' || c == 0x7F || c == '@' || c == '/')
            return false;
    }
    return true;
}

// Just one character from '0' to '5' may index the table. An empty text, "7" or "12" keeps the
// unknown face, so the server's text does not become part of the path.
std::string PetIconOf(const std::string& typeDigit)
{
    const char* icon = kUnknownPetIcon;
    if (typeDigit.size() == 1 && typeDigit[0] >= '0' && typeDigit[0] <= '5')
        icon = kPetIcons[typeDigit[0] - '0'];
    return std::string("images/friendlist/") + icon;
}

// The filter's sexes: the first two buttons are boy and girl, the third (or none) any.
int SexOfRadio(int index)
{
    return index == 0 || index == 1 ? index : -1;
}

}  // namespace

// The message map asks for this number while it sorts messages, so the name is registered once and
// the number kept.
UINT CHtmlSearch::FocusAccountMessage()
{
    static const UINT message = RegisterWindowMessageA(kSearchFocusAccountName);
    return message;
}

// One object serves one window at a time: a window still up is destroyed, with its results, before
// the next is made.
HWND CHtmlSearch::CreateSearchWindow(HWND parent)
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    return Create(parent, 0);
}

// The item block of the page is the pattern of one result row. It is kept for ShowResults and cut
// from the page, which would otherwise show a row of bare placeholders such as "$nick;".
void CHtmlSearch::EditPage(std::string& page)
{
    rowTemplate_ = TagBlockInner(page, "<item>", "</item>");
    ReplaceTagBlock(page, "<item>", "</item>", std::string());
}

void CHtmlSearch::OnPageMade()
{
    HWND view = Page();
    result_ = htmlayout::dom::element(PageElementById(view, "result"));
    add_ = htmlayout::dom::element(PageElementById(view, "add"));
    dropin_ = htmlayout::dom::element(PageElementById(view, "dropin"));
    selected_ = htmlayout::dom::element();
    results_.clear();
    shown_ = false;

    // The table is kept as text while it has no rows. ShowResults starts from this text each time,
    // so a new answer replaces the rows of the last one instead of adding to them.
    tableMarkup_.clear();
    if (result_.is_valid())
        Utf8ToAnsi(result_.get_html(true).c_str(), tableMarkup_);
    // Rows go just before the table's end.
    const size_t end = tableMarkup_.find("</table>");
    // Without a table end in the text the rows go to its very end.
    insertAt_ = end == std::string::npos ? tableMarkup_.size() : end;
    // One line break before the table's end stays behind the rows: with the end at 200 and a line
    // feed at 199, the rows go in at 199. The test for 0 keeps the look back inside the text.
    if (insertAt_ > 0 && (tableMarkup_[insertAt_ - 1] == '\n' || tableMarkup_[insertAt_ - 1] == '\r'))
        --insertAt_;
    if (result_.is_valid())
        SetElementHtmlAnsi(result_, tableMarkup_.c_str());
    // There is nothing to show or act on before the first answer; ShowResults turns all three on.
    for (htmlayout::dom::element* e : {&result_, &add_, &dropin_})
        ShowElement(*e, false);

    // Made anew for each page, because it is attached to that page's root. Its places come from
    // the travel page's text, not from this page.
    picker_ = std::make_unique<ProvinceCityPicker>(ReadEntryText("ui.zip", "travel.htm"));
    if (HELEMENT root = PageRoot(view))
        picker_->Attach(root);

    // The member and the button have to start alike: the object outlives its windows, and
    // searchType_ may still hold the type chosen in the last one.
    searchType_ = 0;
    SetRadioIndex(view, "searchtype", 0);
    // Index 2 is the button for any sex, which SexOfRadio turns into -1.
    SetRadioIndex(view, "petsex", 2);
    SetRadioIndex(view, "usersex", 2);
    if (HELEMENT account = PageElementById(view, "account"))
        htmlayout::dom::element(account).set_state(STATE_ACTIVE | STATE_FOCUS);
    UpdateRootElement(view);
    CenterOnOwner(m_hWnd);
}

LRESULT CHtmlSearch::OnShow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Left unhandled, so that the message still goes on to the base class.
    handled = FALSE;
    // The typing goes to the account field once the window is up, when it took the activation.
    if (wParam)
        ::PostMessageA(m_hWnd, FocusAccountMessage(), 0, 0);
    return 0;
}

LRESULT CHtmlSearch::OnFocusAccount(UINT, WPARAM, LPARAM, BOOL&)
{
    // GetActiveWindow answers for this thread alone and is null while another program is in front.
    // A window that has lost the activation before the posted message arrives therefore does not
    // take the keyboard.
    const HWND active = ::GetActiveWindow();
    if (active && (active == m_hWnd || active == Page()))
        FocusElementById(Page(), "account");
    return 0;
}

// Ids compare without regard to case. Closing is posted rather than done here, so that the click
// is fully handled before the window goes.
LRESULT CHtmlSearch::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    if (lstrcmpiA(id.c_str(), "search") == 0)
        Search();
    else if (lstrcmpiA(id.c_str(), "idcancel") == 0 || lstrcmpiA(id.c_str(), "close") == 0)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    else if (lstrcmpiA(id.c_str(), "add") == 0)
        AddBuddy();
    else if (lstrcmpiA(id.c_str(), "dropin") == 0)
        DropIn();
    return 0;
}

BOOL CHtmlSearch::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason)
{
    if (picker_ && picker_->OnSelectionChanged(source, target, cmd, reason))
        return TRUE;
    // HTMLayout passes an event down to its element and up again. Leaving out the way down keeps
    // one click from being handled twice.
    if (cmd & SINKING)
        return FALSE;
    htmlayout::dom::element e(source);
    if (!e.is_valid())
        return FALSE;
    if (cmd == BUTTON_STATE_CHANGED) {
        const wchar_t* type = e.get_attribute("type");
        const wchar_t* name = e.get_attribute("name");
        std::string typeText, nameText;
        if (type)
            WideToAnsi(reinterpret_cast<const char16_t*>(type), typeText);
        if (name)
            WideToAnsi(reinterpret_cast<const char16_t*>(name), nameText);
        // Other controls are not followed here, as Search reads them when it needs them. A search
        // type button counts when it is checked now, so one that has just lost its check cannot
        // set the type.
        if (lstrcmpiA(typeText.c_str(), "radio") != 0 || lstrcmpiA(nameText.c_str(), "searchtype") != 0 ||
            !e.get_state(STATE_CHECKED))
            return FALSE;
        std::string value;
        if (const wchar_t* v = e.get_attribute("value"))
            WideToAnsi(reinterpret_cast<const char16_t*>(v), value);
        // A button without a number gives 0, the search by names.
        searchType_ = std::atoi(value.c_str());
        return TRUE;
    }
    if (cmd == TABLE_ROW_CLICK) {
        // The id of a result row is its account. A click on a row without an id clears the choice
        // and disables both buttons.
        const bool hasId = !ElementIdOf(source).empty();
        selected_ = hasId ? e : htmlayout::dom::element();
        EnableActions(hasId);
        return TRUE;
    }
    return FALSE;
}

// Type 0 sends the three names and type 1 the filter; any other type sends nothing.
void CHtmlSearch::Search()
{
    HWND view = Page();
    GameServerHost& client = shell_.GameClient();
    if (searchType_ == 0) {
        // SearchUser takes the owner's nick before the pet's. All three are strings, so a swap
        // would still compile.
        std::string account, petNick, userNick;
        GetValueTextById(view, "account", account);
        GetValueTextById(view, "petnick", petNick);
        GetValueTextById(view, "usernick", userNick);
        // A name the request cannot carry is refused before anything goes out: say why.
        if (!client.SearchUser(account, userNick, petNick) && !client.InputError().empty())
            Box(client.InputError());
        return;
    }
    if (searchType_ != 1)
        return;
    SearchCriteria filter;
    filter.userAgeMin = GetValueIntById(view, "userage_min");
    filter.userAgeMax = GetValueIntById(view, "userage_max");
    filter.petLevelMin = GetValueIntById(view, "petlevel_min");
    filter.petLevelMax = GetValueIntById(view, "petlevel_max");
    filter.petType = GetValueIntById(view, "pettype");
    filter.userSex = SexOfRadio(GetRadioIndex(view, "usersex"));
    filter.petSex = SexOfRadio(GetRadioIndex(view, "petsex"));
    // Without a picker both numbers are 0.
    const std::pair<int, int> place = picker_ ? picker_->GetSelection() : std::pair<int, int>(0, 0);
    // Province and city go into the filter as decimal text. The longest int, "-2147483648", needs
    // 12 characters with its ending zero, so 16 are enough.
    char number[16];
    std::snprintf(number, sizeof number, "%i", place.first);
    filter.province = number;
    std::snprintf(number, sizeof number, "%i", place.second);
    filter.city = number;
    client.SearchUserEx(filter);
}

// True means that the answer was taken here. Both kinds of search are answered alike, so it does
// not matter which one was sent.
bool CHtmlSearch::OnProtocol(int replyId, int result)
{
    if (replyId != kRepSearchUser && replyId != kRepSearchUserEx)
        return false;
    // Without a window the answer is nobody's here.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return false;
    if (result == 0) {
        std::vector<std::string> lines;
        shell_.GameClient().GetSearchResults(lines);
        GameImHost* im = shell_.ImSession();
        // The account is the part before the '@': "ann@realm" gives "ann", and an address without
        // '@' is taken whole. Without an IM session the name is empty and ParseResults leaves
        // nobody out as the own account.
        const std::string own = im ? im->GetMyInfo()->jid.substr(0, im->GetMyInfo()->jid.find('@')) : std::string();
        results_ = ParseResults(lines, own);
        ShowResults();
    } else if (shown_) {
        // A failed search empties a table already on show, so that the old matches do not pass for
        // the new answer. Before the first success there is no table to empty.
        results_.clear();
        ShowResults();
    }
    return true;
}

std::vector<CHtmlSearch::Result> CHtmlSearch::ParseResults(const std::vector<std::string>& lines,
                                                           const std::string& ownAccount)
{
    std::vector<Result> out;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = SplitKeepingEmpty(line, ',');
        // Fields after the sixth are ignored. The account is checked here because it later becomes
        // the row's id and the first half of an IM address.
        if (f.size() < 6 || !IsPlainAccount(f[0])) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "search: a result line left out: %s\n",
                line.c_str());
            continue;
        }
        if (!ownAccount.empty() && lstrcmpiA(f[0].c_str(), ownAccount.c_str()) == 0)
            continue;
        // The order is that of Result's members, not of the line: "bob,Qm9i,Q2F0,3,12,20" becomes
        // type "3", pet nick "Cat", level "12", owner's nick "Bob", account "bob" and age "20".
        out.push_back({f[3], DecodeName(f[2]), f[4], DecodeName(f[1]), f[0], f[5]});
    }
    return out;
}

void CHtmlSearch::ShowResults()
{
    // The rebuild replaces the rows, so the old choice goes first; otherwise SelectedAccount would
    // answer from a row that is no longer in the table.
    selected_ = htmlayout::dom::element();
    std::string rows;
    for (const Result& r : results_) {
        // Everything in a row came from the server: it goes in as text.
        std::string row = rowTemplate_;
        ReplaceFirst(row, "$peticon;", PetIconOf(r.petType));
        ReplaceFirst(row, "$nick;", EscapeHtmlText(r.petNick));
        ReplaceFirst(row, "$level;", EscapeHtmlText(r.level));
        ReplaceFirst(row, "$usernick;", EscapeHtmlText(r.userNick));
        ReplaceFirst(row, "$useracc;", EscapeHtmlText(r.account));
        ReplaceFirst(row, "$userage;", EscapeHtmlText(r.age));
        // The account goes in a second time as the row's id, which SelectedAccount reads back
        // after a click.
        ReplaceFirst(row, "$iditem;", EscapeHtmlText(r.account));
        rows += row;
    }
    // The rows go into a copy, so that the kept text stays without rows. The position is held to
    // the text's length because insert throws beyond it.
    std::string table = tableMarkup_;
    table.insert(insertAt_ <= table.size() ? insertAt_ : table.size(), rows);
    if (result_.is_valid())
        SetElementHtmlAnsi(result_, table.c_str());
    for (htmlayout::dom::element* e : {&result_, &add_, &dropin_})
        ShowElement(*e, true);
    shown_ = true;
    // The buttons are visible now but stay disabled until a row is chosen.
    EnableActions(false);
    if (add_.is_valid())
        add_.scroll_to_view();
}

void CHtmlSearch::EnableActions(bool on)
{
    for (htmlayout::dom::element* button : {&add_, &dropin_}) {
        // The first argument holds the state bits to set, the second those to clear.
        if (button->is_valid())
            button->set_state(on ? 0u : static_cast<UINT>(STATE_DISABLED), on ? static_cast<UINT>(STATE_DISABLED) : 0u);
    }
}

std::string CHtmlSearch::SelectedAccount() const
{
    return selected_.is_valid() ? ElementIdOf(selected_) : std::string();
}

std::string CHtmlSearch::AddressOf(const std::string& account) const
{
    std::string realm;
    int limit = 0;
    shell_.ImSettings(&realm, &limit);
    return account + "@" + realm;
}

void CHtmlSearch::Box(const std::string& text, unsigned flags)
{
    shell_.ShowMessage(m_hWnd, text.c_str(), kTitle, flags);
}

bool CHtmlSearch::RequestBuddy(GameImHost& im, const std::string& account)
{
    const std::string address = AddressOf(account);
    // The user id is only a checksum of the account: the address decides.
    const BuddyInfo* buddy = im.FindBuddy(HashString(account));
    if (buddy && lstrcmpiA(buddy->jid.c_str(), address.c_str()) == 0) {
        Box(shell_.TipText("IDS_TIP_ADDBUDDYEXIST"));
        return false;
    }
    std::string realm;
    int limit = 0;
    shell_.ImSettings(&realm, &limit);
    // With a limit of 100, a list of 99 still takes a request and a list of 100 does not. The cast
    // keeps the comparison signed, so a negative limit refuses as well instead of turning into a
    // huge number.
    if (static_cast<int>(im.GetBuddyMap().size()) >= limit) {
        Box(FormatTip(shell_.TipText("IDS_TIP_ADDBUDDYFAILED"), {std::to_string(limit)}));
        return false;
    }
    im.RequestAddBuddy(address);
    return true;
}

// The window closes when the request has gone out. After a refusal it stays open, so that the user
// can choose another row.
void CHtmlSearch::AddBuddy()
{
    const std::string account = SelectedAccount();
    GameImHost* im = shell_.ImSession();
    if (account.empty() || !im)
        return;
    if (RequestBuddy(*im, account))
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

// Checks in turn that a row is chosen, that the own pet has the level, that it is idle and that
// the other player is a buddy. The first check that fails ends the attempt.
void CHtmlSearch::DropIn()
{
    const std::string account = SelectedAccount();
    GameImHost* im = shell_.ImSession();
    if (account.empty() || !im)
        return;
    PetInfo& own = *im->GetMyInfo();
    const int minimum = shell_.GameClient().MinTravelLevel();
    if (own.level < minimum) {
        char text[64];
        std::snprintf(text, sizeof text, kLevelTooLow, minimum);
        Box(text);
        return;
    }
    if (!im->IsInState("st_idle")) {
        Box(own.StatusText().empty() ? std::string(kNotIdle) : EscapeHtmlText(own.StatusText()));
        return;
    }
    const std::string address = AddressOf(account);
    const BuddyInfo* buddy = im->FindBuddy(HashString(account));
    // Two accounts can share a checksum, so the addresses are compared too; otherwise the visit
    // could go to a different buddy.
    if (!buddy || lstrcmpiA(buddy->jid.c_str(), address.c_str()) != 0) {
        // A visit sends the own pet's whole record with the owner's profile: to someone who is not
        // a buddy nothing goes out before the user agrees, and then only the buddy request. The
        // visit can follow once the other side has accepted.
        if (shell_.ShowMessage(m_hWnd, kAskBuddyFirst, kTitle, 4) == IDOK && RequestBuddy(*im, account))
            ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    // The partner is set first, so that it is in place when the event fires.
    im->SetPartnerJid(buddy->jid);
    im->FireVisitEvent("dropin");
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

// The elements belong to the page that is going, so they are released here. searchType_ keeps its
// value until OnPageMade sets it back.
void CHtmlSearch::OnFinalMessage(HWND window)
{
    picker_.reset();
    results_.clear();
    rowTemplate_.clear();
    tableMarkup_.clear();
    result_ = add_ = dropin_ = selected_ = htmlayout::dom::element();
    shown_ = false;
    Base::OnFinalMessage(window);
}
