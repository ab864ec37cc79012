// The settings and profile window on "setup.htm": seven tab pages. The switches (start with
// Windows, automatic login, the floating tool bar, the tray icon, the key that sends chat lines)
// take effect when clicked; the profile texts and sex, the IM signature, a password change and the
// five shortcut slots go out on "idok", and the window closes when every request it sent has been
// answered. "clearbuff" empties the logged-in account's own folder of local files.
//
// The object is kept by its opener for one account and its window made again at each opening;
// the form values live in the object, so a reopened window shows what was last applied.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "net/TradeRecords.h"
#include "net/UserProfile.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"
#include "userdata/UserDataPlaces.h"

// The values of the form, in the order of the page.
struct settings {
    uint8_t autoLogin = 0;
    uint8_t allowSound = 1;
    uint8_t petSize = 2;
    uint8_t petActive = 1;
    int32_t sendKey = 1;
    ShortcutSettings shortcuts{};
    UserProfile profile{};
    std::string petName;
    // Old, new and repeated password.
    std::string passwords[3];
    std::string signature;
};

class CHtmlsetting : public settings, public CWinHtmlT<CHtmlsetting>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlsetting>;
    static constexpr int kTabs = 7;
    static constexpr int kShortcutSlots = 5;

    // Both records are filled here, once: the send key and shortcut actions from the account's
    // "uisetting.ini", the profile and pet name from the game-server client, the signature from
    // the own IM record.
    explicit CHtmlsetting(GameShell& shell);

    BEGIN_MSG_MAP(CHtmlsetting)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Replies 265, 260 and 374 are claimed whatever the result. One to this window's request
    // clears its pending flag (a refusal is shown) and the window closes when none is left; one
    // it did not ask for changes nothing.
    bool OnProtocol(int replyId, int result) override;
    // The switches: a check box by its id, a radio group by its name.
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);
    // The switch tables go with the window; the object stays with its opener.
    void OnFinalMessage(HWND window) override;

    // Shows tab page 1 to 7 ("content1" …) and hides the others.
    void ShowTab(int tab);
    // Reads the form and sends what changed ("idok").
    void Apply();
    // Deletes the files of the logged-in account's own folder ("clearbuff").
    void ClearUserData();

    const settings& Loaded() const { return loaded_; }
    const settings& FormValues() const { return *this; }
    bool PasswordPending() const { return pendingPassword_; }
    bool ProfilePending() const { return pendingProfile_; }
    bool ShortcutPending() const { return pendingShortcut_; }
    HWND Page() const;
    // The places of the account's local data: the data root, the login name, the program folder.
    UserDataPlaces Places() const;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);

    void FillForm();
    void ShowProfileTexts();
    void ShowShortcut(const char* slot, int action);
    void ReadForm();
    void FillSwitchTables();
    void CloseWhenDone();
    // Tells why a request did not go out: the client's reason, else the lost connection.
    void ShowNotSent();

    GameShell& shell_;
    settings loaded_;
    bool pendingPassword_ = false;
    bool pendingProfile_ = false;
    bool pendingShortcut_ = false;
    std::vector<std::pair<std::string, std::function<void(bool)>>> checkSwitches_;
    std::vector<std::pair<std::string, std::function<void(int)>>> radioSwitches_;
};
