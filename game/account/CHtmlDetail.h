// The owner's profile form on "RegAccount2.htm", shown right after a first pet was adopted:
// nickname, telephone numbers, QQ and MSN, birthday, sex, occupation, province and city, sent to
// the account server. However it ends, pet selection follows.
#pragma once

#include <memory>

#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/CWinHtmlT.h"
#include "ui/FormHelpers.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

struct UserProfile;

class CHtmlDetail : public CWinHtmlT<CHtmlDetail>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlDetail>;

    explicit CHtmlDetail(GameShell& shell) : Base(FindWindowClass("CHtmlDetail")->page), shell_(shell) {}

    // A new window under the parent, shown; null when it could not be made (the object is gone).
    static CHtmlDetail* Open(GameShell& shell, HWND parent);

    BEGIN_MSG_MAP(CHtmlDetail)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);
    // The skin's close button does nothing here.
    void OnCloseButton() override {}
    bool OnProtocol(int replyId, int result) override;
    void OnFinalMessage(HWND window) override;

    // The form read into a profile record; false (nothing read) without a nickname.
    bool ReadProfile(UserProfile& out) const;
    void Submit();
    ProvinceCityPicker* GetPicker() const { return picker_.get(); }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    void EnableButtons(bool on);
    HWND Page() const;

    GameShell& shell_;

    htmlayout::dom::element okButton_;
    htmlayout::dom::element cancelButton_;
    std::unique_ptr<ProvinceCityPicker> picker_;
};
