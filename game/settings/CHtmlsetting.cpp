/*
 * Shows the settings form and puts changes into effect in two ways. Switches such as the automatic
 * login act at once: OnBehaviorEvent looks the control up in one of two tables and runs the
 * operation stored there. Passwords, profile, signature and shortcuts wait for the OK button, when
 * Apply reads the form and sends what is filled in or changed. Each request to the game server
 * sets a pending flag, which OnProtocol clears when the answer comes. The window closes once no
 * flag is left.
 */
#include "game/settings/CHtmlsetting.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/core/TextConv.h"
#include "foundation/sys/SysUtil.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "net/FixedField.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetInfo.h"
#include "ui/PageHelpers.h"
#include "userdata/TrayIconChoice.h"
#include "userdata/UISettings.h"
#include "userdata/UserDataCleaner.h"
#include "userdata/UserRegistry.h"

namespace dom = htmlayout::dom;

namespace {

// In the order of the shortcuts array: entry 0 belongs to "shortcutselect", entry 4 to
// "shortcutselect5". Showing and reading the form both go by this order.
const char* const kSlotIds[CHtmlsetting::kShortcutSlots] = {"shortcutselect", "shortcutselect2", "shortcutselect3",
                                                            "shortcutselect4", "shortcutselect5"};

std::u16string Wide(const std::string& text)
{
    std::u16string out;
    AnsiToWide(text.c_str(), out);
    return out;
}

// HTMLayout gives null for an attribute that an element lacks; it becomes an empty text here,
// which matches no type or name. The cast relies on wchar_t having 16 bits, as it has on Windows.
std::string Narrow(const wchar_t* text)
{
    std::string out;
    if (text)
        WideToAnsi(reinterpret_cast<const char16_t*>(text), out);
    return out;
}

// A text field's content: the edit's value.
void SetFieldText(HWND page, const char* id, const std::string& text)
{
    HELEMENT found = PageElementById(page, id);
    if (!found)
        return;
    const std::u16string wide = Wide(text);
    dom::element(found).set_value(json::value(reinterpret_cast<const wchar_t*>(wide.c_str())));
}

// The profile fields the window shows and edits compare as texts: what lies after a field's end
// is no part of it.
bool SameProfile(const UserProfile& a, const UserProfile& b)
{
    // Apply sends the profile when this comparison finds a difference. A field added to the form
    // has to be added here too, or a change to it alone would not go out.
    return FieldText(a.nick) == FieldText(b.nick) && a.sex == b.sex && FieldText(a.birth) == FieldText(b.birth) &&
           FieldText(a.job) == FieldText(b.job) && FieldText(a.area) == FieldText(b.area) &&
           FieldText(a.mobile) == FieldText(b.mobile) && FieldText(a.phone) == FieldText(b.phone) &&
           FieldText(a.qq) == FieldText(b.qq) && FieldText(a.msn) == FieldText(b.msn);
}

}  // namespace

// Gathers what the form starts from: the settings file, the cached profile, the selected role and
// the IM session. Where a source has nothing to give, the member keeps the value it was made with.
CHtmlsetting::CHtmlsetting(GameShell& shell) : Base(FindWindowClass("CHtmlsetting")->page), shell_(shell)
{
    const UISettings ui(Places());
    sendKey = ui.GetSendMsgKey();
    int actions[kShortcutSlots] = {};
    if (ui.GetShortcutActions(actions)) {
        for (int i = 0; i < kShortcutSlots; ++i)
            shortcuts[i] = actions[i];
    }
    GameServerHost& client = shell_.GameClient();
    UserProfile* cached = nullptr;
    if (client.GetProfileData(cached) && cached)
        profile = *cached;
    if (client.SelectedRole())
        petName = client.SelectedRole()->name;
    if (GameImHost* im = shell_.ImSession())
        signature = im->GetMyInfo()->Signature();
    // Has to come last: Apply compares the profile and the shortcuts with this copy, so a value
    // filled in after it would count as a change by the user.
    loaded_ = *this;
}

// Put together at each call, so that the account name is that of the present login.
UserDataPlaces CHtmlsetting::Places() const
{
    UserDataPlaces places;
    places.dataRoot = shell_.UserDataRoot();
    places.accountName = shell_.GameClient().LoginName();
    places.programFolder = GetExeDir();
    return places;
}

HWND CHtmlsetting::Page() const
{
    return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
}

