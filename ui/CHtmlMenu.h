// The pet's right-click menu and the tray icon's menu: one skinned HTML window reused for the
// menu pages ("petmenu.htm", "petmenu2.htm", "traymenu.htm", "aboutmenu.htm"). Items are page
// elements with the "command" behaviour, which raise their own commands; the menu closes after
// any click, when it loses the activation, and runs five built-in items itself ("exit",
// "myphotos", "mydiary", "homepage", "bbs").
#pragma once

#include <cstdint>

#include "ui/CWinHtmlT.h"
#include "ui/HtmlMenuHost.h"

class CHtmlMenu : public CWinHtmlT<CHtmlMenu> {
public:
    using Base = CWinHtmlT<CHtmlMenu>;
    // The one menu, made on first use and kept until exit; its window comes and goes.
    static CHtmlMenu* Instance();

    // Opens the menu on that page at the cursor: a window on another page is replaced, one on the
    // same page is brought up again. The menu is armed: losing the activation now closes it. Its
    // built-in items reach the program through the host (not owned; null: they do nothing).
    void Show(const char* page, HWND parent, HtmlMenuHost* host);
    // The skin window, made topmost from the start (a z-order set while it is being created does
    // not hold) and without a taskbar button.
    HWND Create(HWND parent, unsigned titleIndex)
    {
        titleIndex_ = titleIndex;
        return WindowImpl::Create(parent, ATL::CWindow::rcDefault, nullptr,
                                  kPopupStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    }
    bool IsOpen() const { return this->m_hWnd != nullptr && ::IsWindow(this->m_hWnd); }
    bool IsArmed() const { return armed_ != 0; }

    BEGIN_MSG_MAP(CHtmlMenu)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_ACTIVATE, OnActivate)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT, HELEMENT, UINT, UINT) { return FALSE; }
    // Escape closes the menu, whether its page or its skin has the keyboard.
    BOOL OnPageKey(UINT key)
    {
        if (key != VK_ESCAPE)
            return FALSE;
        CloseMenu();
        return TRUE;
    }
    // The page window lost the activation: the menu closes unless it went to the menu itself.
    void OnPageDeactivated(HWND other);

    CHtmlMenu() : Base("") {}

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnActivate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        return Base::OnClose(uMsg, wParam, lParam, handled);
    }
    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = OnPageKey(static_cast<UINT>(wParam));
        return 0;
    }
    // The menu cannot be dragged.
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);

    void UpdateHidePetLabel();
    void CloseMenu();
    bool IsOwnWindow(HWND window) const;

    // The host of the last Show (not owned).
    HtmlMenuHost* host_ = nullptr;
    uint8_t armed_ = 0;
};
