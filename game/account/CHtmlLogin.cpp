/*
 * Runs the login form and starts a login from one of three sources: the launcher's credentials, a
 * remembered automatic login, or what the user typed. The caption of the account drop-down is the
 * centre: whenever it changes, ShowRememberedPassword fetches the password stored for that name.
 * What the form asks to remember waits in remember_ until OnProtocol sees the login accepted. The
 * next step waits in pendingCommand_, which OnClose posts if the close carries kHandOver;
 * otherwise the program is told to exit.
 */
#include "game/account/CHtmlLogin.h"

#include "game/kit/CenterOnOwner.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "userdata/AccountProfile.h"
#include "userdata/RecentAccounts.h"
#include "userdata/UserDataCleaner.h"
#include "userdata/UserRegistry.h"
#include "foundation/core/ProgramMessages.h"
#include "foundation/core/HtmlEscape.h"
#include "foundation/core/TextConv.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

constexpr UINT kAccessKeyEvent = 274;
// The last option of the account list.
const char kClearRecords[] = "清除记录";

std::string Narrow(const wchar_t* text)
{
    std::string out;
    if (text)
        WideToAnsi(reinterpret_cast<const char16_t*>(text), out);
    return out;
}

std::u16string Wide(const std::string& text)
{
    std::u16string out;
    AnsiToWide(text.c_str(), out);
    return out;
}

// Case is ignored, and an element without an id matches no name.
bool SameId(const wchar_t* id, const char* name)
{
    return id != nullptr && lstrcmpiA(Narrow(id).c_str(), name) == 0;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The option list inside "username": the child whose "type" is "select".
dom::element OptionList(const dom::element& username)
{
    // Without such a child the caller gets an invalid element and has to test it with is_valid.
    for (unsigned i = 0; i < username.children_count(); ++i) {
        dom::element child = username.child(i);
        if (lstrcmpiA(Narrow(child.get_attribute("type")).c_str(), "select") == 0)
            return child;
    }
    return dom::element();
}

dom::element ById(HWND page, const char* id)
{
    if (!page)
        return dom::element();
    std::u16string wide = Wide(id);
    return dom::element::root_element(page).find_by_attribute("id", reinterpret_cast<const wchar_t*>(wide.c_str()));
}

UserDataPlaces Places(GameShell& shell)
{
    UserDataPlaces places;
    places.dataRoot = shell.UserDataRoot();
    return places;
}

}  // namespace

CHtmlLogin::CHtmlLogin(GameShell& shell) : Base(FindWindowClass("CHtmlLogin")->page), shell_(shell) {}

CHtmlLogin* CHtmlLogin::Open(GameShell& shell, HWND parent)
{
    return CreateOpenWindow(new CHtmlLogin(shell), parent);
}

HWND CHtmlLogin::Page() const
{
    return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
}

LRESULT CHtmlLogin::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    // Gives the "login" event two seconds after creation; OnTimer makes sure it comes only once.
    SetTimer(kLoginEventTimer, 2000);
    FillSavedAccounts();
    if (shell_.ClientType() == "2") {
        // Logged in at once with the launcher's credentials; the window is never shown.
        SendLogin(shell_.LaunchUser(), shell_.LaunchPassword(), 2);
        return result;
    }
    CenterOnOwner(m_hWnd);
    ShowWindow(SW_SHOWNORMAL);
    if (HWND page = Page()) {
        ::SetForegroundWindow(page);
        // The keyboard goes to the account field: the caption's own edit window.
        if (dom::element username = ById(page, "username"); username.is_valid() && username.children_count() > 0) {
            HWND edit = nullptr;
            HTMLayoutGetElementHwnd(username.child(0), &edit, FALSE);
            // The handle can be the page itself when the caption has no window of its own; the
            // focus is then left where it is.
            if (edit && edit != page)
                ::SetFocus(edit);
        }
    }
    std::string autoUser;
    UserRegistry(Places(shell_)).GetAutoLoginUser(autoUser);
    if (!autoUser.empty()) {
        char password[256] = "";
        AccountProfile(Places(shell_)).ReadAccountProfile(autoUser.c_str(), password);
        // Without a stored password nothing is sent, and the window waits for the user.
        if (password[0] != '\0')
            SendLogin(autoUser, password, 1);
    }
    return result;
}

