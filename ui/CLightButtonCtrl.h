// The skin of an existing dialog button: it takes the button over, makes it owner-drawn and draws
// it with the UI server's skinned button. The dialog reflects WM_DRAWITEM to it, or sends it
// straight.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CButton.h"
#include "outside/atlwtl/CMouseHover.h"
#include "outside/atlwtl/COwnerDraw.h"
#include "outside/atlwtl/CWindowImpl.h"

class CLightButtonCtrl;
typedef ATL::CWindowImpl<CLightButtonCtrl, WTL::CButton> CLightButtonImpl;

class CLightButtonCtrl : public CLightButtonImpl,
                         public WTL::COwnerDraw<CLightButtonCtrl>,
                         public WTL::CMouseHover<CLightButtonCtrl> {
public:
    BEGIN_MSG_MAP(CLightButtonCtrl)
        CHAIN_MSG_MAP(WTL::CMouseHover<CLightButtonCtrl>)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
        MESSAGE_HANDLER(WTL::WM_MOUSEENTER, OnMouseEnter)
        CHAIN_MSG_MAP_ALT(WTL::COwnerDraw<CLightButtonCtrl>, 1)
        CHAIN_MSG_MAP(WTL::COwnerDraw<CLightButtonCtrl>)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    // Takes over a dialog button and makes it owner-drawn (it was created before we saw it).
    BOOL SubclassWindow(HWND button);
    void DrawItem(LPDRAWITEMSTRUCT item);

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnDoubleClick(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnMouseEnter(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    void MakeOwnerDraw();
};
