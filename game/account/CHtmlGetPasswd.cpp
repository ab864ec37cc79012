#include "game/account/CHtmlGetPasswd.h"

#include "game/kit/GameWindowSupport.h"
#include "net/ProtocolIds.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"

CHtmlGetPasswd* CHtmlGetPasswd::Open(GameShell& shell, HWND parent)
{
    return CreateOpenWindow(new CHtmlGetPasswd(shell), parent);
}

HWND CHtmlGetPasswd::Page() const
{
    return pageWindow_ ? pageWindow_->m_hWnd : nullptr;
}

LRESULT CHtmlGetPasswd::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    shell_.GameClient().AskVerifyCode();
    CenterWindow();
    ShowWindow(SW_SHOWNORMAL);
    if (HWND page = Page())
        ::SetForegroundWindow(page);
    FocusElementById(Page(), "username");
    return result;
}

LRESULT CHtmlGetPasswd::OnClose(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // Only the first close reopens the login window; the window is gone after it.
    if (closing_)
        return 0;
    closing_ = true;
    KillTimer(kCloseTimer);
    // The object goes with its window.
    GameShell& shell = shell_;
    Base::OnClose(message, wParam, lParam, handled);
    shell.PostProtocolCommand("login");
    return 0;
}

LRESULT CHtmlGetPasswd::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (wParam != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    if (lstrcmpiA(id.c_str(), "idok") == 0)
        Submit();
    else if (lstrcmpiA(id.c_str(), "idcancel") == 0)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

void CHtmlGetPasswd::Submit()
{
    // The server checks both fields; empty ones are sent as they are.
    std::string name;
    std::string code;
    GetValueTextById(Page(), "username", name);
    GetValueTextById(Page(), "vercode", code);
    if (!shell_.GameClient().GetPassword(name, code) && !shell_.GameClient().InputError().empty()) {
        // Refused before sending (a field that holds the body's separator): the window says why
        // and stays, so the user can put it right.
        SetTextById(Page(), "resulttext", shell_.GameClient().InputError().c_str());
        UpdateRootElement(Page());
    }
}

bool CHtmlGetPasswd::OnProtocol(int replyId, int result)
{
    if (replyId == kRepAskVerifyCode) {
        if (result == 0) {
            shell_.GameClient().GetVerifyCode(verifyCode);
            SetAttributeById(Page(), "vercodetext", "vcode", verifyCode.c_str());
        }
        return true;
    }
    if (replyId == kRepGetPassword) {
        SetTextById(Page(), "resulttext", result == 0 ? "帐号和密码已经发到您的邮箱,请查收" : "请确认您的邮箱");
        UpdateRootElement(Page());
        SetTimer(kCloseTimer, kCloseDelayMs);
        return true;
    }
    return false;
}
