// The travel search form.
#pragma once

#include <windows.h>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmlTravel : public CWinHtmlT<CHtmlTravel>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmlTravel>;

    explicit CHtmlTravel(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlTravel)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    GameShell& shell_;
};
