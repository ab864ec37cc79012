// A web page of the pet centre ("topuser", "club") in a skinned window. The window opens on its
// page file from "ui.zip"; when "[weburl]" of "config.txt" names one address for that page file,
// the address replaces the content: a page of our own "ui.zip" at once, an http or https page
// once the page engine has fetched it (ui/WebPages.h); anything else is refused with a log line.
// The object lives as long as the pet centre, which sets its page file before each window.
#pragma once

#include <windows.h>

#include <string>

#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/GameShell.h"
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

    // The address the last window loaded; empty when none.
    const std::string& GetAddress() const { return address_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);

    GameShell& shell_;
    std::string address_;
};
