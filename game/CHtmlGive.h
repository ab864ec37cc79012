// The gift box: items of the package given to a buddy.
#pragma once

#include <windows.h>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmlGive : public CWinHtmlT<CHtmlGive>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmlGive>;

    explicit CHtmlGive(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlGive)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    GameShell& shell_;
};
