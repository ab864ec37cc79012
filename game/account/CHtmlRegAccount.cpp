/*
 * Turns clicks and focus changes on the page into requests to the game-server client, and writes
 * the answers that reach OnProtocol back into the form's labels. Both directions share verifyCode:
 * the reply to the code request fills it, and Submit compares the typed code with it. Submit reads
 * the form once and stops at the first check that fails, so the user sees one problem at a time.
 * The ways out meet in BackToLogin, which leaving_ lets act once.
 */
#include "game/account/CHtmlRegAccount.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "userdata/InputChecks.h"
#include "game/kit/GameWindowSupport.h"
#include "net/FixedField.h"
#include "net/ProtocolIds.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageBehaviors.h"
#include "ui/PageHelpers.h"

namespace {

// Submit blanks these labels before its checks, so a message from an earlier try does not stay
// beside a field that has since been corrected.
const char* const kErrorLabels[] = {"username_error", "passwd1_error", "passwd2_error", "regvericode_error",
                                    "email_error",    "prcid_error",   "realname_error"};

// The text a check throws; its own words when it throws something else.
template <class Check>
bool Passes(Check check, const std::string& value, std::string& message)
{
    // A check can fail by returning false or by throwing. Both end as false here, but only a
    // thrown C string leaves words for the label. On success message keeps what it held.
    try {
        if (check(value))
            return true;
        message.clear();
    } catch (const char* text) {
        // A std::string must not be built from a null pointer, so a null text becomes an empty
        // one.
        message = text ? text : "";
    } catch (...) {
        message.clear();
    }
    return false;
}

}  // namespace

CHtmlRegAccount* CHtmlRegAccount::Open(GameShell& shell, HWND parent, int show)
{
    auto* window = CreateOpenWindow(new CHtmlRegAccount(shell), parent);
    if (!window)
        return nullptr;
    // OnCreate has already shown the window by now: -1 leaves it that way, any other value
    // overrides it.
    if (show != -1)
        window->ShowWindow(show);
    return window;
}

HWND CHtmlRegAccount::Page() const
{
    return pageWindow_ ? pageWindow_->m_hWnd : nullptr;
}

LRESULT CHtmlRegAccount::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // Asked for at creation because Submit refuses the form as long as verifyCode is empty.
    shell_.GameClient().AskVerifyCode();
    const LRESULT result = Base::OnCreate(nullptr);
    CenterWindow();
    ShowWindow(SW_SHOW);
    if (HWND page = Page())
        ::SetForegroundWindow(page);
    // With the focus starting in the name field, moving on to the next field sets off the name
    // check in OnBehaviorEvent.
    FocusElementById(Page(), "username");
    return result;
}

LRESULT CHtmlRegAccount::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    // Ids are compared without regard to case. After "changepic" the old code stays in force until
    // a successful reply replaces verifyCode.
    if (lstrcmpiA(id.c_str(), "reguseracc") == 0)
        Submit();
    else if (lstrcmpiA(id.c_str(), "cancelreg") == 0)
        BackToLogin();
    else if (lstrcmpiA(id.c_str(), "changepic") == 0)
        shell_.GameClient().AskVerifyCode();
    return 0;
}

BOOL CHtmlRegAccount::OnBehaviorEvent(HELEMENT, HELEMENT target, UINT cmd, UINT)
{
    // Only the name field is checked on leaving it; the other fields wait for Submit.
    if (cmd != kFocusLostEvent || lstrcmpiA(ElementIdOf(target).c_str(), "username") != 0)
        return FALSE;
    CheckName();
    return TRUE;
}

void CHtmlRegAccount::CheckName()
{
    std::string name;
    GetValueTextById(Page(), "username", name);
    std::string message;
    // The local rules come first, so the server is asked only about names that could be registered
    // at all. Its answer arrives in OnProtocol as kRepCheckAccount.
    if (!Passes(CheckUserName, name, message)) {
        SetErrorTextById(Page(), "username_error", message.c_str());
        return;
    }
    shell_.GameClient().CheckAccount(name);
}

void CHtmlRegAccount::BackToLogin()
{
    // Once: the skin button, "cancelreg" and the timer may meet.
    if (leaving_)
        return;
    leaving_ = true;
    // The close is posted rather than sent, so the handler that called this can return before the
    // window goes away.
    shell_.PostProtocolCommand("login");
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

LRESULT CHtmlRegAccount::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Clearing handled passes other timers on to the rest of the message map.
    if (wParam != kBackToLoginTimer) {
        handled = FALSE;
        return 0;
    }
    // A Windows timer repeats until it is killed.
    KillTimer(kBackToLoginTimer);
    BackToLogin();
    return 0;
}

