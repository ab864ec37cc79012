// The system colour dialog. DoModal returns IDOK with the chosen colour in GetColor, or IDCANCEL.
// The dialog starts at the colour given to the constructor. The sixteen custom colours are shared
// by every colour dialog of the module.
#pragma once

#include <windows.h>
#include <commdlg.h>

namespace WTL {

class CColorDialog {
public:
    CHOOSECOLOR m_cc;

    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, HWND hWndParent = NULL);

    INT_PTR DoModal(HWND hWndParent = ::GetActiveWindow());
    COLORREF GetColor() const { return m_cc.rgbResult; }
    static COLORREF* GetCustomColors();
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
