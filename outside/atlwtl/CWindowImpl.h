// Window implementations: an object whose message map handles the messages of its window.
//
// CWindowImpl<T, TBase, TWinTraits> creates its window in a class registered on first use: a
// generated class, or a superclass of TBase's system class (a control base such as CButtonT) or of
// the class named with DECLARE_WND_SUPERCLASS. It can also take over an existing window with
// SubclassWindow; UnsubclassWindow, and the window's end, give the previous procedure back.
//
// Messages the map does not take go to the previous procedure (subclass), the base class's
// procedure (superclass) or DefWindowProc. After WM_NCDESTROY, once the outermost message of the
// object has returned, the object forgets its window and OnFinalMessage runs; it may delete the
// object. If window creation fails after the first message, the window still ends that way.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CMessageMap.h"
#include "outside/atlwtl/CModuleState.h"
#include "outside/atlwtl/CWinTraits.h"
#include "outside/atlwtl/CWindow.h"
#include "outside/atlwtl/CWindowBinding.h"

namespace ATL {

// How the window class of an implementation is registered (once per module and class).
struct CWndClassInfo {
    WNDCLASSEX m_wc;
    LPCTSTR m_lpszOrigName;  // the class to superclass; null for a generated class
    WNDPROC pWndProc;        // the procedure messages go to when the map does not take them
    LPCTSTR m_lpszCursorID;
    BOOL m_bSystemCursor;
    ATOM m_atom;
    TCHAR m_szAutoName[40];

    // Registers the class with pfnWndProc as its procedure; 0 on failure.
    ATOM Register(WNDPROC pfnWndProc);
};

}  // namespace ATL

#define DECLARE_WND_CLASS_EX(WndClassName, style, bkgnd)                                             \
    static ATL::CWndClassInfo& GetWndClassInfo()                                                     \
    {                                                                                                \
        static ATL::CWndClassInfo wc = {                                                             \
            {sizeof(WNDCLASSEX), style, NULL, 0, 0, NULL, NULL, NULL,                                \
             reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((bkgnd) + 1)), NULL, WndClassName, NULL}, \
            NULL,                                                                                    \
            NULL,                                                                                    \
            IDC_ARROW,                                                                               \
            TRUE,                                                                                    \
            0,                                                                                       \
            TEXT("")};                                                                               \
        return wc;                                                                                   \
    }

#define DECLARE_WND_CLASS(WndClassName) \
    DECLARE_WND_CLASS_EX(WndClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)

#define DECLARE_WND_SUPERCLASS(WndClassName, OrigWndClassName)                                     \
    static ATL::CWndClassInfo& GetWndClassInfo()                                                   \
    {                                                                                              \
        static ATL::CWndClassInfo wc = {                                                           \
            {sizeof(WNDCLASSEX), 0, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, WndClassName, NULL}, \
            OrigWndClassName,                                                                      \
            NULL,                                                                                  \
            NULL,                                                                                  \
            TRUE,                                                                                  \
            0,                                                                                     \
            TEXT("")};                                                                             \
        return wc;                                                                                 \
    }

namespace ATL {

template <class TBase = CWindow>
class CWindowImplRoot : public TBase, public CMessageMap {
public:
    enum { WINSTATE_DESTROYED = 0x00000001 };

    const MSG* m_pCurrentMsg = NULL;
    DWORD m_dwState = 0;

    virtual ~CWindowImplRoot() {}

    const MSG* GetCurrentMessage() const { return m_pCurrentMsg; }

    // The window's end clears m_hWnd (and may delete the object), so nothing is touched after.
    BOOL DestroyWindow() { return ::DestroyWindow(this->m_hWnd); }

