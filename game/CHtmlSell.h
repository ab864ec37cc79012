// Selling items of the package back to the game.
#pragma once

#include <windows.h>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmlSell : public CWinHtmlT<CHtmlSell>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmlSell>;

    explicit CHtmlSell(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlSell)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    GameShell& shell_;
};
