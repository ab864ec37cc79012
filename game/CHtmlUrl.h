// A web page of the pet centre ("topuser", "club") in a skinned window. The window opens on its
// page file from "ui.zip"; when "[weburl]" of "config.txt" names one address for that page file,
// the address decides what the user sees: a page of our own "ui.zip" replaces the content; an
// http or https address opens in the user's browser (never inside a window that runs the
// program's page commands), the window keeping its own page; anything else is refused with a log
// line. The object lives as long as the pet centre, which sets its page file before each window.
#pragma once

#include <windows.h>

#include <string>

#include "game/CpetCenterSubWnd.h"
#include "game/GameShell.h"
#include "ui/CWinHtmlT.h"

class CHtmlUrl : public CWinHtmlT<CHtmlUrl>, public CpetCenterSubWnd {
public:
    using Base = CWinHtmlT<CHtmlUrl>;

    explicit CHtmlUrl(GameShell& shell, const char* pageFile);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlUrl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

    // The address the last window opened (in the page engine or the browser); empty when none.
    const std::string& GetAddress() const { return address_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);

    GameShell& shell_;
    std::string address_;
};
