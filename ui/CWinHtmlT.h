// The template of every free-floating HTML window. Three windows make one: the skin window, a
// layered popup showing the page skin's background picture with its skin buttons ("closebtn",
// "page") painted in; above it the page window (CHtmlCtrl), an ordinary popup over the rectangle
// the background part reserves for the page; and, when the page has "title" parts, a layered
// title window (CHtmlTitleT). The three move, show and hide together; the page window stays on
// top, the title next, the skin under both.
//
// T is the concrete window. Its message map handles its own messages and chains the rest here
// (CHAIN_MSG_MAP(CWinHtmlT<T>)); it may provide OnBehaviorEvent for the page's behaviour events,
// OnCloseButton and OnPageButton for the skin buttons, EditPage and OnPageMade around the create
// sequence of WM_CREATE (or its own WM_CREATE handler calling OnCreate first), and OnFinalMessage
// (a window made for one use deletes itself there, after the common part; a kept window can be
// created again and opens where it was closed).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Log.h"
#include "foundation/core/ProgramMessages.h"
#include "outside/atlwtl/CMessageLoop.h"
#include "outside/atlwtl/CWindowImpl.h"
#include "ui/CHtmlCtrl.h"
#include "ui/CHtmlTitleT.h"
#include "ui/HtmlSkin.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/OpenHtmlWindow.h"
#include "ui/OpenWindowSet.h"
#include "ui/SkinButton.h"

template <class T, class TCtrl = CHtmlCtrl<T>, class TBase = ATL::CWindow,
          class TWinTraits = ATL::CWinTraits<0x86000000, 0x80000>>
