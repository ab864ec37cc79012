// The registration window on "regaccount.htm": checks the form field by field (each problem in
// the label beside its field), asks the account server whether a name is free when the name field
// loses the focus, shows a verification code fetched from the server and sends the registration.
// A registration that went through, "cancelreg" and the skin's close button go back to login.
#pragma once

#include <string>

#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

class CHtmlRegAccount : public CWinHtmlT<CHtmlRegAccount>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlRegAccount>;
    // After a registration went through, the window shows its text this long before login.
    static constexpr UINT_PTR kBackToLoginTimer = 1;
    static constexpr UINT kBackToLoginMs = 600;

    explicit CHtmlRegAccount(GameShell& shell) : Base(FindWindowClass("CHtmlRegAccount")->page), shell_(shell) {}

    // A new window under the parent, shown with `show` unless it is -1; null when it could not be
    // made (the object is gone then).
    static CHtmlRegAccount* Open(GameShell& shell, HWND parent, int show);

    BEGIN_MSG_MAP(CHtmlRegAccount)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT, HELEMENT target, UINT cmd, UINT);
    void OnCloseButton() override { BackToLogin(); }
    bool OnProtocol(int replyId, int result) override;
    void OnFinalMessage(HWND window) override { DeleteOnFinalMessage(window); }

    // The submit's checks and request, as "reguseracc" runs them.
    void Submit();
    const std::string& GetVerifyCodeText() const { return verifyCode; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    void CheckName();
    // A registration the game-server client refused before sending: its reason beside the field
    // it is about, or in a box.
    void ShowRefusal(const std::string& typedCode, const RegistrationData& data);
    void BackToLogin();
    HWND Page() const;

    GameShell& shell_;

    std::string verifyCode;
    bool leaving_ = false;
};