// The base makes the page first, since the other steps need its elements. The switch tables are
// filled last: while they are empty, a box set by FillForm cannot run an operation and write back
// the value just read.
LRESULT CHtmlsetting::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    ShowTab(1);
    CenterOnOwner(m_hWnd);
    FillForm();
    UpdateRootElement(Page());
    FillSwitchTables();
    return result;
}

// Tabs count from 1. All contents are hidden first and the chosen one is shown after the loop: for
// tab 2, "content2" becomes visible and "setup2" gets the class "tab on".
void CHtmlsetting::ShowTab(int tab)
{
    HWND page = Page();
    for (int i = 1; i <= kTabs; ++i) {
        const std::string n = std::to_string(i);
        SetAttributeById(page, ("content" + n).c_str(), "class", "yinc");
        // The tab buttons show which page is up.
        SetAttributeById(page, ("setup" + n).c_str(), "class", i == tab ? "tab on" : "tab");
    }
    SetAttributeById(page, ("content" + std::to_string(tab)).c_str(), "class", "visible");
    UpdateRootElement(page);
}

void CHtmlsetting::FillForm()
{
    HWND page = Page();
    const UserDataPlaces places = Places();
    // Only these three are read afresh at every opening: the registry and the settings file may
    // have changed since the object was made.
    // The box speaks of this account: another account's automatic login leaves it clear.
    std::string autoUser;
    UserRegistry(places).GetAutoLoginUser(autoUser);
    // The test for an empty name comes first, so that having no automatic login does not match an
    // empty account name. Case makes no difference: "Ann" and "ann" are the same account.
    autoLogin = !autoUser.empty() && lstrcmpiA(autoUser.c_str(), places.accountName.c_str()) == 0 ? 1 : 0;
    SetCheckedById(page, "autologin", autoLogin != 0);
    SetCheckedById(page, "autorun", UserRegistry(places).IsAutoRunEnabled());
    SetCheckedById(page, "allowsound", allowSound != 0);
    ShowProfileTexts();
    // The stored send key is itself the position of the button in its group; the switch table
    // saves it in the same form.
    SetRadioIndex(page, "msgsend", sendKey);
    SetRadioIndex(page, "petactive", petActive);
    SetRadioIndex(page, "petsize", petSize);
    SetCheckedById(page, "allowfloattool", UISettings(places).IsFloatToolEnabled());
    for (int i = 0; i < kShortcutSlots; ++i)
        ShowShortcut(kSlotIds[i], shortcuts[i]);
}

void CHtmlsetting::ShowProfileTexts()
{
    HWND page = Page();
    SetFieldText(page, "mastername", FieldText(profile.nick));
    SetFieldText(page, "sign", signature);
    SetFieldText(page, "celltel", FieldText(profile.mobile));
    SetFieldText(page, "tel", FieldText(profile.phone));
    SetFieldText(page, "qq", FieldText(profile.qq));
    SetFieldText(page, "msn", FieldText(profile.msn));
    // The first button is the boy, the second the girl; any other byte checks neither.
    SetRadioIndex(page, "xingbie", profile.sex == '0' ? 0 : profile.sex == '1' ? 1 : -1);
    // The birthday is written both as the element's value and as its text. ReadForm does not take
    // it back, so a changed profile goes out with the birthday it was loaded with.
    const std::string birth = FieldText(profile.birth);
    SetAttributeById(page, "birthday", "value", birth.c_str());
    SetTextById(page, "birthday", birth.c_str());
}

// The slot's first child is its caption and its third the list of options. The option whose value
// equals the action is marked and its text becomes the caption. When none matches, no option is
// marked and the caption is empty.
void CHtmlsetting::ShowShortcut(const char* slot, int action)
{
    HELEMENT found = PageElementById(Page(), slot);
    if (!found)
        return;
    dom::element e(found);
    if (e.children_count() < 3)
        return;
    dom::element caption = e.child(0);
    dom::element options = e.child(2);
    std::u16string shown;
    for (unsigned i = 0; i < options.children_count(); ++i) {
        dom::element option = options.child(i);
        const std::string value = Narrow(option.get_attribute("value"));
        // atoi gives 0 for an empty text, so without the first test an option that has no value
        // would pass for action 0.
        const bool chosen = !value.empty() && std::atoi(value.c_str()) == action;
        // Each option gets its mark either set or cleared, so an earlier choice cannot stay
        // marked. The last argument puts off the redraw, which the update at the end does once for
        // all.
        option.set_state(chosen ? UINT(STATE_CURRENT | STATE_CHECKED) : 0u,
                         chosen ? 0u : UINT(STATE_CURRENT | STATE_CHECKED), false);
        if (chosen)
            shown = option.text();
    }
    caption.set_text(reinterpret_cast<const wchar_t*>(shown.c_str()), shown.size());
    e.update();
}

