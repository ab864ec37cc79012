#include "ui/CHtmlAbout.h"

#include "ui/OpenWindowSet.h"

CHtmlAbout* CHtmlAbout::Open(HWND parent, int show)
{
    auto* about = new CHtmlAbout;
    HWND* handle = &about->m_hWnd;
    if (!about->Create(parent, 0)) {
        // A window destroyed during its creation got its final message, which deleted the object
        // and took it out of the set; otherwise it is deleted here.
        if (OpenWindowSet::Instance().Contains(handle))
            delete about;
        return nullptr;
    }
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

LRESULT CHtmlAbout::OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&)
{
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 1;
}
