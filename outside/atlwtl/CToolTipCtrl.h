// The common-controls tool tip.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "outside/atlwtl/CModuleState.h"
#include "outside/atlwtl/CWindow.h"

namespace WTL {

// A TOOLINFO filled for one tool.
class CToolInfo : public TOOLINFO {
public:
    // Fills the two fields by which the control identifies a tool, hwnd and uId. AddTool and
    // DelTool both build them here, so the same window and ID always name the same tool.
    CToolInfo(UINT nFlags, HWND hWnd, UINT_PTR nIDTool = 0, LPRECT lpRect = NULL, LPTSTR lpstrText = LPSTR_TEXTCALLBACK,
              LPARAM lUserParam = 0)
        : TOOLINFO()
    {
        cbSize = sizeof(TOOLINFO);
        uFlags = nFlags;
        // With ID 0 the window itself is the tool: uId carries its handle, TTF_IDISHWND says so,
        // and hwnd is its parent. Any other ID names an area inside hWnd.
        if (nIDTool == 0) {
            hwnd = ::GetParent(hWnd);
            uFlags |= TTF_IDISHWND;
            uId = reinterpret_cast<UINT_PTR>(hWnd);
        } else {
            hwnd = hWnd;
            uId = nIDTool;
        }
        // Without a rectangle, rect keeps the zeros from the TOOLINFO() initialiser.
        if (lpRect != NULL)
            rect = *lpRect;
        hinst = NULL;
        lpszText = lpstrText;
        lParam = lUserParam;
    }
    operator LPTOOLINFO() { return this; }
};

template <class TBase>
class CToolTipCtrlT : public TBase {
public:
    CToolTipCtrlT(HWND hWnd = NULL) : TBase(hWnd) {}
    CToolTipCtrlT& operator=(HWND hWnd)
    {
        // Only the handle is replaced; the control held before is not destroyed here.
        this->m_hWnd = hWnd;
        return *this;
    }

    static LPCTSTR GetWndClassName() { return TOOLTIPS_CLASS; }

    HWND Create(HWND hWndParent, ATL::_U_RECT rect = NULL, LPCTSTR szWindowName = NULL, DWORD dwStyle = 0,
                DWORD dwExStyle = 0, ATL::_U_MENUorID MenuOrID = 0U, LPVOID lpCreateParam = NULL)
    {
        return TBase::Create(GetWndClassName(), hWndParent, rect, szWindowName, dwStyle, dwExStyle, MenuOrID,
                             lpCreateParam);
    }

    void Activate(BOOL bActivate) { this->SendMessage(TTM_ACTIVATE, bActivate); }
    BOOL AddTool(LPTOOLINFO lpToolInfo)
    {
        return static_cast<BOOL>(this->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(lpToolInfo)));
    }
    // A tool for the window hWnd (the whole window when nIDTool is 0, else the rectangle).
    BOOL AddTool(HWND hWnd, ATL::_U_STRINGorID text = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = NULL,
                 UINT_PTR nIDTool = 0)
    {
        // TTF_SUBCLASS lets the control watch the tool window's mouse messages itself, so tools
        // added this way need no RelayEvent.
        CToolInfo ti(TTF_SUBCLASS, hWnd, nIDTool, const_cast<LPRECT>(lpRectTool), const_cast<LPTSTR>(text.m_lpstr));
        // A resource ID in place of a text pointer is looked up by the control in hinst, so it
        // needs the module that holds the strings. LPSTR_TEXTCALLBACK is not taken for an ID, as
        // its high bits are set.
        if (IS_INTRESOURCE(text.m_lpstr))
            ti.hinst = ATL::CModuleState::GetResourceInstance();
        return AddTool(&ti);
    }
    void DelTool(LPTOOLINFO lpToolInfo) { this->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(lpToolInfo)); }
    void DelTool(HWND hWnd, UINT_PTR nIDTool = 0)
    {
        // Pass the same hWnd and nIDTool as to AddTool; flags and text play no part in finding the
        // tool.
        CToolInfo ti(0, hWnd, nIDTool, NULL, NULL);
        DelTool(&ti);
    }
    int GetToolCount() const { return static_cast<int>(this->SendMessage(TTM_GETTOOLCOUNT)); }
    void UpdateTipText(LPTOOLINFO lpToolInfo)
    {
        this->SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(lpToolInfo));
    }
    void SetToolRect(LPTOOLINFO lpToolInfo)
    {
        this->SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(lpToolInfo));
    }
    void RelayEvent(LPMSG lpMsg) { this->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    // Only the low word of nTime is sent, so the time must fit in 16 bits: 70000 would arrive as
    // 4464.
    void SetDelayTime(DWORD dwType, int nTime) { this->SendMessage(TTM_SETDELAYTIME, dwType, MAKELPARAM(nTime, 0)); }
    // Setting a width also lets the control break long text into several lines. The result is the
    // previous width.
    int SetMaxTipWidth(int nWidth) { return static_cast<int>(this->SendMessage(TTM_SETMAXTIPWIDTH, 0, nWidth)); }
    void Pop() { this->SendMessage(TTM_POP); }
};

typedef CToolTipCtrlT<ATL::CWindow> CToolTipCtrl;

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
