// The card album of collection.txt.
#pragma once

#include <windows.h>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmlCollection : public CWinHtmlT<CHtmlCollection>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmlCollection>;

    explicit CHtmlCollection(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlCollection)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

private:
    GameShell& shell_;
};
