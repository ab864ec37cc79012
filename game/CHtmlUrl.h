// A page of the game's web site in a skinned window of the pet centre.
#pragma once

#include <windows.h>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmlUrl : public CWinHtmlT<CHtmlUrl>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmlUrl>;

    explicit CHtmlUrl(GameShell& shell, const char* pageFile);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlUrl)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    GameShell& shell_;
};
