// Off-screen painting mix-in: WM_PAINT and WM_PRINTCLIENT draw through T's DoPaint into a memory
// bitmap that is then copied to the screen in one piece; the background is never erased (T's
// DoPaint covers it), so the window does not flicker. Chain it with CHAIN_MSG_MAP(COffscreenDraw<T>).
#pragma once

#include <windows.h>

#include "outside/atlwtl/CDC.h"
#include "outside/atlwtl/CMessageMap.h"

namespace WTL {

template <class T>
class COffscreenDraw {
public:
    BEGIN_MSG_MAP(COffscreenDraw<T>)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    END_MSG_MAP()

    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }

    LRESULT OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        T* pT = static_cast<T*>(this);
        if (wParam != 0) {
            RECT rc;
            ::GetClientRect(pT->m_hWnd, &rc);
            CMemoryDC dcMem(reinterpret_cast<HDC>(wParam), rc);
            pT->DoPaint(dcMem.m_hDC);
        } else {
            CPaintDC dc(pT->m_hWnd);
            CMemoryDC dcMem(dc.m_hDC, dc.m_ps.rcPaint);
            pT->DoPaint(dcMem.m_hDC);
        }
        return 0;
    }

    // T draws here, in client coordinates.
    void DoPaint(CDCHandle /*dc*/) {}
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
