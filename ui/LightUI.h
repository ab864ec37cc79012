// LightUI: the program's skinned native controls for the few windows that are not pages (the light
// dialogs of instant messaging, the main dialog's menu). Colours come from the UI server's table by
// index, glyphs from its 24 x 24 icon strip.
//
// PushButton is an owner-drawn button with hover tracking and a tool tip; DemoPushButton draws it
// with a bevelled frame and a gradient face; SystemButton is a caption button. TitlebarSubstitute
// is a popup laid over a dialog's caption, with its own caption buttons that post their actions
// to the dialog; CLightTitleBar paints it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "outside/atlwtl/CButton.h"
#include "outside/atlwtl/COwnerDraw.h"
#include "outside/atlwtl/CToolTipCtrl.h"
#include "outside/atlwtl/CWindowImpl.h"
#include "ui/WTLUIServer.h"

namespace LightUI {

// Colour `index` of the UI server; white while there is none.
COLORREF UIColor(int index);
// The title-bar information of a window (the system function is looked up at run time); false
// when the system has none or it fails.
bool ReadTitleBarInfo(HWND window, TITLEBARINFO* info);

// Hover tracking: the first pointer move arms leave and hover tracking; hovering makes the window
// hot and redraws it at once, leaving clears it. The mouse messages stay unhandled.
template <class T>
class MoveYourCursorAway {
public:
    bool IsHot() const { return hot_; }

    BEGIN_MSG_MAP(MoveYourCursorAway<T>)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSEHOVER, OnMouseHover)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
    END_MSG_MAP()

    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        if (!tracking_) {
            TRACKMOUSEEVENT track = {};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE | TME_HOVER;
            track.hwndTrack = static_cast<T*>(this)->m_hWnd;
            track.dwHoverTime = 1;
            tracking_ = ::TrackMouseEvent(&track) != FALSE;
        }
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnMouseHover(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        if (!hot_) {
            hot_ = true;
            Redraw();
        }
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        hot_ = false;
        tracking_ = false;
        Redraw();
        bHandled = FALSE;
        return 0;
    }

private:
    void Redraw()
    {
        ::RedrawWindow(static_cast<T*>(this)->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }

    bool tracking_ = false;
    bool hot_ = false;
};

class PushButton : public ATL::CWindowImpl<PushButton, WTL::CButton>,
                   public WTL::COwnerDraw<PushButton>,
                   public MoveYourCursorAway<PushButton> {
public:
    enum { kCornerSize = 3, kFaceInset = 3 };

    PushButton();
    ~PushButton() override;

    BEGIN_MSG_MAP(PushButton)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_RANGE_HANDLER(0x200, 0x20E, OnMouseRelay)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
        CHAIN_MSG_MAP(MoveYourCursorAway<PushButton>)
        CHAIN_MSG_MAP_ALT(WTL::COwnerDraw<PushButton>, 1)
        CHAIN_MSG_MAP(WTL::COwnerDraw<PushButton>)
        MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    // A button window of a class derived from the system's "BUTTON"; style 0 means
    // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    using ATL::CWindowImpl<PushButton, WTL::CButton>::Create;

    // Replaces the tool-tip text with a copy; null deactivates the tool tip. False when the copy
    // cannot be made.
    bool SetToolTipText(const char* text);
    const std::optional<std::string>& GetToolTipText() const { return tipText_; }
    HWND GetToolTipWindow() const { return toolTip_.m_hWnd; }

    void OnFinalMessage(HWND) override;

    virtual void DrawDisabled(LPDRAWITEMSTRUCT) {}
    virtual void DrawPressed(LPDRAWITEMSTRUCT) {}
    virtual void DrawFocused(LPDRAWITEMSTRUCT) {}
    virtual void DrawHot(LPDRAWITEMSTRUCT) {}
    virtual void DrawNormal(LPDRAWITEMSTRUCT) {}
    // Picks one of the five by the item's state: disabled, focused and selected (pressed),
    // focused and not hot, neither focused nor hot (normal), else hot.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnMouseRelay(UINT message, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnCreate(UINT, WPARAM, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDoubleClick(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnWindowPosChanged(UINT, WPARAM, LPARAM, BOOL& bHandled);
    void ApplyRoundRegion(int width, int height);
    void RegisterTool();

    WTL::CToolTipCtrl toolTip_;
    std::optional<std::string> tipText_;
    int cornerSize_ = kCornerSize;
    int faceInset_ = kFaceInset;
    HFONT font_ = nullptr;
};

// The skinned push button: bevelled frame and gradient face in the UI colours of its state.
class DemoPushButton : public PushButton {
public:
    DemoPushButton();

