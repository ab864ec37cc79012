// The pet selection window on "SelectPet.htm": the road from a successful account login into the
// game. It shows the account's first pet (role), signs the IM session in for the chosen role,
// tells the map server which role was chosen and, on its answer, switches the framework to the
// account, so the pet comes onto the desktop. Without a pet the empty row leads to adoption;
// "Cancel" and the close button log out, forget a remembered automatic login and bring the login
// window back (a partner platform's start ends the program instead).
#pragma once

#include <windows.h>

#include <list>
#include <memory>
#include <string>

#include "game/kit/CPaperDoll.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

struct RoleRecord;
struct UserProfile;

class CHtmSelectPet : public CWinHtmlT<CHtmSelectPet>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmSelectPet>;

    // The pets' previews come from the paper dolls' source given (null: the rows' texts only).
    CHtmSelectPet(GameShell& shell, PaperDollHost* dolls);

    // A new selection window under the parent, shown. Null when it could not be made.
    static CHtmSelectPet* Open(GameShell& shell, PaperDollHost* dolls, HWND parent);

    BEGIN_MSG_MAP(CHtmSelectPet)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    void OnCloseButton() override { Logout(); }
    void OnFinalMessage(HWND window) override;

    // "OK": the IM sign-in for the selected role, then the role selection.
    void EnterGame();
    // "Cancel" and the close button.
    void Logout();
    int Selected() const { return selected_; }
    bool RolesLoaded() const { return rolesLoaded_; }
    const std::string& LogoutMode() const { return logoutMode_; }
    HWND Preview() const { return preview_; }

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);

    void OnRoles(int result);
    void OnProfile();
    // Chooses the first pet once the roles and the profile are both there.
    void SelectFirstRole();
    void OnRoleSelected(int result);
    void OnRowChosen(const std::string& id);
    void ShowSelectedRole();
    const RoleRecord* RoleAt(int index) const;
    int RoleCount() const;

    GameShell& shell_;
    PaperDollHost* dolls_;
    // The preview of the chosen pet: a popup owned by the page window that rides on the window.
    // The turning preview of the selected pet, made when the program has a preview source.
    std::unique_ptr<CPaperDoll> doll_;
    HWND preview_ = nullptr;
    HELEMENT row_ = nullptr;
    // Whether the page's row template became the one row of the pet shown.
    bool rowMade_ = false;
    std::list<RoleRecord>* roles_ = nullptr;
    UserProfile* profile_ = nullptr;
    bool rolesLoaded_ = false;
    std::string logoutMode_;
    int selected_ = -1;
};

// Signs the process's IM session in for the role and waits (on this thread, up to 50 polls of
// 100 ms) until it is logged in. 0 when it is, else the connection state; a failed session is
// replaced by a fresh one so the next try starts clean.
int LoginImForRole(GameShell& shell, int roleId);