class CWinHtmlT : public ATL::CWindowImpl<T, TBase, TWinTraits>,
                  public WTL::CMessageFilter,
                  public SkinButtonHost,
                  public HtmlSkinHandlers<CWinHtmlT<T, TCtrl, TBase, TWinTraits>> {
public:
    using WindowImpl = ATL::CWindowImpl<T, TBase, TWinTraits>;
    using Handlers = HtmlSkinHandlers<CWinHtmlT<T, TCtrl, TBase, TWinTraits>>;
    using Handlers::OnPosChanging;
    using Handlers::OnRaisePage;
    using Handlers::OnSkinActivate;
    using TitleWindow = CHtmlTitleT<T>;
    // The next create keeps the window where it was made while position x holds this.
    static constexpr int32_t kKeepPosition = -0x8000;

    explicit CWinHtmlT(const char* pageName) : pageName_(pageName ? pageName : "")
    {
        OpenWindowSet::Instance().Insert(&this->m_hWnd);
    }
    ~CWinHtmlT() override
    {
        OpenWindowSet::Instance().Erase(&this->m_hWnd);
        // An object that goes with its window still up takes the window along first.
        if (this->m_hWnd && IsWindow(this->m_hWnd))
            ::DestroyWindow(this->m_hWnd);
        ReleaseAll();
    }
    CWinHtmlT(const CWinHtmlT&) = delete;
    CWinHtmlT& operator=(const CWinHtmlT&) = delete;

    BEGIN_MSG_MAP(CWinHtmlT)
        MESSAGE_HANDLER(WM_CREATE, OnCreateMessage)
        MESSAGE_HANDLER(WM_MOVE, OnMove)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, OnPosChanging)
        MESSAGE_HANDLER(WM_ACTIVATE, OnSkinActivate)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnSkinActivate)
        MESSAGE_HANDLER(RaisePageMessage(), OnRaisePage)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnMouse)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnMouse)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouse)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnRefresh)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
    END_MSG_MAP()

    // Makes the skin window owned by the parent (the main window); the title part at titleIndex
    // becomes the title window. The window is not shown.
    HWND Create(HWND parent, unsigned titleIndex)
    {
        titleIndex_ = titleIndex;
        return WindowImpl::Create(parent, ATL::CWindow::rcDefault, nullptr,
                                  kPopupStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_LAYERED);
    }

    // The create sequence: the page window, the page and its skin, the skin window's size and
    // place, the buttons, the title window, the message filter. T's WM_CREATE handler calls it
    // with a page text it prepared, or null to load the page by name.
    LRESULT OnCreate(const std::string* pageText)
    {
        loadCount_ = 0;
        FreePageWindow();
        pageWindow_ = new TCtrl(static_cast<T*>(this));
        std::string read;
        const bool havePage = pageText || TCtrl::ReadPage(pageName_.c_str(), read);
        const std::string& text = pageText ? *pageText : read;
        // The skin is known before the page window is made: the window is made where the skin
        // puts it, and the page is laid out at its own size from the start.
        HBITMAP skinBitmap = nullptr;
        RECT place{0, 0, 0, 0};
        if (havePage) {
            PageSkin skin;
            skin.Parse(text);
            skinBitmap = LoadSkinBitmap(skin.background.image);
            if (skinBitmap)
                place = PagePlace(SkinOrigin(), skin.background);
        }
        if (!pageWindow_->Create(this->m_hWnd, place, nullptr, kPopupStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0)) {
            delete pageWindow_;
            pageWindow_ = nullptr;
            if (skinBitmap)
                DeleteObject(skinBitmap);
        } else {
            if (havePage)
                pageWindow_->LoadHtml(text);
            BuildSkin(skinBitmap);
        }
        if (WTL::CMessageLoop* loop = CurrentMessageLoop())
            loop->AddMessageFilter(this);
        return 0;
    }

    // Pushes the skin to the screen: one UpdateLayeredWindow of the skin memory DC.
    void UpdateLayered() override
    {
        if (!skin_.dc() || !this->m_hWnd)
            return;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(this->m_hWnd, &placement);
        skin_.Push(this->m_hWnd, placement.rcNormalPosition);
    }

    // Page window on top, the title window under it, the skin window under both.
    void KeepZOrder()
    {
        if (pageWindow_)
            RaisePageOverSkin(this->m_hWnd, pageWindow_->m_hWnd, TitleHandle());
    }
    // The windows that go with the skin.
    void Companions(HWND& page, HWND& title) const
    {
        page = pageWindow_ ? pageWindow_->m_hWnd : nullptr;
        title = TitleHandle();
    }

    void PostToOtherWindows(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        OpenWindowSet::Instance().PostToAll(this->m_hWnd, msg, wParam, lParam);
    }

    // Closes the window, but only once its page has completed loading.
    void PostClose()
    {
        if (loadCount_ > 0)
            PostMessageA(this->m_hWnd, WM_CLOSE, 0, 0);
    }

    // The skin buttons' actions; T may give its own.
    void OnCloseButton() override { PostClose(); }
    // The "page" button opens the generic window on the page and address of its link.
    void OnPageButton() override
    {
        if (pageWindow_)
            OpenHtmlWindow(pageWindow_->Skin().linkPage, pageWindow_->Skin().linkAddress);
    }

    // A drag of the window by its skin or title begins / ends; T may follow it.
    void OnSkinDragStart() {}
    void OnSkinDragEnd() {}

    // Shows the page's title part at that index in the title window; false (nothing changed) when
    // there is no title window or the page has no title of that index.
    bool SelectTitle(unsigned index)
    {
        const HWND title = TitleHandle();
        const SkinPart* part = title && pageWindow_ ? pageWindow_->Skin().Title(index) : nullptr;
        if (!part || !titleWindow_->ChangePart(*part))
            return false;
        titleIndex_ = index;
        for (auto& [window, offset] : attached_) {
            if (window == title)
                offset = POINT{part->x, part->y};
        }
        return true;
    }
    unsigned TitleIndex() const { return titleIndex_; }

    // The page's behaviour events; T handles them.
    BOOL OnBehaviorEvent(HELEMENT, HELEMENT, UINT, UINT) { return FALSE; }
    // A key pressed in the page window, before the page sees it; true keeps it from the page.
    BOOL OnPageKey(UINT) { return FALSE; }
    // The page window lost the activation to that window (null: to another program).
    void OnPageDeactivated(HWND) {}

    // The common part of the window's end: filter, buttons, skin, page and title windows.
    void OnFinalMessage(HWND) override { ReleaseAll(); }
    // The end of a window made with new for one use: the common part, then the object goes.
    // T's OnFinalMessage calls it last.
    void DeleteOnFinalMessage(HWND window)
    {
        CWinHtmlT::OnFinalMessage(window);
        delete static_cast<T*>(this);
    }

    // Tab, while the page has the keyboard focus, goes straight to the page window.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_TAB && pageWindow_ &&
            pageWindow_->m_hWnd && GetFocus() == pageWindow_->m_hWnd) {
            SendMessageA(pageWindow_->m_hWnd, msg->message, VK_TAB, msg->lParam);
            return TRUE;
        }
        return FALSE;
    }

    // Called by the page window on each completed document.
    void NoteDocumentComplete() { ++loadCount_; }
    void ShowPageWindow()
    {
        if (pageWindow_ && pageWindow_->m_hWnd)
            ShowWindow(pageWindow_->m_hWnd, SW_SHOW);
    }

    // SkinButtonHost.
    HWND SkinWindow() const override { return this->m_hWnd; }
    HDC SkinDC() const override { return skin_.dc(); }

    TCtrl* GetPageWindow() const { return pageWindow_; }
    TitleWindow* GetTitleWindow() const { return titleWindow_; }
    HWND TitleHandle() const { return titleWindow_ && IsWindow(titleWindow_->m_hWnd) ? titleWindow_->m_hWnd : nullptr; }
    int32_t GetLoadCount() const { return loadCount_; }
    const std::string& GetPageName() const { return pageName_; }
    void SetPageName(const char* name) { pageName_ = name ? name : ""; }
    POINT GetPosition() const { return POINT{positionX_, positionY_}; }
    void SetPosition(int32_t x, int32_t y)
    {
        positionX_ = x;
        positionY_ = y;
    }
    const SkinButton& GetCloseButton() const { return closeButton_; }
    const SkinButton& GetPageButton() const { return pageButton_; }
    // Windows that follow the skin window, with their offsets from its top-left corner.
    void Attach(HWND window, int32_t x, int32_t y) { attached_.push_back({window, POINT{x, y}}); }
    const std::vector<std::pair<HWND, POINT>>& GetAttached() const { return attached_; }