    void DrawDisabled(LPDRAWITEMSTRUCT item) override;
    void DrawPressed(LPDRAWITEMSTRUCT item) override;
    void DrawFocused(LPDRAWITEMSTRUCT item) override;
    void DrawHot(LPDRAWITEMSTRUCT item) override;
    void DrawNormal(LPDRAWITEMSTRUCT item) override;
    virtual void DrawFrame(HDC dc, COLORREF light, COLORREF dark);
    virtual void DrawFace(HDC dc, COLORREF light, COLORREF dark);

protected:
    enum TextLook { kTextOwn, kTextGrey, kTextShadowed };
    void DrawState(LPDRAWITEMSTRUCT item, COLORREF frameLight, COLORREF frameDark, COLORREF faceLight,
                   COLORREF faceDark, TextLook text);

    COLORREF frameLine_ = RGB(58, 73, 97);
    COLORREF disabledText_ = RGB(180, 180, 180);
    COLORREF frameNormalLight_, frameNormalDark_, frameFocusLight_, frameFocusDark_, frameHotLight_, frameHotDark_;
    COLORREF faceNormalLight_, faceNormalDark_, faceFocusLight_, faceFocusDark_, faceHotLight_, faceHotDark_;
};

// A caption button of a substitute title bar; its kind is also its control id.
class SystemButton : public DemoPushButton {
public:
    enum Kind { kClose = 1, kMaximize = 2, kMinimize = 3, kHelp = 4 };
    // Icon-strip cells of the glyphs; help has none.
    enum { kCellClose = 4, kCellMaximize = 10, kCellMinimize = 9 };

    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }

    void DrawDisabled(LPDRAWITEMSTRUCT item) override { Draw(item, false, true); }
    void DrawPressed(LPDRAWITEMSTRUCT item) override { Draw(item, true, false); }
    void DrawFocused(LPDRAWITEMSTRUCT item) override { Draw(item, false, false); }
    void DrawHot(LPDRAWITEMSTRUCT item) override { Draw(item, false, false); }
    void DrawNormal(LPDRAWITEMSTRUCT item) override { Draw(item, false, false); }

private:
    void Draw(LPDRAWITEMSTRUCT item, bool pressed, bool grey);

    int kind_ = kClose;
};

// Selects the bold (or normal) form of a DC's current font while it lives.
class CaptionFont {
public:
    CaptionFont(HDC dc, bool bold);
    ~CaptionFont();
    CaptionFont(const CaptionFont&) = delete;
    CaptionFont& operator=(const CaptionFont&) = delete;

private:
    HDC dc_;
    HFONT made_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// A popup over its owner's caption: from the owner's top-left corner to the bottom of the caption,
// so its client coordinates are the owner's window coordinates. The owner creates and moves it,
// then calls ApplyRegion and LayoutButtons.
template <class TButton>
class TitlebarSubstitute : public ATL::CWindowImpl<TitlebarSubstitute<TButton>, ATL::CWindow, ATL::CNullTraits> {
public:
    enum { kButtonWidth = 24 };
    DECLARE_WND_CLASS_EX(nullptr, CS_DBLCLKS, COLOR_BTNFACE)

    TitlebarSubstitute()
    {
        for (int kind = TButton::kClose; kind <= TButton::kHelp; ++kind)
            Button(kind).SetKind(kind);
    }
    ~TitlebarSubstitute() override
    {
        if (captionFont_ != nullptr)
            ::DeleteObject(captionFont_);
    }