void CHtmlRegAccount::Submit()
{
    HWND page = Page();
    for (const char* label : kErrorLabels)
        SetTextById(page, label, "");
    std::string name, password1, password2, realName, idNumber, email, typedCode, recommender;
    GetValueTextById(page, "username", name);
    GetValueTextById(page, "passwd1", password1);
    GetValueTextById(page, "passwd2", password2);
    GetValueTextById(page, "realname", realName);
    GetValueTextById(page, "prcid", idNumber);
    GetValueTextById(page, "email", email);
    GetValueTextById(page, "regvericode", typedCode);
    GetValueTextById(page, "recomm", recommender);
    // Lowered before the check, so the name that is checked is the name that is sent: "Abc1" goes
    // out as "abc1". The cast matters because std::tolower is undefined for negative values, which
    // the bytes of Chinese text can be in a signed char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });

    std::string message;
    if (!Passes(CheckUserName, name, message)) {
        SetErrorTextById(page, "username_error", message.c_str());
        return;
    }
    if (!Passes(CheckPassword, password1, message)) {
        SetErrorTextById(page, "passwd1_error", message.c_str());
        return;
    }
    if (password1 != password2) {
        SetErrorTextById(page, "passwd2_error", "两次输入的密码必须一致");
        return;
    }
    // Tested on its own, since an empty typed code would otherwise equal a code that has not
    // arrived yet and pass.
    if (verifyCode.empty()) {
        SetErrorTextById(page, "regvericode_error", "请输入验证");
        return;
    }
    if (typedCode != verifyCode) {
        SetErrorTextById(page, "regvericode_error", "验证码输入错误");
        return;
    }
    if (realName.empty()) {
        SetErrorTextById(page, "realname_error", "请正确填写姓名");
        return;
    }
    if (email.empty()) {
        SetErrorTextById(page, "email_error", "邮箱必填");
        return;
    }
    if (!IsValidEmail(email)) {
        SetErrorTextById(page, "email_error", "邮箱格式不正确");
        return;
    }
    if (!IsValidIdCard(idNumber) && shell_.ShowMessage(m_hWnd, "您还未成年哦，要继续玩吗？", "提示", MB_YESNO) != IDOK)
        return;

    RegistrationData data{};
    CopyFieldText(data.userName, name);
    CopyFieldText(data.password, password1);
    CopyFieldText(data.fullName, realName);
    CopyFieldText(data.idNumber, idNumber);
    CopyFieldText(data.email, email);
    CopyFieldText(data.referrer, recommender);
    // False means the client refused the data before sending, so no reply will come and the reason
    // must be shown now. Otherwise the result arrives as kRepRegUser.
    if (!shell_.GameClient().RegUser(typedCode, data))
        ShowRefusal(typedCode, data);
}

void CHtmlRegAccount::ShowRefusal(const std::string& typedCode, const RegistrationData& data)
{
    const std::string& why = shell_.GameClient().InputError();
    if (why.empty())
        return;
    // The client refuses a field that holds the body's separator: the reason goes beside the
    // first such field down the form. The recommender has no label of its own.
    const std::pair<const char*, std::string> fields[] = {{"username_error", FieldText(data.userName)},
                                                          {"passwd1_error", FieldText(data.password)},
                                                          {"realname_error", FieldText(data.fullName)},
                                                          {"prcid_error", FieldText(data.idNumber)},
                                                          {"email_error", FieldText(data.email)},
                                                          {nullptr, FieldText(data.referrer)},
                                                          {"regvericode_error", typedCode}};
    // The order of the table decides: with a ';' in both the real name and the email, the reason
    // goes beside the real name.
    for (const auto& [label, text] : fields) {
        if (text.find(';') == std::string::npos)
            continue;
        if (label) {
            SetErrorTextById(Page(), label, why.c_str());
            return;
        }
        // A separator in the recommender ends the search and leads to the box below, which also
        // serves when none of the fields holds one.
        break;
    }
    shell_.ShowMessage(m_hWnd, why.c_str(), "提示", 0);
}

// Returns true for the replies this window settles itself, and false for the name check and for
// replies it does not know.
bool CHtmlRegAccount::OnProtocol(int replyId, int result)
{
    HWND page = Page();
    switch (replyId) {
    case kRepAskVerifyCode:
        // A failed fetch leaves the previous code and its picture in place, so the two still
        // match.
        if (result == 0) {
            shell_.GameClient().GetVerifyCode(verifyCode);
            SetAttributeById(page, "vercode", "vcode", verifyCode.c_str());
        }
        return true;
    case kRepCheckAccount:
        // Other receivers may want the answer as well.
        if (result == 0)
            SetPlainTextById(page, "username_error", "可用的用户名");
        else
            SetErrorTextById(page, "username_error", "非法用户名称");
        return false;
    case kRepRegUser:
        switch (result) {
        case 0:
            SetPlainTextById(page, "username_error", "注册成功,转到登陆页面");
            // The window stays open until this timer fires, so the success text can be read;
            // OnTimer then goes back to login.
            SetTimer(kBackToLoginTimer, kBackToLoginMs);
            break;
        case 12: SetErrorTextById(page, "username_error", "用户已经注册"); break;
        case 15: SetErrorTextById(page, "username_error", "注册无效的字符"); break;
        case 21: SetErrorTextById(page, "realname_error", "非法用户名称"); break;
        default: shell_.ShowResultCode(m_hWnd, result); break;
        }
        return true;
    default: return false;
    }
}
