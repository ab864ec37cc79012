// The modal counterpart of the HTML window template: a dialog (resource IDD_DLGHTML, layered and
// topmost) that shows a page's background picture as its skin, with the page window over the
// background part and a close button painted in. The page's "title" and "msg" elements receive
// the dialog's title and message, read as markup (callers escape text that is not theirs with
// EscapeHtmlText). The dialog ends with IDOK from the page's "OK" and IDCANCEL from its "Cancel"
// or the close button; Enter answers OK and Escape Cancel, whether the page window or the dialog
// holds the keyboard.
//
// T is the concrete dialog; its map chains here. The object is an automatic one of its caller:
// the final message releases the windows and the skin, never the object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/TextConv.h"
#include "outside/atlwtl/CDialogImpl.h"
#include "outside/atlwtl/CMessageLoop.h"
#include "ui/PageElementNotify.h"
#include "ui/CHtmlCtrl.h"
#include "ui/DlgHtmlResource.h"
#include "ui/HtmlSkin.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/OpenWindowSet.h"
#include "ui/SkinButton.h"

template <class T, class TCtrl = CHtmlCtrl<T>, class TBase = ATL::CWindow>
class CDlgHtmlT : public ATL::CDialogImpl<T, TBase>,
                  public WTL::CMessageFilter,
                  public SkinButtonHost,
                  public HtmlSkinHandlers<CDlgHtmlT<T, TCtrl, TBase>> {
public:
    using Handlers = HtmlSkinHandlers<CDlgHtmlT<T, TCtrl, TBase>>;
    using Handlers::OnPosChanging;
    using Handlers::OnRaisePage;
    using Handlers::OnSkinActivate;
    enum { IDD = IDD_DLGHTML };

    // Null or empty texts give empty ones.
    CDlgHtmlT(const char* pageName, const WCHAR* title, const WCHAR* message) : pageName_(pageName ? pageName : "")
    {
        if (title && *title)
            WideToUtf8(reinterpret_cast<const char16_t*>(title), title_);
        if (message && *message)
            WideToUtf8(reinterpret_cast<const char16_t*>(message), message_);
        OpenWindowSet::Instance().Insert(&this->m_hWnd);
    }
    ~CDlgHtmlT() override
    {
        OpenWindowSet::Instance().Erase(&this->m_hWnd);
        ReleaseAll();
    }
    CDlgHtmlT(const CDlgHtmlT&) = delete;
    CDlgHtmlT& operator=(const CDlgHtmlT&) = delete;

    BEGIN_MSG_MAP(CDlgHtmlT)
        MESSAGE_HANDLER(WM_MOVE, OnMove)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindowMessage)
        MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, OnPosChanging)
        MESSAGE_HANDLER(WM_ACTIVATE, OnSkinActivate)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnSkinActivate)
        MESSAGE_HANDLER(RaisePageMessage(), OnRaisePage)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnMouse)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnMouse)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouse)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommandMessage)
        // The dialog manager turns Enter and Escape into these while the dialog has the keyboard.
        COMMAND_ID_HANDLER(IDOK, OnDialogKey)
        COMMAND_ID_HANDLER(IDCANCEL, OnDialogKey)
    END_MSG_MAP()

    // The box over the owner, run as every box of the program is (ModalBoxOver).
    INT_PTR DoModal(HWND owner)
    {
        return ModalBoxOver(owner, [this, owner] { return ATL::CDialogImpl<T, TBase>::DoModal(owner); });
    }

    // The close button: Cancel, once the page has completed loading.
    void OnCloseButton() override
    {
        if (loadCount_ > 0)
            this->PostMessage(WM_CLOSE, IDCANCEL, 0);
    }
    void OnPageButton() override {}

    // Shows or hides the page window with the dialog.
    void OnShowWindow(bool show)
    {
        if (pageWindow_ && pageWindow_->m_hWnd)
            ShowWindow(pageWindow_->m_hWnd, show ? SW_SHOW : SW_HIDE);
    }

    // A click on the page's "OK" or "Cancel" element ends the dialog with that answer.
    void OnHtmlCommand(WPARAM code, LPARAM record)
    {
        if (code != 1110 || !record)
            return;
        const WCHAR* id = reinterpret_cast<const PageElementNotify*>(record)->id;
        if (SameId(id, "OK"))
            this->PostMessage(WM_CLOSE, IDOK, 0);
        else if (SameId(id, "Cancel"))
            this->PostMessage(WM_CLOSE, IDCANCEL, 0);
    }

    // A button named "OK" or "Cancel" does the same.
    BOOL OnBehaviorEvent(HELEMENT, HELEMENT target, UINT cmd, UINT)
    {
        if (cmd != BUTTON_CLICK)
            return FALSE;
        LPCWSTR name = nullptr;
        if (HTMLayoutGetAttributeByName(target, "name", &name) != HLDOM_OK || !name)
            return FALSE;
        if (SameId(name, "Cancel"))
            this->PostMessage(WM_CLOSE, IDCANCEL, 0);
        else if (SameId(name, "OK"))
            this->PostMessage(WM_CLOSE, IDOK, 0);
        return FALSE;
    }

    // Enter and Escape while the page window has the keyboard. Enter on a focused button is that
    // button's click; elsewhere it is OK when the page offers one.
    BOOL OnPageKey(UINT key)
    {
        if (key == VK_ESCAPE) {
            this->PostMessage(WM_CLOSE, IDCANCEL, 0);
            return TRUE;
        }
        if (key != VK_RETURN || !pageWindow_ || !pageWindow_->m_hWnd)
            return FALSE;
        HELEMENT focus = nullptr;
        UINT type = 0;
        if (HTMLayoutGetFocusElement(pageWindow_->m_hWnd, &focus) == HLDOM_OK && focus &&
            HTMLayoutControlGetType(focus, &type) == HLDOM_OK && type == CTL_BUTTON)
            return FALSE;
        if (!HasOkElement())
            return FALSE;
        this->PostMessage(WM_CLOSE, IDOK, 0);
        return TRUE;
    }
    void OnPageDeactivated(HWND) {}

    // The page window over the dialog, on the screen too.
    void KeepZOrder()
    {
        if (pageWindow_)
            RaisePageOverSkin(this->m_hWnd, pageWindow_->m_hWnd);
    }
    // The window that goes with the skin (a dialog has no title window).
    void Companions(HWND& page, HWND& title) const
    {
        page = pageWindow_ ? pageWindow_->m_hWnd : nullptr;
        title = nullptr;
    }

    void UpdateLayered() override
    {
        if (!skin_.dc() || !this->m_hWnd)
            return;
        RECT rc{};
        GetWindowRect(this->m_hWnd, &rc);
        skin_.Push(this->m_hWnd, rc);
    }

    void NoteDocumentComplete() { ++loadCount_; }

    // SkinButtonHost.
    HWND SkinWindow() const override { return this->m_hWnd; }
    HDC SkinDC() const override { return skin_.dc(); }

    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    void OnFinalMessage(HWND) override { ReleaseAll(); }

    TCtrl* GetPageWindow() const { return pageWindow_; }
    int32_t GetLoadCount() const { return loadCount_; }
    const std::string& GetPageName() const { return pageName_; }
    const std::string& GetTitle() const { return title_; }
    const std::string& GetMessageText() const { return message_; }
    const SkinButton& GetCloseButton() const { return closeButton_; }