protected:
    // Where the skin window's top-left corner goes.
    POINT SkinOrigin() const
    {
        if (positionX_ != kKeepPosition)
            return POINT{positionX_, positionY_};
        RECT current{};
        GetWindowRect(this->m_hWnd, &current);
        return POINT{current.left, current.top};
    }

    // Where the page window goes on the screen: the skin background's part, from the skin's corner.
    static RECT PagePlace(POINT origin, const SkinPart& background)
    {
        const int left = origin.x + background.x, top = origin.y + background.y;
        return RECT{left, top, left + background.width, top + background.height};
    }

    // Steps 4 to 12 of the create sequence, with the page skin's background picture (taken
    // over); nothing without one.
    void BuildSkin(HBITMAP bitmap)
    {
        PageSkin& skin = pageWindow_->Skin();
        if (!bitmap)
            return;
        SIZE picture{};
        skin_.Adopt(this->m_hWnd, bitmap, &picture);
        RECT rc{0, 0, picture.cx, picture.cy};
        AdjustWindowRect(&rc, static_cast<DWORD>(GetWindowLongA(this->m_hWnd, GWL_STYLE)), FALSE);
        const POINT origin = SkinOrigin();
        OffsetRect(&rc, origin.x, origin.y);
        const UINT flags = SWP_NOCOPYBITS | SWP_NOREDRAW | SWP_NOZORDER;
        SetWindowPos(this->m_hWnd, nullptr, rc.left, rc.top, picture.cx, picture.cy, flags);
        const RECT place = PagePlace(origin, skin.background);
        RECT page{};
        GetWindowRect(pageWindow_->m_hWnd, &page);
        if (!EqualRect(&page, &place))
            SetWindowPos(pageWindow_->m_hWnd, nullptr, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, flags);
        if (skin.closeButton.IsUsable())
            closeButton_.Create(this, &skin.closeButton);
        if (skin.page.IsUsable())
            pageButton_.Create(this, &skin.page);
        LeaveButtonsToSkin(
            pageWindow_->m_hWnd, skin.background,
            {closeButton_.IsCreated() ? &skin.closeButton : nullptr, pageButton_.IsCreated() ? &skin.page : nullptr});
        Attach(pageWindow_->m_hWnd, skin.background.x, skin.background.y);
        // One push of the skin with its buttons drawn in.
        UpdateLayered();
        if (!skin.titles.empty()) {
            // An index outside the page's titles gives no title window.
            if (const SkinPart* part = skin.Title(titleIndex_)) {
                titleWindow_ = new TitleWindow;
                if (titleWindow_->Create(static_cast<T*>(this), *part)) {
                    titleWindow_->UpdateLayered();
                    Attach(titleWindow_->m_hWnd, part->x, part->y);
                } else {
                    delete titleWindow_;
                    titleWindow_ = nullptr;
                }
            } else {
                Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault,
                    "%s: title %u outside the page's %u titles\n", pageName_.c_str(), titleIndex_,
                    static_cast<unsigned>(skin.titles.size()));
            }
        }
    }

    // The window's own steps of WM_CREATE. EditPage gets the page text read by name (empty when it
    // could not be read) before the window is made with it: T cuts its row templates out or fills
    // names in. OnPageMade follows the create sequence: T fills the page and places the window.
    virtual void EditPage(std::string& /*text*/) {}
    virtual void OnPageMade() {}

    LRESULT OnCreateMessage(UINT, WPARAM, LPARAM, BOOL&)
    {
        std::string text;
        TCtrl::ReadPage(pageName_.c_str(), text);
        EditPage(text);
        // Nothing left to show: the page is read by name once more, as a window without edits.
        const LRESULT result = text.empty() ? CWinHtmlT::OnCreate(nullptr) : CWinHtmlT::OnCreate(&text);
        OnPageMade();
        return result;
    }

    LRESULT OnMove(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(this->m_hWnd, &placement);
        const POINT origin{placement.rcNormalPosition.left, placement.rcNormalPosition.top};
        for (const auto& [window, offset] : attached_)
            SetWindowPos(window, nullptr, origin.x + offset.x, origin.y + offset.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
        return 0;
    }

    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&)
    {
        RECT rc{};
        GetWindowRect(this->m_hWnd, &rc);
        positionX_ = rc.left;
        positionY_ = rc.top;
        this->DestroyWindow();
        return 0;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        // The owner is taken up again as this window goes, and the display then shows its skin
        // over its own page (and over what else it keeps above it): once that is done, the owner
        // puts them back on top.
        RaiseOwnerPageAfterBox(GetWindow(this->m_hWnd, GW_OWNER));
        return 0;
    }

    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        // The skin window itself shows or hides as its caller asked once this returns; the
        // others follow it here.
        if (wParam) {
            if (HWND title = TitleHandle())
                ShowWindow(title, SW_SHOW);
            if (pageWindow_ && pageWindow_->m_hWnd)
                ShowWindow(pageWindow_->m_hWnd, SW_SHOW);
            this->PostMessage(RaisePageMessage());
        } else {
            if (pageWindow_ && pageWindow_->m_hWnd)
                ShowWindow(pageWindow_->m_hWnd, SW_HIDE);
            if (HWND title = TitleHandle())
                ShowWindow(title, SW_HIDE);
        }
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
        if (pageButton_.IsCreated() && pageButton_.OnMouse(uMsg, wParam, lParam))
            return 1;
        POINT cursor{MouseX(lParam), MouseY(lParam)};
        ClientToScreen(this->m_hWnd, &cursor);
        switch (uMsg) {
        case WM_LBUTTONDOWN: {
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            GetWindowPlacement(this->m_hWnd, &placement);
            skin_.BeginDrag(this->m_hWnd, cursor,
                            POINT{placement.rcNormalPosition.left, placement.rcNormalPosition.top});
            static_cast<T*>(this)->OnSkinDragStart();
            return 1;
        }
        case WM_MOUSEMOVE: return skin_.DragTo(this->m_hWnd, cursor, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS);
        case WM_LBUTTONUP:
            if (!skin_.EndDrag())
                return 0;
            ShowPageWindow();
            static_cast<T*>(this)->OnSkinDragEnd();
            return 1;
        default: return 0;
        }
    }

    LRESULT OnRefresh(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = SwallowKeyMenu(wParam);
        return 0;
    }

    void FreePageWindow()
    {
        if (!pageWindow_)
            return;
        if (pageWindow_->m_hWnd && IsWindow(pageWindow_->m_hWnd))
            ::DestroyWindow(pageWindow_->m_hWnd);
        delete pageWindow_;
        pageWindow_ = nullptr;
    }

    void ReleaseAll()
    {
        if (WTL::CMessageLoop* loop = CurrentMessageLoop())
            loop->RemoveMessageFilter(this);
        closeButton_.Release();
        pageButton_.Release();
        skin_.Release();
        FreePageWindow();
        if (titleWindow_) {
            if (titleWindow_->m_hWnd && IsWindow(titleWindow_->m_hWnd))
                ::DestroyWindow(titleWindow_->m_hWnd);
            delete titleWindow_;
            titleWindow_ = nullptr;
        }
        attached_.clear();
    }

    TCtrl* pageWindow_ = nullptr;
    HtmlSkin skin_;
    std::string pageName_;
    int32_t positionX_ = kKeepPosition;
    int32_t positionY_ = 0;
    uint32_t titleIndex_ = 0;
    TitleWindow* titleWindow_ = nullptr;
    SkinButton closeButton_;
    SkinButton pageButton_;
    std::vector<std::pair<HWND, POINT>> attached_;
    int32_t loadCount_ = 0;
};
