/*
 * Makes a button, taken over or newly created, owner-drawn and leaves its painting to the UI
 * server.
 */
#include "ui/CLightButtonCtrl.h"

#include "ui/WTLUIServer.h"

BOOL CLightButtonCtrl::SubclassWindow(HWND button)
{
    if (!CLightButtonImpl::SubclassWindow(button))
        return FALSE;
    MakeOwnerDraw();
    return TRUE;
}

void CLightButtonCtrl::MakeOwnerDraw()
{
    // Bit 4 is cleared first: BS_OWNERDRAW is 0xB, and with 4 left set the type would become 0xF.
    const LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (style & ~0x4004L) | BS_OWNERDRAW);
    Invalidate();
}

LRESULT CLightButtonCtrl::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    MakeOwnerDraw();
    return result;
}

LRESULT CLightButtonCtrl::OnDoubleClick(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // A fast second click counts as another press.
    return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

void CLightButtonCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (WTLUIServer* server = WTLUIServer::Instance())
        server->DrawButton(item);
}
