// The small about window on "about.htm": opened by the UI command "about" under the main window,
// centred, closed by any page element notification of its page, and deleted after it closes.
#pragma once

#include <windows.h>

#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

class CHtmlAbout : public CWinHtmlT<CHtmlAbout> {
public:
    using Base = CWinHtmlT<CHtmlAbout>;

    CHtmlAbout() : Base(FindWindowClass("CHtmlAbout")->page) {}

    // A new about window under the parent, shown with `show`; null when it could not be made
    // (the object is then gone too).
    static CHtmlAbout* Open(HWND parent, int show);

    BEGIN_MSG_MAP(CHtmlAbout)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    void OnFinalMessage(HWND window) override { DeleteOnFinalMessage(window); }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
};