// Serves the logins that don't come from the form. It leaves remember_ alone, so their success
// doesn't write the stored password or the automatic login again.
void CHtmlLogin::SendLogin(const std::string& name, const std::string& password, int type)
{
    shell_.ConnectGameServer();
    Sleep(100);
    shell_.GameClient().Login(name, password, kClientString, type);
    // Whatever road the login took, the IM side signs in with the same account.
    if (GameImHost* im = shell_.ImSession())
        im->SetCredentials(name, password, false);
}

std::string CHtmlLogin::CaptionText() const
{
    dom::element username = ById(Page(), "username");
    if (!username.is_valid() || username.children_count() == 0)
        return std::string();
    // The caption is the drop-down's first child; a value that is not a string counts as an empty
    // name.
    const json::value value = username.child(0).get_value();
    return value.is_string() ? Narrow(reinterpret_cast<const wchar_t*>(value.to_string().c_str())) : std::string();
}

void CHtmlLogin::SetCaptionText(const std::string& text)
{
    dom::element username = ById(Page(), "username");
    if (!username.is_valid())
        return;
    // The drop-down's value: the caption shows the text, and the account it names is chosen.
    const std::u16string wide = Wide(text);
    username.set_value(json::value(reinterpret_cast<const wchar_t*>(wide.c_str())));
    username.update();
}

void CHtmlLogin::FillSavedAccounts()
{
    dom::element username = ById(Page(), "username");
    dom::element list = OptionList(username);
    if (!list.is_valid())
        return;
    std::vector<std::string> accounts;
    RecentAccounts(Places(shell_)).LoadAccountList(accounts);
    // Without saved accounts the list gets no entry for clearing the records either.
    if (!accounts.empty()) {
        std::string markup;
        // The names become part of markup, so they are escaped; a less-than sign in one would
        // otherwise start a tag.
        for (const std::string& account : accounts)
            markup += "<option>" + EscapeHtmlText(account) + "</option>";
        // This entry is an ordinary option that OnBehaviorEvent recognises by its text alone, so
        // both places must use the same constant.
        markup += std::string("<option>") + kClearRecords + "</option>";
        SetElementHtmlAnsi(list, markup.c_str());
        // The first option and the caption set below both stand for accounts.front(), so the list
        // and the field agree.
        dom::element first = list.child(0);
        first.set_state(STATE_CHECKED | STATE_CURRENT, 0, false);
        SetCaptionText(accounts.front());
    }
    // Takes the name from the caption, so it has to follow SetCaptionText.
    ShowRememberedPassword();
    username.update();
}

void CHtmlLogin::ShowRememberedPassword()
{
    HWND page = Page();
    const std::string name = CaptionText();
    // Stays empty if the caption is empty or nothing is stored for the name; the steps below then
    // untick savepasswd and blank the password field, so one account's password never stays beside
    // another's name.
    char password[256] = "";
    if (!name.empty())
        AccountProfile(Places(shell_)).ReadAccountProfile(name.c_str(), password);
    // OnBehaviorEvent puts this name back when the entry for clearing the records is chosen.
    shownAccount_ = name;
    SetCheckedById(page, "savepasswd", password[0] != '\0');
    dom::element field = ById(page, "passwd");
    if (field.is_valid()) {
        const std::u16string wide = Wide(password);
        field.set_value(json::value(reinterpret_cast<const wchar_t*>(wide.c_str())));
        field.update();
    }
}

void CHtmlLogin::ClearRecords()
{
    if (shell_.ShowMessage(m_hWnd, "将清除所有的登陆记录，是否继续？", "警告", 4) != IDOK)
        return;
    UserDataCleaner(Places(shell_)).ClearAllUserData();
    SetCaptionText("");
    dom::element list = OptionList(ById(Page(), "username"));
    if (list.is_valid()) {
        // The entry for clearing the records goes too, as it is one of the list's options.
        list.clear();
        list.update();
    }
}