// The names are ids for the check boxes and group names for the radio buttons. Clearing first
// keeps a second filling from doubling the entries. Each operation captures this object and asks
// for the places or the main window when it runs, not when the table is filled.
void CHtmlsetting::FillSwitchTables()
{
    checkSwitches_.clear();
    radioSwitches_.clear();
    checkSwitches_.emplace_back("autorun", [this](bool on) { UserRegistry(Places()).SetAutoRun(on); });
    checkSwitches_.emplace_back("allowfloattool", [this](bool on) { UISettings(Places()).SetFloatToolEnabled(on); });
    checkSwitches_.emplace_back("autologin", [this](bool on) { UserRegistry(Places()).SetAutoLogin(on); });
    radioSwitches_.emplace_back("icon", [this](int index) { PostTrayIconChoice(shell_.MainWindow(), index); });
    radioSwitches_.emplace_back("msgsend", [this](int index) { UISettings(Places()).SetSendMsgKey(index); });
}

BOOL CHtmlsetting::OnBehaviorEvent(HELEMENT, HELEMENT target, UINT cmd, UINT)
{
    if ((cmd & SINKING) || cmd != BUTTON_STATE_CHANGED || !target)
        return FALSE;
    dom::element e(target);
    const std::string type = Narrow(e.get_attribute("type"));
    if (lstrcmpiA(type.c_str(), "checkbox") == 0) {
        const std::string id = Narrow(e.get_attribute("id"));
        for (const auto& [name, operation] : checkSwitches_) {
            // Compared exactly, with case, unlike the ids in OnHtmlCommand: a name in the table
            // must be spelled as on the page. A control without an entry has no effect here and
            // the event is passed on as not handled.
            if (name == id) {
                operation(e.get_state(STATE_CHECKED) != 0);
                return TRUE;
            }
        }
    } else if (lstrcmpiA(type.c_str(), "radio") == 0) {
        const std::string group = Narrow(e.get_attribute("name"));
        for (const auto& [name, operation] : radioSwitches_) {
            if (name == group) {
                // The operation gets the position of the checked button in its group, not the
                // value of the button that sent the event.
                operation(GetRadioIndex(Page(), group.c_str()));
                return TRUE;
            }
        }
    }
    return FALSE;
}

// A click on "setup2" shows tab 2. The OK button does not close the window itself, as Apply
// decides whether it may close.
LRESULT CHtmlsetting::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    for (int i = 1; i <= kTabs; ++i) {
        if (lstrcmpiA(id.c_str(), ("setup" + std::to_string(i)).c_str()) == 0) {
            ShowTab(i);
            return 0;
        }
    }
    if (lstrcmpiA(id.c_str(), "clearbuff") == 0)
        ClearUserData();
    else if (lstrcmpiA(id.c_str(), "idok") == 0)
        Apply();
    else if (lstrcmpiA(id.c_str(), "idcancel") == 0)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

void CHtmlsetting::ClearUserData()
{
    // Only the logged-in account's own folder, and only when its name is a plain folder name:
    // the cleaner refuses any other.
    UserDataCleaner(Places()).ClearUserProfileDir();
}

// Takes the form into the members that Apply compares and sends, so it has to run before any
// comparison.
void CHtmlsetting::ReadForm()
{
    HWND page = Page();
    for (int i = 0; i < kShortcutSlots; ++i)
        shortcuts[i] = GetValueIntById(page, kSlotIds[i]);
    const char* const passwordIds[] = {"password0", "password1", "password2"};
    for (int i = 0; i < 3; ++i) {
        // Emptied first, so that nothing typed for an earlier attempt can remain.
        passwords[i].clear();
        GetValueTextById(page, passwordIds[i], passwords[i]);
    }
    struct Field {
        const char* id;
        char* field;
        // The sizeof values hold because the profile's fields are arrays inside the structure; for
        // a pointer they would give the pointer's size.
        size_t width;
    } const fields[] = {{"mastername", profile.nick, sizeof profile.nick},
                        {"celltel", profile.mobile, sizeof profile.mobile},
                        {"tel", profile.phone, sizeof profile.phone},
                        {"qq", profile.qq, sizeof profile.qq},
                        {"msn", profile.msn, sizeof profile.msn}};
    for (const Field& f : fields) {
        // The read starts from the field's present text. strnlen stops at the field's width,
        // because a field filled to its end may have no ending zero.
        std::string text(f.field, strnlen(f.field, f.width));
        GetValueTextById(page, f.id, text);
        CopyFieldText(f.field, f.width, text);
    }
    GetValueTextById(page, "sign", signature);
    // The same mapping as shown: an unchecked group keeps the byte it showed.
    const int sex = GetRadioIndex(page, "xingbie");
    if (sex == 0 || sex == 1)
        profile.sex = sex == 0 ? '0' : '1';
}

