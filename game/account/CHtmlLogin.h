// The account login window on "login.htm": the recent accounts with their remembered passwords,
// "remember the password" and "log in automatically", links to registration and password
// recovery. It sends the login request; on success it closes and queues "selectpet". Launched
// with client type "2" it logs in at once with the command line's credentials and stays hidden.
// Any other close ends the program. Only the controls that start a login or leave the window
// reconnect the game-server client (a click elsewhere keeps a login under way), and whatever road
// the login takes, the IM side gets the same account.
#pragma once

#include <windows.h>

#include <string>

#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class CHtmlLogin : public CWinHtmlT<CHtmlLogin>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlLogin>;
    // The close code of a window that hands over to the next one.
    static constexpr WPARAM kHandOver = 1140;
    static constexpr UINT_PTR kLoginEventTimer = 100;
    // The opaque text that goes with every login request.
    static constexpr const char* kClientString = "felbix-1.0";

    explicit CHtmlLogin(GameShell& shell);

    // A new login window under the parent; it shows itself unless the client type is "2". Null
    // when it could not be made (the object is then gone too).
    static CHtmlLogin* Open(GameShell& shell, HWND parent);

    BEGIN_MSG_MAP(CHtmlLogin)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT he, HELEMENT target, UINT cmd, UINT reason);
    void OnFinalMessage(HWND window) override { DeleteOnFinalMessage(window); }

    const std::string& PendingCommand() const { return pendingCommand_; }
    // The login action of the form, as its button runs it.
    void LoginFromForm();

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled);

    HWND Page() const;
    void FillSavedAccounts();
    void ShowRememberedPassword();
    void ClearRecords();
    std::string CaptionText() const;
    void SetCaptionText(const std::string& text);
    // Connects, waits a moment for the connection, and sends the login.
    void SendLogin(const std::string& name, const std::string& password, int type);

    GameShell& shell_;
    std::string pendingCommand_;
    // The account whose remembered password the form shows.
    std::string shownAccount_;
    // What the form asked to remember, kept until the server accepted the login: a refused
    // password is never remembered.
    struct Remember {
        bool pending = false;
        std::string name;
        std::string password;
        bool savePassword = false;
        bool autoLogin = false;
    } remember_;
};
