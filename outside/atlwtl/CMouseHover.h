// Hover mix-in: tracks whether the pointer is over the window. When it enters, the window is sent
// WM_MOUSEENTER and redrawn, and leave tracking is armed; when it leaves, the window is redrawn.
// The mouse messages stay unhandled, so T's own handlers still see them. Chain it with
// CHAIN_MSG_MAP(CMouseHover<T>).
#pragma once

#include <windows.h>

#include "outside/atlwtl/CMessageMap.h"

namespace WTL {

// Sent to the window itself when the pointer enters it (wParam and lParam of the mouse move).
enum { WM_MOUSEENTER = WM_USER + 253 };

template <class T>
class CMouseHover {
public:
    int m_fMouseOver = 0;
    int m_fMouseForceUpdate = 1;

    bool IsHot() const { return m_fMouseOver != 0; }

    BEGIN_MSG_MAP(CMouseHover<T>)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
    END_MSG_MAP()

    LRESULT OnMouseMove(UINT, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
    {
        T* pT = static_cast<T*>(this);
        if (m_fMouseOver == 0) {
            m_fMouseOver = 1;
            pT->SendMessage(WM_MOUSEENTER, wParam, lParam);
            if (m_fMouseForceUpdate) {
                pT->Invalidate();
                pT->UpdateWindow();
            }
            StartTrackMouseLeave();
        }
        bHandled = FALSE;
        return 1;
    }
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        T* pT = static_cast<T*>(this);
        if (m_fMouseOver != 0) {
            m_fMouseOver = 0;
            if (m_fMouseForceUpdate) {
                pT->Invalidate();
                pT->UpdateWindow();
            }
        }
        bHandled = FALSE;
        return 1;
    }

    BOOL StartTrackMouseLeave()
    {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = static_cast<T*>(this)->m_hWnd;
        return ::TrackMouseEvent(&tme);
    }
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