    // Sends a control's notification back to the control as OCM__BASE + message; bHandled is
    // cleared when the message does not come from a control.
    LRESULT ReflectNotifications(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
    {
        HWND hWndChild = NULL;
        switch (uMsg) {
        case WM_COMMAND: hWndChild = reinterpret_cast<HWND>(lParam); break;
        case WM_NOTIFY: hWndChild = reinterpret_cast<LPNMHDR>(lParam)->hwndFrom; break;
        case WM_PARENTNOTIFY:
            if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)
                hWndChild = reinterpret_cast<HWND>(lParam);
            else
                hWndChild = this->GetDlgItem(HIWORD(wParam));
            break;
        case WM_DRAWITEM:
            if (wParam != 0)
                hWndChild = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
            break;
        case WM_MEASUREITEM:
            if (wParam != 0)
                hWndChild = this->GetDlgItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID);
            break;
        case WM_COMPAREITEM:
            if (wParam != 0)
                hWndChild = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem;
            break;
        case WM_DELETEITEM:
            if (wParam != 0)
                hWndChild = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem;
            break;
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: hWndChild = reinterpret_cast<HWND>(lParam); break;
        default: break;
        }
        if (hWndChild == NULL || !::IsWindow(hWndChild)) {
            bHandled = FALSE;
            return 1;
        }
        return ::SendMessage(hWndChild, OCM__BASE + uMsg, wParam, lParam);
    }

    // Gives reflected messages the default answer of the message they stand for.
    static BOOL DefaultReflectionHandler(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
    {
        switch (uMsg) {
        case OCM_COMMAND:
        case OCM_NOTIFY:
        case OCM_PARENTNOTIFY:
        case OCM_DRAWITEM:
        case OCM_MEASUREITEM:
        case OCM_COMPAREITEM:
        case OCM_DELETEITEM:
        case OCM_VKEYTOITEM:
        case OCM_CHARTOITEM:
        case OCM_HSCROLL:
        case OCM_VSCROLL:
        case OCM_CTLCOLORBTN:
        case OCM_CTLCOLORDLG:
        case OCM_CTLCOLOREDIT:
        case OCM_CTLCOLORLISTBOX:
        case OCM_CTLCOLORMSGBOX:
        case OCM_CTLCOLORSCROLLBAR:
        case OCM_CTLCOLORSTATIC: lResult = ::DefWindowProc(hWnd, uMsg - OCM__BASE, wParam, lParam); return TRUE;
        default: return FALSE;
        }
    }
};

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase> {
public:
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProc;

    static DWORD GetWndStyle(DWORD dwStyle) { return TWinTraits::GetWndStyle(dwStyle); }
    static DWORD GetWndExStyle(DWORD dwExStyle) { return TWinTraits::GetWndExStyle(dwExStyle); }

    // The procedure of the final class.
    virtual WNDPROC GetWindowProc() = 0;
    // Runs once the window has ended; the object may delete itself here.
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProc(m_pfnSuperWindowProc, this->m_hWnd, uMsg, wParam, lParam);
    }
    // The default processing of the message being handled.
    LRESULT DefWindowProc()
    {
        const MSG* pMsg = this->m_pCurrentMsg;
        return pMsg != NULL ? DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam) : 0;
    }

    // Takes over an existing window. Fails when the object has a window already or the window is
    // already handled by an object of this class.
    BOOL SubclassWindow(HWND hWnd)
    {
        if (this->m_hWnd != NULL || !::IsWindow(hWnd))
            return FALSE;
        const WNDPROC pfnOld = GetBinding().Subclass(hWnd, static_cast<CWindowImplBaseT*>(this), GetWindowProc());
        if (pfnOld == NULL)
            return FALSE;
        m_pfnSuperWindowProc = pfnOld;
        this->m_hWnd = hWnd;
        return TRUE;
    }

    // Gives the window its previous procedure back. Refused (null) when another procedure was
    // installed over ours since, unless bForce.
    HWND UnsubclassWindow(BOOL bForce = FALSE)
    {
        const HWND hWnd = this->m_hWnd;
        if (hWnd == NULL)
            return NULL;
        if (!GetBinding().Unsubclass(hWnd, GetWindowProc(), m_pfnSuperWindowProc, bForce))
            return NULL;
        m_pfnSuperWindowProc = ::DefWindowProc;
        this->m_hWnd = NULL;
        return hWnd;
    }

    // Runs one message through the map, the default processing and, at the end, OnFinalMessage.
    LRESULT RouteMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        MSG msg = {hWnd, uMsg, wParam, lParam, 0, {0, 0}};
        const MSG* pOldMsg = this->m_pCurrentMsg;
        this->m_pCurrentMsg = &msg;
        // Kept aside: a handler may unsubclass, and the message still belongs to that procedure.
        const WNDPROC pfnSuper = m_pfnSuperWindowProc;
        LRESULT lRes = 0;
        const BOOL bRet = this->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lRes, 0);
        this->m_pCurrentMsg = pOldMsg;
        if (!bRet)
            lRes = ::CallWindowProc(pfnSuper, hWnd, uMsg, wParam, lParam);
        if (uMsg == WM_NCDESTROY && this->m_hWnd == hWnd) {
            if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) == GetWindowProc())
                ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
            GetBinding().Unbind(hWnd);
            this->m_dwState |= CWindowImplRoot<TBase>::WINSTATE_DESTROYED;
        }
        if ((this->m_dwState & CWindowImplRoot<TBase>::WINSTATE_DESTROYED) && pOldMsg == NULL) {
            this->m_dwState &= ~static_cast<DWORD>(CWindowImplRoot<TBase>::WINSTATE_DESTROYED);
            const HWND hWndThis = this->m_hWnd;
            this->m_hWnd = NULL;
            m_pfnSuperWindowProc = ::DefWindowProc;
            this->OnFinalMessage(hWndThis);  // may delete this
        }
        return lRes;
    }

