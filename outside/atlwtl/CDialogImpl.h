// Dialog implementations: T names its dialog resource with `enum { IDD = … };` and handles the
// dialog's messages in its message map. DoModal runs the dialog modally and returns the value
// given to EndDialog; Create makes it modeless. Resources come from the module's resource
// instance (CComModule::GetResourceInstance).
//
// A handled message answers the dialog manager through DWLP_MSGRESULT, except for the messages
// whose dialog-procedure result is the answer itself (WM_INITDIALOG, WM_CTLCOLOR*, …). As with
// windows, OnFinalMessage runs once the dialog has ended and may delete the object.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CMessageMap.h"
#include "outside/atlwtl/CModuleState.h"
#include "outside/atlwtl/CWindow.h"
#include "outside/atlwtl/CWindowBinding.h"
#include "outside/atlwtl/CWindowImpl.h"

namespace ATL {

template <class TBase = CWindow>
class CDialogImplBaseT : public CWindowImplRoot<TBase> {
public:
    virtual DLGPROC GetDialogProc() = 0;
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    BOOL MapDialogRect(LPRECT lpRect) { return ::MapDialogRect(this->m_hWnd, lpRect); }

    // Runs one message through the map and, at the end, OnFinalMessage.
    INT_PTR RouteMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        MSG msg = {hWnd, uMsg, wParam, lParam, 0, {0, 0}};
        const MSG* pOldMsg = this->m_pCurrentMsg;
        this->m_pCurrentMsg = &msg;
        LRESULT lRes = 0;
        const BOOL bRet = this->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lRes, 0);
        this->m_pCurrentMsg = pOldMsg;
        INT_PTR result = FALSE;
        if (bRet) {
            switch (uMsg) {
            case WM_COMPAREITEM:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_INITDIALOG:
            case WM_QUERYDRAGICON:
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC: result = static_cast<INT_PTR>(lRes); break;
            default:
                if (uMsg != WM_NCDESTROY)
                    ::SetWindowLongPtr(hWnd, DWLP_MSGRESULT, lRes);
                result = TRUE;
                break;
            }
        }
        if (uMsg == WM_NCDESTROY && this->m_hWnd == hWnd) {
            GetBinding().Unbind(hWnd);
            this->m_dwState |= CWindowImplRoot<TBase>::WINSTATE_DESTROYED;
        }
        if ((this->m_dwState & CWindowImplRoot<TBase>::WINSTATE_DESTROYED) && pOldMsg == NULL) {
            this->m_dwState &= ~static_cast<DWORD>(CWindowImplRoot<TBase>::WINSTATE_DESTROYED);
            const HWND hWndThis = this->m_hWnd;
            this->m_hWnd = NULL;
            this->OnFinalMessage(hWndThis);  // may delete this
        }
        return result;
    }

protected:
    virtual const CWindowBinding& GetBinding() const = 0;
};

template <class T, class TBase = CWindow>
class CDialogImpl : public CDialogImplBaseT<TBase> {
public:
    typedef CDialogImplBaseT<TBase> _baseClass;

    ~CDialogImpl() override
    {
        // The dialog outlives its object: it keeps only the dialog manager's default processing.
        if (this->m_hWnd != NULL)
            Binding().Unbind(this->m_hWnd);
    }

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        _baseClass* pThis = static_cast<_baseClass*>(Binding().Find(hWnd));
        if (pThis == NULL) {
            pThis = static_cast<_baseClass*>(Binding().Claim(hWnd));
            if (pThis == NULL)
                return FALSE;
            pThis->m_hWnd = hWnd;
        }
        return pThis->RouteMessage(hWnd, uMsg, wParam, lParam);
    }

    DLGPROC GetDialogProc() override { return DialogProc; }

    // Runs the dialog modally; the result is EndDialog's value, or -1 when the dialog could not be
    // made.
    INT_PTR DoModal(HWND hWndParent = ::GetActiveWindow(), LPARAM dwInitParam = 0)
    {
        if (this->m_hWnd != NULL)
            return -1;
        CWindowBinding::CCreation creation(Binding(), static_cast<_baseClass*>(this));
        return ::DialogBoxParam(CModuleState::GetResourceInstance(), MAKEINTRESOURCE(static_cast<T*>(this)->IDD),
                                hWndParent, DialogProc, dwInitParam);
    }

    // Makes the dialog modeless; null on failure.
    HWND Create(HWND hWndParent, LPARAM dwInitParam = 0)
    {
        if (this->m_hWnd != NULL)
            return NULL;
        CWindowBinding::CCreation creation(Binding(), static_cast<_baseClass*>(this));
        return ::CreateDialogParam(CModuleState::GetResourceInstance(), MAKEINTRESOURCE(static_cast<T*>(this)->IDD),
                                   hWndParent, DialogProc, dwInitParam);
    }

    BOOL EndDialog(int nRetCode) { return ::EndDialog(this->m_hWnd, nRetCode); }

protected:
    static const CWindowBinding& Binding()
    {
        static const CWindowBinding binding(reinterpret_cast<const void*>(&DialogProc));
        return binding;
    }
    const CWindowBinding& GetBinding() const override { return Binding(); }
};

}  // namespace ATL
