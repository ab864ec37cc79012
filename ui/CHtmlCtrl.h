// The page window of an HTML window: an ordinary owned popup of the engine's class placed over
// the rectangle the skin reserves for the page. It loads its page from "ui.zip" (or as a text),
// keeps the page's skin, answers the engine's requests for sub-resources from "ui.zip", counts
// document completions on its owner, and hands the page's behaviour events to the owner T.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/data/CTextRes.h"
#include "foundation/data/ResourceMgr.h"
#include "outside/atlwtl/CWindowImpl.h"
#include "outside/htmlayout/EventHandler.h"
#include "outside/htmlayout/HtmlayoutHost.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageBehaviors.h"
#include "ui/PageElementNotify.h"
#include "ui/SkinPart.h"

// The engine's control over a plain window, naming the engine's class in the narrow form the
// window implementation registers superclasses with.
class CHtmlPageWindowBase : public WTL::CHTMLayoutCtrlT<ATL::CWindow> {
public:
    static LPCSTR GetWndClassName() { return HTMLayoutClassNameA(); }
};

template <class T>
class CHtmlCtrl : public ATL::CWindowImpl<CHtmlCtrl<T>, CHtmlPageWindowBase, ATL::CWinTraits<0x86000000, 0>>,
                  public WTL::CHTMLayoutHost<CHtmlCtrl<T>>,
                  public htmlayout::event_handler {
public:
    // A superclass of the engine's window class, whose name is asked once.
    DECLARE_WND_SUPERCLASS(NULL, HTMLayoutClassNameA())

    explicit CHtmlCtrl(T* owner) : htmlayout::event_handler(HANDLE_BEHAVIOR_EVENT), owner_(owner)
    {
        RegisterPageBehaviors();
    }

    BEGIN_MSG_MAP(CHtmlCtrl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_ACTIVATE, OnActivate)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
        MESSAGE_HANDLER(kPageElementMessage, OnPageElement)
    END_MSG_MAP()

    // The page of that name in "ui.zip" with its skin. False when it cannot be read; the skin is
    // then left as it was.
    bool LoadPageFromArchive(const char* name)
    {
        std::string text;
        return ReadPage(name, text) && LoadHtml(text);
    }
    // The text of the page of that name in "ui.zip"; false when it cannot be read.
    static bool ReadPage(const char* name, std::string& text)
    {
        try {
            CTextRes page("ui.zip", name ? name : "");
            text = page.GetText();
            page.Release();
        } catch (const char*) {
            return false;
        }
        return true;
    }

    // A page given as text (GBK or UTF-8), with its skin.
    bool LoadHtml(const std::string& text)
    {
        skin_.Parse(text);
        this->SetMediaType(PageMediaType());
        return HTMLayoutLoadHtml(this->m_hWnd, reinterpret_cast<LPCBYTE>(text.data()),
                                 static_cast<UINT>(text.size())) != FALSE;
    }

    PageSkin& Skin() { return skin_; }
    const PageSkin& Skin() const { return skin_; }
    T* Owner() const { return owner_; }

    // Host notifications.
    LRESULT OnLoadData(LPNMHL_LOAD_DATA nm)
    {
        // The address names an entry of "ui.zip" as it is, in the ANSI code page.
        const int n = WideCharToMultiByte(CP_ACP, 0, nm->uri, -1, nullptr, 0, nullptr, nullptr);
        std::string name(n > 0 ? static_cast<size_t>(n) : 1, '\0');
        if (n > 0)
            WideCharToMultiByte(CP_ACP, 0, nm->uri, -1, &name[0], n, nullptr, nullptr);
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        int size = 0;
        unsigned char* bytes = name.empty() ? nullptr : ReadArchiveEntry("ui.zip", name.c_str(), &size);
        HTMLayoutDataReady(this->m_hWnd, nm->uri, bytes, bytes ? static_cast<DWORD>(size) : 0);
        delete[] bytes;
        return 0;
    }
    LRESULT OnDocumentComplete()
    {
        if (owner_)
            owner_->NoteDocumentComplete();
        return 0;
    }

    // Behaviour events of the whole page go to the owner.
    BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override
    {
        return owner_ ? owner_->OnBehaviorEvent(he, params.heTarget, params.cmd, static_cast<UINT>(params.reason))
                      : FALSE;
    }

private:
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // The engine builds its view first.
        const LRESULT result = this->DefWindowProc(uMsg, wParam, lParam);
        if (result == -1)
            return result;
        this->SetCallback();
        HTMLayoutWindowAttachEventHandler(this->m_hWnd, &htmlayout::event_handler::element_proc,
                                          static_cast<htmlayout::event_handler*>(this), HANDLE_BEHAVIOR_EVENT);
        return 0;
    }
    // The page window never closes on its own.
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnActivate(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        if (LOWORD(wParam) != WA_INACTIVE && owner_)
            owner_->KeepZOrder();
        else if (owner_)
            owner_->OnPageDeactivated(reinterpret_cast<HWND>(lParam));
        handled = FALSE;
        return 0;
    }
    // The owner sees the keys first (a dialog answers Enter and Escape); the rest go to the page.
    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = owner_ && owner_->OnPageKey(static_cast<UINT>(wParam));
        return 0;
    }
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = SwallowKeyMenu(wParam);
        return 0;
    }
    LRESULT OnPageElement(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        if (owner_ && owner_->m_hWnd)
            SendMessageA(owner_->m_hWnd, uMsg, wParam, lParam);
        return 0;
    }

    T* owner_;
    PageSkin skin_;
};
