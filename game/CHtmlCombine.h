// The crafting window: turns a recipe of the package into a new item.
#pragma once

#include <windows.h>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmlCombine : public CWinHtmlT<CHtmlCombine>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmlCombine>;

    explicit CHtmlCombine(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlCombine)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    GameShell& shell_;
};
