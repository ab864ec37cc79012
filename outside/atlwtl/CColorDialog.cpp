/*
 * Fills one CHOOSECOLOR in the constructor and hands that same structure to the system dialog,
 * which writes the choice back into rgbResult.
 */
#include "outside/atlwtl/CColorDialog.h"

namespace WTL {

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, HWND hWndParent) : m_cc()
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.hwndOwner = hWndParent;
    m_cc.rgbResult = clrInit;
    m_cc.lpCustColors = GetCustomColors();
    // Without CC_RGBINIT the dialog would ignore the starting colour in rgbResult.
    m_cc.Flags = dwFlags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal(HWND hWndParent)
{
    // An owner given to the constructor wins over the argument.
    if (m_cc.hwndOwner == NULL)
        m_cc.hwndOwner = hWndParent;
    // ChooseColor returns zero for an error as well as for a cancel, so IDCANCEL covers both.
    return ::ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}

COLORREF* CColorDialog::GetCustomColors()
{
    static COLORREF colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return colors;
}

}  // namespace WTL
