/*
 * Opens the about window and handles its creation and its page's notifications.
 */
#include "ui/CHtmlAbout.h"

#include "ui/OpenWindowSet.h"

CHtmlAbout* CHtmlAbout::Open(HWND parent, int show)
{
    auto* about = CreateOpenWindow(new CHtmlAbout, parent);
    if (!about)
        return nullptr;
    if (show != -1)
        about->ShowWindow(show);
    return about;
}

LRESULT CHtmlAbout::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    CenterWindow();
    return result;
}

// The close is posted because the page window is still inside its SendMessage while this runs.
LRESULT CHtmlAbout::OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&)
{
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 1;
}