protected:
    // Builds the dialog: page window, page, skin, close button, texts, filter, centred.
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        loadCount_ = 0;
        pageWindow_ = new TCtrl(static_cast<T*>(this));
        RECT empty{0, 0, 0, 0};
        if (!pageWindow_->Create(this->m_hWnd, empty, nullptr, kPopupStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0)) {
            delete pageWindow_;
            pageWindow_ = nullptr;
        } else {
            const bool loaded = pageWindow_->LoadPageFromArchive(pageName_.c_str());
            BuildSkin();
            if (loaded) {
                SetTextOf("title", title_);
                SetTextOf("msg", message_);
            }
        }
        if (WTL::CMessageLoop* loop = CurrentMessageLoop())
            loop->AddMessageFilter(this);
        this->CenterWindow();
        return 0;
    }

    void BuildSkin()
    {
        const SkinPart& background = pageWindow_->Skin().background;
        HBITMAP bitmap = LoadSkinBitmap(background.image);
        if (!bitmap)
            return;
        SIZE picture{};
        skin_.Adopt(this->m_hWnd, bitmap, &picture);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(this->m_hWnd, &placement);
        const POINT origin{placement.rcNormalPosition.left, placement.rcNormalPosition.top};
        RECT rc{0, 0, picture.cx, picture.cy};
        AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongA(this->m_hWnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(this->m_hWnd, GWL_EXSTYLE)));
        OffsetRect(&rc, origin.x, origin.y);
        const UINT flags = SWP_NOCOPYBITS | SWP_NOREDRAW | SWP_NOZORDER;
        SetWindowPos(this->m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, flags);
        pageX_ = background.x;
        pageY_ = background.y;
        SetWindowPos(pageWindow_->m_hWnd, nullptr, origin.x + background.x, origin.y + background.y, background.width,
                     background.height, flags);
        if (pageWindow_->Skin().closeButton.IsUsable())
            closeButton_.Create(this, &pageWindow_->Skin().closeButton);
        UpdateLayered();
    }

    // The element's content becomes the text read as markup; an empty text empties it.
    void SetTextOf(const char* id, const std::string& utf8)
    {
        HELEMENT element = FindById(id);
        if (!element)
            return;
        if (!utf8.empty())
            HTMLayoutSetElementHtml(element, reinterpret_cast<const BYTE*>(utf8.data()),
                                    static_cast<DWORD>(utf8.size()), SIH_REPLACE_CONTENT);
        else
            HTMLayoutSetElementInnerText(element, reinterpret_cast<LPCBYTE>(""), 0);
    }

    HELEMENT FindById(const char* id) const
    {
        if (!pageWindow_ || !pageWindow_->m_hWnd)
            return nullptr;
        HELEMENT root = nullptr;
        if (HTMLayoutGetRootElement(pageWindow_->m_hWnd, &root) != HLDOM_OK || !root)
            return nullptr;
        std::vector<HELEMENT> found;
        CollectElementsById(found, root, id);
        return found.empty() ? nullptr : found[0];
    }

    bool HasOkElement() const { return FindById("OK") != nullptr; }

    static bool SameId(const WCHAR* id, const char* ascii)
    {
        if (!id)
            return false;
        for (; *ascii; ++id, ++ascii)
            if (*id != static_cast<WCHAR>(*ascii))
                return false;
        return *id == 0;
    }

    LRESULT OnMove(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        if (!pageWindow_ || !pageWindow_->m_hWnd)
            return 0;
        RECT rc{};
        GetWindowRect(this->m_hWnd, &rc);
        SetWindowPos(pageWindow_->m_hWnd, nullptr, rc.left + pageX_, rc.top + pageY_, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
        return 0;
    }

    LRESULT OnClose(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        if (pageWindow_ && pageWindow_->m_hWnd && IsWindow(pageWindow_->m_hWnd))
            ::DestroyWindow(pageWindow_->m_hWnd);
        this->EndDialog(static_cast<int>(wParam));
        return 0;
    }

    LRESULT OnShowWindowMessage(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        static_cast<T*>(this)->OnShowWindow(wParam != 0);
        if (wParam)
            this->PostMessage(RaisePageMessage());
        handled = FALSE;
        return 0;
    }

    LRESULT OnHtmlCommandMessage(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        static_cast<T*>(this)->OnHtmlCommand(wParam, lParam);
        return 0;
    }

    LRESULT OnDialogKey(WORD, WORD id, HWND, BOOL&)
    {
        if (id == IDCANCEL)
            this->PostMessage(WM_CLOSE, IDCANCEL, 0);
        else if (HasOkElement())
            this->PostMessage(WM_CLOSE, IDOK, 0);
        return 0;
    }

    LRESULT OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        if (!skin_.dc())
            return 0;
        if (uMsg != WM_MOUSEMOVE)
            KeepZOrder();
        if (closeButton_.IsCreated() && closeButton_.OnMouse(uMsg, wParam, lParam))
            return 1;
        POINT cursor{MouseX(lParam), MouseY(lParam)};
        ClientToScreen(this->m_hWnd, &cursor);
        switch (uMsg) {
        case WM_LBUTTONDOWN: {
            RECT rc{};
            GetWindowRect(this->m_hWnd, &rc);
            skin_.BeginDrag(this->m_hWnd, cursor, POINT{rc.left, rc.top});
            return 1;
        }
        case WM_MOUSEMOVE: return skin_.DragTo(this->m_hWnd, cursor, SWP_NOZORDER | SWP_NOREDRAW);
        case WM_LBUTTONUP: return skin_.EndDrag();
        default: return 0;
        }
    }

    void ReleaseAll()
    {
        if (WTL::CMessageLoop* loop = CurrentMessageLoop())
            loop->RemoveMessageFilter(this);
        closeButton_.Release();
        skin_.Release();
        if (pageWindow_) {
            if (pageWindow_->m_hWnd && IsWindow(pageWindow_->m_hWnd))
                ::DestroyWindow(pageWindow_->m_hWnd);
            delete pageWindow_;
            pageWindow_ = nullptr;
        }
    }

    TCtrl* pageWindow_ = nullptr;
    HtmlSkin skin_;
    std::string pageName_;
    std::string title_;
    std::string message_;
    SkinButton closeButton_;
    int32_t loadCount_ = 0;

private:
    // Where the page window sits on the skin (the background part's offset).
    int32_t pageX_ = 0;
    int32_t pageY_ = 0;
};
