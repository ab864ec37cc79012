// The system push button, check box and radio button.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "outside/atlwtl/CWindow.h"

namespace WTL {

// Layers button calls over TBase, which holds the window handle. No button state is cached here,
// so the getters ask the live control.
template <class TBase>
class CButtonT : public TBase {
public:
    CButtonT(HWND hWnd = NULL) : TBase(hWnd) {}
    // Only the stored handle changes; the window it named before is not destroyed.
    CButtonT& operator=(HWND hWnd)
    {
        this->m_hWnd = hWnd;
        return *this;
    }

    static LPCTSTR GetWndClassName() { return WC_BUTTON; }

    HWND Create(HWND hWndParent, ATL::_U_RECT rect = NULL, LPCTSTR szWindowName = NULL, DWORD dwStyle = 0,
                DWORD dwExStyle = 0, ATL::_U_MENUorID MenuOrID = 0U, LPVOID lpCreateParam = NULL)
    {
        return TBase::Create(GetWndClassName(), hWndParent, rect, szWindowName, dwStyle, dwExStyle, MenuOrID,
                             lpCreateParam);
    }

    UINT GetState() const { return static_cast<UINT>(this->SendMessage(BM_GETSTATE)); }
    // Changes only the pushed look; the check mark is separate and goes through SetCheck.
    void SetState(BOOL bHighlight) { this->SendMessage(BM_SETSTATE, bHighlight); }
    int GetCheck() const { return static_cast<int>(this->SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { this->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    // The low 16 bits of a window style belong to the control class, the high 16 to general
    // styles. A style of 0x50010003 gives 3, which is BS_AUTOCHECKBOX.
    UINT GetButtonStyle() const { return static_cast<UINT>(this->GetStyle()) & 0xFFFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { this->SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    void Click() { this->SendMessage(BM_CLICK); }
};

typedef CButtonT<ATL::CWindow> CButton;

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
