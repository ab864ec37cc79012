// WTL::CHTMLayoutHost<T>: receives the engine's notifications for a page window (T has the
// window handle m_hWnd) and answers them through T's OnLoadData, OnDocumentComplete and
// OnAttachBehavior; the default attaches behaviours from the process-wide behaviour list.
// WTL::CHTMLayoutCtrlT<TBase>: a window of the engine's class over a TBase that holds m_hWnd.
#pragma once
#include "outside/htmlayout/EventHandler.h"
#include "outside/htmlayout/HtmlayoutApi.h"

namespace WTL {

template <class T>
class CHTMLayoutHost {
public:
    // Makes this host the receiver of the notifications of T's window.
    void SetCallback()
    {
        T* pT = static_cast<T*>(this);
        HTMLayoutSetCallback(pT->m_hWnd, &CHTMLayoutHost<T>::callback, static_cast<CHTMLayoutHost<T>*>(this));
    }

    static LRESULT CALLBACK callback(UINT uMsg, WPARAM wParam, LPARAM lParam, LPVOID vParam)
    {
        auto* self = static_cast<CHTMLayoutHost<T>*>(vParam);
        return self ? self->OnCallback(uMsg, wParam, lParam) : 0;
    }

    LRESULT OnCallback(UINT uMsg, WPARAM, LPARAM lParam)
    {
        if (uMsg != WM_NOTIFY || !lParam)
            return 0;
        T* pT = static_cast<T*>(this);
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        switch (nm->code) {
        case HLN_LOAD_DATA: return pT->OnLoadData(reinterpret_cast<LPNMHL_LOAD_DATA>(nm));
        case HLN_DOCUMENT_COMPLETE: return pT->OnDocumentComplete();
        case HLN_ATTACH_BEHAVIOR: return pT->OnAttachBehavior(reinterpret_cast<LPNMHL_ATTACH_BEHAVIOR>(nm));
        default: return 0;
        }
    }

    // Defaults: the engine loads what it can itself; nothing on completion.
    LRESULT OnLoadData(LPNMHL_LOAD_DATA) { return LOAD_OK; }
    LRESULT OnDocumentComplete() { return 0; }
    LRESULT OnAttachBehavior(LPNMHL_ATTACH_BEHAVIOR lpab)
    {
        htmlayout::behavior* b = htmlayout::behavior::find(lpab->behaviorName);
        if (b) {
            lpab->elementProc = &htmlayout::event_handler::element_proc;
            lpab->elementTag = static_cast<htmlayout::event_handler*>(b);
            lpab->elementEvents = b->subscribed_to;
        }
        return 0;
    }
};

template <class TBase>
class CHTMLayoutCtrlT : public TBase {
public:
    static LPCWSTR GetWndClassName() { return HTMLayoutClassNameW(); }

    HWND Create(HWND hWndParent, const RECT& rc, LPCWSTR windowName = nullptr, DWORD style = 0, DWORD exStyle = 0,
                UINT id = 0)
    {
        this->m_hWnd = CreateWindowExW(
            exStyle, GetWndClassName(), windowName, style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
            hWndParent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        return this->m_hWnd;
    }

    BOOL LoadHtml(LPCBYTE html, UINT size) { return HTMLayoutLoadHtml(this->m_hWnd, html, size); }
    BOOL LoadFile(LPCWSTR path) { return HTMLayoutLoadFile(this->m_hWnd, path); }
    BOOL SetMediaType(LPCWSTR mediaType) { return HTMLayoutSetMediaType(this->m_hWnd, mediaType); }
    HELEMENT GetRootElement() const
    {
        HELEMENT h = nullptr;
        HTMLayoutGetRootElement(this->m_hWnd, &h);
        return h;
    }
    HELEMENT GetFocusElement() const
    {
        HELEMENT h = nullptr;
        HTMLayoutGetFocusElement(this->m_hWnd, &h);
        return h;
    }
};

}  // namespace WTL
