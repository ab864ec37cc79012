// The wish pool: resets the pet's attribute points.
#pragma once

#include <windows.h>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmWishPool : public CWinHtmlT<CHtmWishPool>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmWishPool>;

    explicit CHtmWishPool(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmWishPool)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    GameShell& shell_;
};
