// A child window whose messages are handled by another object's message map, usually an
// alternate map (ALT_MSG_MAP) of the window that contains it. The child is taken over with
// SubclassWindow; what the map does not take goes to the child's previous procedure. The previous
// procedure is given back by UnsubclassWindow, when the child ends and when this object goes.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CMessageMap.h"
#include "outside/atlwtl/CWinTraits.h"
#include "outside/atlwtl/CWindow.h"
#include "outside/atlwtl/CWindowBinding.h"

namespace ATL {

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CContainedWindowT : public TBase {
public:
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProc;
    CMessageMap* m_pObject;
    DWORD m_dwMsgMapID;
    const MSG* m_pCurrentMsg = NULL;

    explicit CContainedWindowT(CMessageMap* pObject = NULL, DWORD dwMsgMapID = 0)
        : m_pObject(pObject), m_dwMsgMapID(dwMsgMapID)
    {
    }
    CContainedWindowT(const CContainedWindowT&) = delete;
    CContainedWindowT& operator=(const CContainedWindowT&) = delete;
    ~CContainedWindowT()
    {
        if (this->m_hWnd != NULL)
            UnsubclassWindow(TRUE);
    }

    void SwitchMessageMap(DWORD dwMsgMapID) { m_dwMsgMapID = dwMsgMapID; }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        CContainedWindowT* pThis = static_cast<CContainedWindowT*>(Binding().Find(hWnd));
        if (pThis == NULL)
            return ::DefWindowProc(hWnd, uMsg, wParam, lParam);
        return pThis->RouteMessage(hWnd, uMsg, wParam, lParam);
    }

    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProc(m_pfnSuperWindowProc, this->m_hWnd, uMsg, wParam, lParam);
    }
    LRESULT DefWindowProc()
    {
        const MSG* pMsg = m_pCurrentMsg;
        return pMsg != NULL ? DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam) : 0;
    }

    BOOL SubclassWindow(HWND hWnd)
    {
        if (this->m_hWnd != NULL || m_pObject == NULL || !::IsWindow(hWnd))
            return FALSE;
        const WNDPROC pfnOld = Binding().Subclass(hWnd, this, &WindowProc);
        if (pfnOld == NULL)
            return FALSE;
        m_pfnSuperWindowProc = pfnOld;
        this->m_hWnd = hWnd;
        return TRUE;
    }

    // Refused (null) when another procedure was installed over ours since, unless bForce.
    HWND UnsubclassWindow(BOOL bForce = FALSE)
    {
        const HWND hWnd = this->m_hWnd;
        if (hWnd == NULL)
            return NULL;
        if (!Binding().Unsubclass(hWnd, &WindowProc, m_pfnSuperWindowProc, bForce))
            return NULL;
        m_pfnSuperWindowProc = ::DefWindowProc;
        this->m_hWnd = NULL;
        return hWnd;
    }

private:
    static const CWindowBinding& Binding()
    {
        static const CWindowBinding binding(reinterpret_cast<const void*>(&WindowProc));
        return binding;
    }

    LRESULT RouteMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        MSG msg = {hWnd, uMsg, wParam, lParam, 0, {0, 0}};
        const MSG* pOldMsg = m_pCurrentMsg;
        m_pCurrentMsg = &msg;
        const WNDPROC pfnSuper = m_pfnSuperWindowProc;
        LRESULT lRes = 0;
        const BOOL bRet = m_pObject->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lRes, m_dwMsgMapID);
        m_pCurrentMsg = pOldMsg;
        if (!bRet)
            lRes = ::CallWindowProc(pfnSuper, hWnd, uMsg, wParam, lParam);
        if (uMsg == WM_NCDESTROY && this->m_hWnd == hWnd) {
            if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) == &WindowProc)
                ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
            Binding().Unbind(hWnd);
            m_pfnSuperWindowProc = ::DefWindowProc;
            this->m_hWnd = NULL;
        }
        return lRes;
    }
};

typedef CContainedWindowT<CWindow> CContainedWindow;

}  // namespace ATL
