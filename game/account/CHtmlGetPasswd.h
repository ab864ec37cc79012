// The password recovery window on "getpasswd.htm": the user types the account name and the code
// shown in the window, and the account server mails the account data to the registered address.
// However it closes (button, skin button, or 3 s after the outcome), it reopens the login window.
#pragma once

#include <string>

#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

class CHtmlGetPasswd : public CWinHtmlT<CHtmlGetPasswd>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlGetPasswd>;
    static constexpr UINT_PTR kCloseTimer = 1111;
    static constexpr UINT kCloseDelayMs = 3000;

    explicit CHtmlGetPasswd(GameShell& shell) : Base(FindWindowClass("CHtmlGetPasswd")->page), shell_(shell) {}

    // A new window under the parent, shown; null when it could not be made (the object is gone).
    static CHtmlGetPasswd* Open(GameShell& shell, HWND parent);

    BEGIN_MSG_MAP(CHtmlGetPasswd)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_TIMER, OnClose)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    void OnFinalMessage(HWND window) override { DeleteOnFinalMessage(window); }

    const std::string& GetVerifyCodeText() const { return verifyCode; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    void Submit();
    HWND Page() const;

    GameShell& shell_;

    std::string verifyCode;
    bool closing_ = false;
};