    BEGIN_MSG_MAP(TitlebarSubstitute<TButton>)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_ACTIVATEAPP, OnActivateApp)
        MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
        COMMAND_RANGE_HANDLER(TButton::kClose, TButton::kHelp, OnButton)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLeftDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLeftUp)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
        MESSAGE_HANDLER(WM_RBUTTONUP, OnRightUp)
    END_MSG_MAP()

    // The dialog whose caption this replaces.
    HWND GetOwner() const { return ::GetParent(this->m_hWnd); }
    TButton& Button(int kind) { return buttons_[kind - 1]; }
    bool IsActive() const { return active_ != 0; }
    POINT GetDragOrigin() const { return drag_; }
    // Takes the font (deleted with the title bar).
    void SetCaptionFont(HFONT font)
    {
        if (captionFont_ != nullptr)
            ::DeleteObject(captionFont_);
        captionFont_ = font;
    }

    // One button for every caption button the owner shows, in the order minimize, maximize,
    // help, close; greyed ones disabled. Earlier buttons are destroyed first, so a caption whose
    // buttons changed is rebuilt by calling it again.
    virtual void CreateSystemButtons()
    {
        TITLEBARINFO info = {};
        if (!ReadTitleBarInfo(GetOwner(), &info))
            return;
        static const struct {
            int kind;
            int state;
            const char* tip;
        } kButtons[] = {{TButton::kMinimize, 2, "最小化"},
                        {TButton::kMaximize, 3, "最大化"},
                        {TButton::kHelp, 4, "Help"},
                        {TButton::kClose, 5, "关闭"}};
        const int height = info.rcTitleBar.bottom - info.rcTitleBar.top;
        for (const auto& entry : kButtons) {
            const DWORD state = info.rgstate[entry.state];
            if (state & STATE_SYSTEM_INVISIBLE)
                continue;
            TButton& button = Button(entry.kind);
            if (button.m_hWnd != nullptr)
                button.DestroyWindow();
            button.SetKind(entry.kind);
            const RECT rect = {0, 0, kButtonWidth, height};
            if (button.Create(this->m_hWnd, rect, "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0,
                              static_cast<UINT>(entry.kind)) == nullptr)
                continue;
            button.SetToolTipText(entry.tip);
            if (state & STATE_SYSTEM_UNAVAILABLE)
                button.EnableWindow(FALSE);
        }
        LayoutButtons();
    }

    // Places the buttons from the caption's right end leftwards: close, maximize, minimize, help.
    void LayoutButtons()
    {
        RECT caption;
        if (!CaptionRect(&caption))
            return;
        const int edge = ::GetSystemMetrics(SM_CYEDGE);
        RECT slot = caption;
        slot.right = caption.right - (edge + 2);
        slot.left = slot.right - kButtonWidth;
        for (int kind : {TButton::kClose, TButton::kMaximize, TButton::kMinimize, TButton::kHelp}) {
            TButton& button = Button(kind);
            if (button.m_hWnd == nullptr)
                continue;
            button.SetWindowPos(nullptr, slot.left, slot.top, slot.right - slot.left, slot.bottom - slot.top,
                                SWP_NOZORDER | SWP_NOACTIVATE);
            ::OffsetRect(&slot, -(edge + 26), 0);
        }
    }

    // The owner's caption in the owner's window coordinates (this window's client coordinates).
    bool CaptionRect(RECT* caption) const
    {
        TITLEBARINFO info = {};
        RECT owner;
        if (!ReadTitleBarInfo(GetOwner(), &info) || !::GetWindowRect(GetOwner(), &owner))
            return false;
        *caption = info.rcTitleBar;
        ::OffsetRect(caption, -owner.left, -owner.top);
        return true;
    }

    virtual void Paint() {}
    // The window's region becomes its client rectangle.
    virtual void ApplyRegion()
    {
        RECT client;
        this->GetClientRect(&client);
        ::SetWindowRgn(this->m_hWnd, ::CreateRectRgnIndirect(&client), TRUE);
    }