void CHtmlLogin::LoginFromForm()
{
    HWND page = Page();
    std::string name = CaptionText();
    if (name.empty()) {
        shell_.ShowMessage(m_hWnd, "请填帐号！", "提示", 0);
        return;
    }
    std::string password;
    GetValueTextById(page, "passwd", password);
    if (password.empty()) {
        shell_.ShowMessage(m_hWnd, "请填密码！", "提示", 0);
        return;
    }
    // Lowered before it is stored or sent, so "ABC" and "abc" count as the same account
    // throughout.
    name = Lower(name);
    // The name joins the recent accounts at once, whatever the server answers later; only the
    // password and the automatic login wait for the reply.
    RecentAccounts(Places(shell_)).AddRecentAccount(name);
    // The remembered password and the automatic login are written once the server accepted
    // the login.
    remember_ = Remember{true, name, password, IsCheckedById(page, "savepasswd"), IsCheckedById(page, "autologin")};
    int type = 1;
    // Only this copy is changed: "a@b" goes out as "a#b" with type 3, while the recent accounts
    // and remember_ keep the "@". A name without one is sent as it is with type 1, and only the
    // first "@" is replaced.
    std::string sent = name;
    const size_t at = sent.find('@');
    if (at != std::string::npos) {
        sent[at] = '#';
        type = 3;
    }
    shell_.ConnectGameServer();
    if (!shell_.GameClient().Login(sent, password, kClientString, type)) {
        // Refused before sending (a name that holds the body's separator): the user hears why,
        // in a box as the form's other words.
        const std::string& why = shell_.GameClient().InputError();
        if (!why.empty()) {
            shell_.ShowMessage(m_hWnd, why.c_str(), "提示", 0);
            return;
        }
    }
    // The IM side gets the name in the form sent to the game server, with "#" in place of "@".
    if (GameImHost* im = shell_.ImSession())
        im->SetCredentials(sent, password, false);
}

LRESULT CHtmlLogin::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick || lParam == 0)
        return 0;
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    const wchar_t* id = reinterpret_cast<const wchar_t*>(notify->id);
    // Only the controls that start a login or leave the window reconnect the game-server
    // client; a click anywhere else keeps a login under way.
    if (SameId(id, "action_login")) {
        LoginFromForm();
    } else if (SameId(id, "action_cancel")) {
        ::PostMessageA(m_hWnd, WM_CLOSE, kHandOver, 0);
    } else if (SameId(id, "regaccount")) {
        shell_.ConnectGameServer();
        // The close message carries only kHandOver, so the command to follow has to be left here
        // for OnClose.
        pendingCommand_ = "reg";
        ::PostMessageA(m_hWnd, WM_CLOSE, kHandOver, 0);
    } else if (SameId(id, "getpass")) {
        shell_.ConnectGameServer();
        pendingCommand_ = "getpasswd";
        ::PostMessageA(m_hWnd, WM_CLOSE, kHandOver, 0);
    }
    return 0;
}