protected:
    virtual const CWindowBinding& GetBinding() const = 0;
};

template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
public:
    typedef CWindowImplBaseT<TBase, TWinTraits> _baseClass;

    DECLARE_WND_CLASS(NULL)

    ~CWindowImpl() override
    {
        // The window outlives its object: it gets its previous (or base) procedure back and must
        // not reach this object any more.
        if (this->m_hWnd != NULL)
            this->UnsubclassWindow(TRUE);
    }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        _baseClass* pThis = static_cast<_baseClass*>(Binding().Find(hWnd));
        if (pThis == NULL) {
            pThis = static_cast<_baseClass*>(Binding().Claim(hWnd));
            if (pThis == NULL) {
                // A window of our class that no object created: it behaves as the base class.
                const WNDPROC pfnBase = T::GetWndClassInfo().pWndProc;
                return pfnBase != NULL ? ::CallWindowProc(pfnBase, hWnd, uMsg, wParam, lParam)
                                       : ::DefWindowProc(hWnd, uMsg, wParam, lParam);
            }
            pThis->m_hWnd = hWnd;
        }
        return pThis->RouteMessage(hWnd, uMsg, wParam, lParam);
    }

    WNDPROC GetWindowProc() override { return WindowProc; }

    HWND Create(HWND hWndParent, _U_RECT rect = NULL, LPCTSTR szWindowName = NULL, DWORD dwStyle = 0,
                DWORD dwExStyle = 0, _U_MENUorID MenuOrID = 0U, LPVOID lpCreateParam = NULL)
    {
        if (this->m_hWnd != NULL)
            return NULL;
        CWndClassInfo& info = T::GetWndClassInfo();
        if (info.m_lpszOrigName == NULL)
            info.m_lpszOrigName = TBase::GetWndClassName();
        const ATOM atom = info.Register(WindowProc);
        if (atom == 0)
            return NULL;
        this->m_pfnSuperWindowProc = info.pWndProc;
        dwStyle = T::GetWndStyle(dwStyle);
        dwExStyle = T::GetWndExStyle(dwExStyle);
        const RECT* rc = rect.m_lpRect != NULL ? rect.m_lpRect : &CWindow::rcDefault;
        CWindowBinding::CCreation creation(Binding(), static_cast<_baseClass*>(this));
        return ::CreateWindowEx(dwExStyle, MAKEINTATOM(atom), szWindowName, dwStyle, rc->left, rc->top,
                                CWindow::Width(*rc), CWindow::Height(*rc), hWndParent, MenuOrID.m_hMenu,
                                info.m_wc.hInstance, lpCreateParam);
    }

protected:
    static const CWindowBinding& Binding()
    {
        static const CWindowBinding binding(reinterpret_cast<const void*>(&WindowProc));
        return binding;
    }
    const CWindowBinding& GetBinding() const override { return Binding(); }
};

}  // namespace ATL