// Sends passwords, profile, signature and shortcuts in this order. A request that could not go out
// does not hold back the later ones, but it keeps the window open. When nothing has changed, no
// flag is set and the window closes at once.
void CHtmlsetting::Apply()
{
    ReadForm();
    GameServerHost& client = shell_.GameClient();
    bool refused = false;
    // With any of the three fields empty, no password change is sent.
    if (!passwords[0].empty() && !passwords[1].empty() && !passwords[2].empty()) {
        // "Yes" leaves the form for re-entry; "no" takes the first new password as it stands.
        if (passwords[1] != passwords[2] && shell_.ShowMessage(m_hWnd, "两次密码不一致，是否重填？", "警告", 1) == IDOK)
            return;
        if (client.ChangePwd(passwords[0], passwords[1])) {
            // Set when the request has gone out, not before: a flag for a request that was not
            // sent would wait for an answer and hold the window open.
            pendingPassword_ = true;
        } else {
            ShowNotSent();
            refused = true;
        }
    }
    if (!SameProfile(profile, loaded_.profile)) {
        if (client.ChangeProfile(profile)) {
            pendingProfile_ = true;
        } else {
            ShowNotSent();
            refused = true;
        }
    }
    // The signature goes through the IM session, not the game server, so it has no pending flag.
    // It is compared with the session's present text instead of the copy in loaded_.
    if (GameImHost* im = shell_.ImSession()) {
        if (signature != im->GetMyInfo()->Signature())
            im->SetSignature(signature);
    }
    if (shortcuts != loaded_.shortcuts) {
        if (client.ChgShortCut(shortcuts)) {
            pendingShortcut_ = true;
        } else {
            ShowNotSent();
            refused = true;
        }
    }
    // What did not go out stays in the form to be tried again.
    if (!refused)
        CloseWhenDone();
}

void CHtmlsetting::ShowNotSent()
{
    shell_.ShowMessage(m_hWnd, WhyNotSent(shell_.GameClient()).c_str(), "提示", 0);
}

// Called at the end of Apply and after each answer. With a password and a profile change under
// way, the first answer leaves one flag set and the second closes the window. The handle is tested
// because an answer may come when the window has already gone.
void CHtmlsetting::CloseWhenDone()
{
    if (!pendingPassword_ && !pendingProfile_ && !pendingShortcut_ && m_hWnd && ::IsWindow(m_hWnd))
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

bool CHtmlsetting::OnProtocol(int replyId, int result)
{
    // Points to the flag of the request being answered, so that the steps below serve all three
    // kinds.
    bool* pending = nullptr;
    if (replyId == kRepChangePwd)
        pending = &pendingPassword_;
    else if (replyId == kRepChangeProfile)
        pending = &pendingProfile_;
    else if (replyId == kRepChgShortCut)
        pending = &pendingShortcut_;
    else
        return false;
    // Nobody else asks for these: the window takes each one. One it did not ask for changes
    // nothing, so it neither closes the form the user is filling in nor stores shortcuts the
    // server was never sent.
    if (!*pending)
        return true;
    *pending = false;
    // A refusal has already cleared its flag, so once its message has been shown the window closes
    // as after a success, unless another answer is still due.
    if (result != 0) {
        // A refused change is said, not passed over as done.
        shell_.ShowResultCode(m_hWnd, result);
    } else if (replyId == kRepChgShortCut) {
        // The account's own copy, read when the window is made next.
        int actions[kShortcutSlots];
        for (int i = 0; i < kShortcutSlots; ++i)
            actions[i] = shortcuts[i];
        // Stored after the server has accepted the shortcuts, so that a refused set does not reach
        // the settings file.
        UISettings(Places()).SetShortcutActions(actions);
    }
    CloseWhenDone();
    return true;
}

// The operations go with the window, so none is left to run before the next OnCreate has filled
// the form again.
void CHtmlsetting::OnFinalMessage(HWND window)
{
    checkSwitches_.clear();
    radioSwitches_.clear();
    Base::OnFinalMessage(window);
}