BOOL CHtmlLogin::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT)
{
    // The page engine reports an event on its way down the element tree and again on its way up;
    // taking only the second keeps one action from running twice.
    if (cmd & SINKING)
        return FALSE;
    dom::element e(target);
    if (!e.is_valid())
        return FALSE;
    const wchar_t* id = e.get_attribute("id");
    switch (cmd) {
    case kAccessKeyEvent:
        if (SameId(id, "action_login")) {
            LoginFromForm();
            return TRUE;
        }
        return FALSE;
    case SELECT_SELECTION_CHANGED: {
        // Selection changes of an element that holds no options are not the account list's and are
        // passed on.
        if (e.get_html(true).find("<option") == std::string::npos)
            return FALSE;
        // The event names the option chosen; else the list's checked one.
        dom::element chosen(source);
        if (!chosen.is_valid() || lstrcmpiA(chosen.get_element_type(), "option") != 0) {
            chosen = dom::element();
            dom::element list = OptionList(e);
            for (unsigned i = 0; list.is_valid() && i < list.children_count(); ++i)
                if (list.child(i).get_state(STATE_CHECKED))
                    chosen = list.child(i);
        }
        if (!chosen.is_valid())
            return FALSE;
        const std::u16string text = chosen.text();
        const std::string option = Narrow(reinterpret_cast<const wchar_t*>(text.c_str()));
        if (option == kClearRecords) {
            // The field keeps the account it showed until the user agrees.
            SetCaptionText(shownAccount_);
            ClearRecords();
        } else {
            // The caption is set first because ShowRememberedPassword looks up the name it finds
            // there.
            SetCaptionText(option);
            ShowRememberedPassword();
        }
        return TRUE;
    }
    case EDIT_VALUE_CHANGED: {
        // The caption of "username": the first child of the drop-down.
        dom::element parent = e.parent();
        if (!parent.is_valid() || !SameId(parent.get_attribute("id"), "username") || e.index() != 0)
            return FALSE;
        // Runs at each change while a name is typed, so the password field is blank for a partial
        // name and fills as soon as the text matches an account with a stored password.
        ShowRememberedPassword();
        return TRUE;
    }
    case BUTTON_STATE_CHANGED: {
        HWND page = Page();
        // Automatic login needs a stored password, so the two boxes are tied: unticking savepasswd
        // also unticks autologin, and ticking autologin also ticks savepasswd.
        if (SameId(id, "savepasswd")) {
            if (!IsCheckedById(page, "savepasswd"))
                SetCheckedById(page, "autologin", false);
            return TRUE;
        }
        if (SameId(id, "autologin")) {
            if (IsCheckedById(page, "autologin"))
                SetCheckedById(page, "savepasswd", true);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

bool CHtmlLogin::OnProtocol(int replyId, int result)
{
    if (replyId != kRepLogin)
        return false;
    if (result != 0) {
        // The choices of a refused login are dropped, so a later successful reply can't write
        // them.
        remember_.pending = false;
        shell_.ShowResultCode(m_hWnd, result);
        // Only client type 1 leaves the window open for another try; for the others the program is
        // told to exit after the message.
        if (shell_.ClientType() != "1")
            ::PostMessageA(shell_.MainWindow(), WM_APP_EXITNOW, 0, 0);
        return true;
    }
    if (remember_.pending) {
        const UserDataPlaces places = Places(shell_);
        // With savepasswd unticked an empty password is written, which replaces one stored
        // earlier. In the same way an empty name below ends an automatic login set before, since
        // OnCreate takes it as none.
        AccountProfile(places).WriteAccountProfile(remember_.name.c_str(),
                                                   remember_.savePassword ? remember_.password.c_str() : "");
        UserRegistry(places).SetAutoLoginUser(remember_.autoLogin ? remember_.name : std::string());
        remember_ = Remember{};
    }
    if (GetPageWindow() != nullptr)
        ::PostMessageA(m_hWnd, WM_CLOSE, kHandOver, 0);
    // Setting this after the post is still in time: a posted message is handled only once control
    // is back in the message loop.
    pendingCommand_ = "selectpet";
    return true;
}

LRESULT CHtmlLogin::OnClose(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // The place is read and kept while the window still exists.
    RECT rc{};
    GetWindowRect(&rc);
    SetPosition(rc.left, rc.top);
    // Copied because DestroyWindow can take the object with it; the reference below serves the
    // same end. Cancel also closes with kHandOver but sets no command, so next is then empty and
    // the program exits as on a plain close.
    const std::string next = pendingCommand_;
    GameShell& shell = shell_;
    DestroyWindow();
    // The object may be gone now; only the copies are used.
    if (wParam == kHandOver && !next.empty())
        shell.PostProtocolCommand(next.c_str());
    else
        ::PostMessageA(shell.MainWindow(), WM_APP_EXITNOW, 0, 0);
    return 0;
}

LRESULT CHtmlLogin::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != kLoginEventTimer) {
        // Other timers are left to the base's message map.
        handled = FALSE;
        return 0;
    }
    // A window timer repeats until it is killed, so this is what makes the event fire a single
    // time.
    KillTimer(kLoginEventTimer);
    shell_.FireEvent("login");
    return 0;
}