protected:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        CreateSystemButtons();
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        for (TButton& button : buttons_) {
            if (button.m_hWnd != nullptr)
                button.DestroyWindow();
        }
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        Paint();
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnActivateApp(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        active_ = static_cast<int>(wParam);
        Paint();
        return 0;
    }
    // The buttons draw themselves.
    LRESULT OnDrawItem(UINT, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr || item->CtlType != ODT_BUTTON || !::IsWindow(item->hwndItem)) {
            bHandled = FALSE;
            return 0;
        }
        return ::SendMessage(item->hwndItem, OCM__BASE + WM_DRAWITEM, wParam, lParam);
    }
    LRESULT OnButton(WORD, WORD id, HWND, BOOL&)
    {
        HWND owner = GetOwner();
        switch (id) {
        case TButton::kClose: ::PostMessage(owner, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case TButton::kMaximize: {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof placement;
            ::GetWindowPlacement(owner, &placement);
            ::PostMessage(owner, WM_SYSCOMMAND, placement.showCmd == SW_SHOWMAXIMIZED ? SC_RESTORE : SC_MAXIMIZE, 0);
            break;
        }
        case TButton::kMinimize: ::PostMessage(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
        case TButton::kHelp: ::PostMessage(owner, WM_SYSCOMMAND, SC_CONTEXTHELP, 0); break;
        default: break;
        }
        return 0;
    }
    // Positions come with the message, in this window's client coordinates.
    POINT ScreenPoint(LPARAM lParam) const
    {
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(this->m_hWnd, &point);
        return point;
    }
    LRESULT OnLeftDown(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        drag_ = ScreenPoint(lParam);
        ::SetCapture(this->m_hWnd);
        return 0;
    }
    LRESULT OnMouseMove(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        if (wParam != MK_LBUTTON || ::GetCapture() != this->m_hWnd)
            return 0;
        const POINT point = ScreenPoint(lParam);
        const int dx = point.x - drag_.x;
        const int dy = point.y - drag_.y;
        for (HWND window : {this->m_hWnd, GetOwner()}) {
            RECT rect;
            ::GetWindowRect(window, &rect);
            ::SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        drag_ = point;
        return 0;
    }
    LRESULT OnLeftUp(UINT, WPARAM, LPARAM, BOOL&)
    {
        drag_ = {-1, -1};
        ::ReleaseCapture();
        ::SetActiveWindow(GetOwner());
        return 0;
    }
    LRESULT OnDoubleClick(UINT, WPARAM, LPARAM, BOOL&)
    {
        TButton& maximize = Button(TButton::kMaximize);
        if (maximize.m_hWnd != nullptr && maximize.IsWindowEnabled()) {
            BOOL handled = TRUE;
            OnButton(0, TButton::kMaximize, nullptr, handled);
        }
        return 0;
    }
    LRESULT OnRightUp(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        HWND owner = GetOwner();
        const POINT point = ScreenPoint(lParam);
        const UINT command = static_cast<UINT>(
            ::TrackPopupMenu(::GetSystemMenu(owner, FALSE), TPM_RETURNCMD | TPM_HORPOSANIMATION | TPM_VERPOSANIMATION,
                             point.x, point.y, 0, this->m_hWnd, nullptr));
        ::SetFocus(owner);
        if (command != 0) {
            ::PostMessage(owner, WM_NULL, 0, 0);
            ::PostMessage(owner, WM_SYSCOMMAND, command, 0);
        }
        return 0;
    }

    TButton buttons_[4];
    POINT drag_ = {-1, -1};
    HFONT captionFont_ = nullptr;
    int active_ = 1;
};

// The painted substitute title bar: the caption band in colours 12 (top) to 10 (bottom), the
// program's icon and the owner's title in bold.
template <class TButton>
class CLightTitleBar : public TitlebarSubstitute<TButton> {
public:
    enum { kIconCell = 6 };

    void Paint() override
    {
        HDC dc = ::GetDC(this->m_hWnd);
        if (dc == nullptr)
            return;
        PaintOn(dc);
        ::ReleaseDC(this->m_hWnd, dc);
    }

    void PaintOn(HDC dc)
    {
        RECT client;
        this->GetClientRect(&client);
        const COLORREF light = UIColor(10);
        const COLORREF dark = UIColor(12);
        HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
        ::FillRect(dc, &client, face);
        RECT caption;
        if (!this->CaptionRect(&caption)) {
            ::DrawEdge(dc, &client, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
            return;
        }
        int limit = caption.right;
        for (int kind : {TButton::kHelp, TButton::kMinimize, TButton::kMaximize, TButton::kClose}) {
            TButton& button = this->Button(kind);
            if (button.m_hWnd == nullptr)
                continue;
            RECT rect;
            button.GetWindowRect(&rect);
            ::MapWindowPoints(nullptr, this->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            limit = rect.left;
            break;
        }
        const RECT band = {client.right - caption.right, caption.top - 1, caption.right, caption.bottom};
        WTLUIServer::GradientV(dc, band, dark, light);

        RECT icon = {band.left, 0, band.left + 24, 24};
        ::OffsetRect(&icon, 2, band.top + ((band.bottom - band.top) - 24) / 2);
        if (WTLUIServer* server = WTLUIServer::Instance())
            server->DrawIcon(dc, &icon, kIconCell, false);

        char title[128] = {};
        HWND owner = this->GetOwner();
        if (::GetWindowTextA(owner, title, sizeof title) > 0) {
            ::SetBkMode(dc, TRANSPARENT);
            HFONT ownerFont = reinterpret_cast<HFONT>(::SendMessageA(owner, WM_GETFONT, 0, 0));
            HGDIOBJ before = ownerFont != nullptr ? ::SelectObject(dc, ownerFont) : nullptr;
            {
                CaptionFont bold(dc, true);
                ::SetTextColor(dc, RGB(230, 240, 230));
                RECT text = {icon.right + 2, band.top, limit, band.bottom};
                ::DrawTextA(dc, title, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
            }
            if (before != nullptr)
                ::SelectObject(dc, before);
        }
        ::DrawEdge(dc, &client, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    }
};

}  // namespace LightUI
