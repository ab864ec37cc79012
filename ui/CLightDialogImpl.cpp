/*
 * Draws and runs a dialog's caption band and border in place of the system's. Attach stores the
 * handle and strips the caption style; until then Handle refuses every message. ButtonRect is the
 * one source of button geometry: PaintFrame draws from it, and ButtonAt tests the mouse against
 * it. A press is kept in pressed_, a release on the same button sends WM_NOTIFY to the dialog, and
 * if the dialog procedure passes that on to Handle, DefaultCaptionAction carries it out.
 */
#include "ui/CLightDialogImpl.h"

#include <commctrl.h>

#include <string>

#include "ui/LightUI.h"
#include "ui/WTLUIServer.h"

namespace {

// Hit-test code of the caption buttons: the system leaves it to the window.
constexpr LRESULT kHitButton = HTOBJECT;

// The dialog manager returns this value to the sender only when the dialog procedure answers TRUE,
// so Handle pairs each call with *result = TRUE.
void SetResult(HWND dialog, LRESULT value)
{
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, value);
}

void Frame(HDC dc, RECT r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

}  // namespace

LightDialogFrame::~LightDialogFrame()
{
    // The tip window is owned by the dialog and normally goes with it, hence the IsWindow test.
    if (tips_ && IsWindow(tips_))
        DestroyWindow(tips_);
}

void LightDialogFrame::Attach(HWND dialog, HINSTANCE module)
{
    // Must come before the style change: SWP_FRAMECHANGED below sends WM_NCCALCSIZE at once, and
    // Handle needs dialog_ to answer it.
    dialog_ = dialog;
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    minimizeBox_ = (style & WS_MINIMIZEBOX) != 0;
    maximizeBox_ = (style & WS_MAXIMIZEBOX) != 0;
    sizable_ = (style & WS_THICKFRAME) != 0;
    // Without the system caption nothing of the system's frame is drawn over the skin's; the frame
    // keeps its size, so the controls stay where the template put them.
    SetWindowLongPtrW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ShapeToWindow();
    AddTips(module ? module : GetModuleHandleW(nullptr));
}

void LightDialogFrame::ShapeToWindow()
{
    // The whole window as its shape. A sizable frame otherwise asks the window manager for a
    // border and resize handles, which it draws with a title bar of its own above the skin's band,
    // and Wine cuts the system's frame off the window's edges for it: a shaped window gets no frame
    // from the manager, and the frame is the skin's alone.
    RECT window{};
    if (!GetWindowRect(dialog_, &window))
        return;
    // Window regions are relative to the window's own corner, so the shape starts at 0,0 and not
    // at the screen position.
    HRGN shape = CreateRectRgn(0, 0, window.right - window.left, window.bottom - window.top);
    // After a successful call the system owns the region; it is deleted here only on failure.
    if (shape && !SetWindowRgn(dialog_, shape, TRUE))
        DeleteObject(shape);
}

void LightDialogFrame::AddTips(HINSTANCE module)
{
    tips_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog_, nullptr, module, nullptr);
    if (!tips_)
        return;
    // Setting a maximum width also lets long tips wrap onto several lines.
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        WCHAR text[512] = {0};
        // Controls with an id of zero or below, or without a string of that id, get no tip.
        if (id <= 0 || LoadStringW(module, static_cast<UINT>(id), text, 512) <= 0)
            continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tool is named by its window handle, and the tip window subclasses the control to see
        // its mouse messages, so the dialog has none to relay.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = dialog_;
        tool.uId = reinterpret_cast<UINT_PTR>(child);
        tool.lpszText = text;
        SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool LightDialogFrame::ButtonRect(CaptionItem item, RECT* rect) const
{
    RECT window{};
    if (!dialog_ || !GetWindowRect(dialog_, &window))
        return false;
    const int width = window.right - window.left;
    int slot = 0;
    bool shown = false;
    // Slots count from the right and a missing button takes none: without a maximise box, minimise
    // moves up into slot 1.
    for (int each : {kCaptionClose, kCaptionMaximize, kCaptionMinimize}) {
        const bool present = each == kCaptionClose || (each == kCaptionMaximize && maximizeBox_) ||
                             (each == kCaptionMinimize && minimizeBox_);
        if (!present)
            continue;
        if (each == item) {
            shown = true;
            break;
        }
        ++slot;
    }
    if (!shown)
        return false;
    // In a window 300 wide, close (slot 0) spans x 278 to 296 and slot 1 spans 258 to 276; both
    // span y 5 to 23.
    const int right = width - kBorder - kButtonGap - slot * (kButtonSize + kButtonGap);
    const int top = kBorder + (kCaptionHeight - kButtonSize) / 2;
    *rect = RECT{right - kButtonSize, top, right, top + kButtonSize};
    return true;
}

// Returns the item under a point in window coordinates, or -1. The rectangles never overlap, so
// the order of the tests does not matter.
int LightDialogFrame::ButtonAt(POINT window) const
{
    for (CaptionItem item : {kCaptionClose, kCaptionMinimize, kCaptionMaximize}) {
        RECT r{};
        if (ButtonRect(item, &r) && PtInRect(&r, window))
            return item;
    }
    return -1;
}

LRESULT LightDialogFrame::HitTest(POINT screen) const
{
    RECT window{};
    GetWindowRect(dialog_, &window);
    const POINT p{screen.x - window.left, screen.y - window.top};
    const int w = window.right - window.left, h = window.bottom - window.top;
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h)
        return HTNOWHERE;
    // A maximised window offers no resize edges. The grip is 4 pixels and the border 2, so
    // resizing also reaches two pixels into the client area.
    if (sizable_ && !IsZoomed(dialog_)) {
        const bool left = p.x < kGrip, right = p.x >= w - kGrip, top = p.y < kGrip, bottom = p.y >= h - kGrip;
        // Corners go first because a corner point also meets a single-edge test: 2,3 is both left
        // and top and must give HTTOPLEFT.
        if (top && left)
            return HTTOPLEFT;
        if (top && right)
            return HTTOPRIGHT;
        if (bottom && left)
            return HTBOTTOMLEFT;
        if (bottom && right)
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // Tested before the band, which contains the buttons and would otherwise claim them as
    // HTCAPTION.
    if (ButtonAt(p) >= 0)
        return kHitButton;
    if (p.y < kBorder + kCaptionHeight)
        return p.x < kBorder || p.x >= w - kBorder || p.y < kBorder ? HTBORDER : HTCAPTION;
    if (p.x < kBorder || p.x >= w - kBorder || p.y >= h - kBorder)
        return HTBORDER;
    return HTCLIENT;
}

void LightDialogFrame::Notify(int item)
{
    NMCAPTIONBUTTON nm{};
    nm.hdr.hwndFrom = dialog_;
    nm.hdr.idFrom = kCaptionStripId;
    nm.hdr.code = kCaptionButtonClick;
    nm.item = item;
    // Sent, not posted, because nm lives on this stack frame and must outlast the handling.
    SendMessageW(dialog_, WM_NOTIFY, kCaptionStripId, reinterpret_cast<LPARAM>(&nm));
}

void LightDialogFrame::DefaultCaptionAction(int item)
{
    switch (item) {
    // Posted as a click on Cancel, so the dialog acts on it after the current notification has
    // returned.
    case kCaptionClose: PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); break;
    case kCaptionMinimize: ShowWindow(dialog_, SW_MINIMIZE); break;
    case kCaptionMaximize: SendMessageW(dialog_, WM_SYSCOMMAND, IsZoomed(dialog_) ? SC_RESTORE : SC_MAXIMIZE, 0); break;
    default: break;
    }
}

void LightDialogFrame::PaintFrame()
{
    HDC dc = GetWindowDC(dialog_);
    if (!dc)
        return;
    RECT window{};
    GetWindowRect(dialog_, &window);
    const RECT all{0, 0, window.right - window.left, window.bottom - window.top};
    const RECT band{kBorder, kBorder, all.right - kBorder, kBorder + kCaptionHeight};
    WTLUIServer::GradientV(dc, band, LightUI::UIColor(12), LightUI::UIColor(10));
    // The sides of the frame between the band and the client area.
    HBRUSH face = CreateSolidBrush(LightUI::UIColor(8));
    RECT client{};
    GetClientRect(dialog_, &client);
    // Client coordinates go to the screen and then, less the window's corner, to the window
    // coordinates this DC uses.
    MapWindowPoints(dialog_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    const RECT sides[] = {{kBorder, band.bottom, client.left, all.bottom - kBorder},
                          {client.right, band.bottom, all.right - kBorder, all.bottom - kBorder},
                          {kBorder, client.bottom, all.right - kBorder, all.bottom - kBorder},
                          {kBorder, band.bottom, all.right - kBorder, client.top}};
    // With the client area that Handle sets in WM_NCCALCSIZE all four strips are empty; they fill
    // only what a smaller client area leaves over.
    for (const RECT& r : sides) {
        if (r.right > r.left && r.bottom > r.top)
            FillRect(dc, &r, face);
    }
    DeleteObject(face);
    Frame(dc, all, LightUI::UIColor(9));
    RECT inner = all;
    InflateRect(&inner, -1, -1);
    Frame(dc, inner, LightUI::UIColor(8));

    RECT icon{band.left + 2, band.top, band.left + 26, band.top + 24};
    if (WTLUIServer* server = WTLUIServer::Instance())
        server->DrawIcon(dc, &icon, LightUI::CLightTitleBar<LightUI::SystemButton>::kIconCell, false);
    // Ends as the left edge of the leftmost button, since the loop runs right to left. With three
    // buttons in a 300 wide window it is 238, and the title stops at 236.
    int limit = band.right;
    for (CaptionItem item : {kCaptionClose, kCaptionMaximize, kCaptionMinimize}) {
        RECT r{};
        if (!ButtonRect(item, &r))
            continue;
        limit = r.left;
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(240, 244, 250));
        HGDIOBJ old = SelectObject(dc, pen);
        Frame(dc, r, RGB(240, 244, 250));
        // The right and bottom edges are exclusive, hence 6 there against 5: close at 278 to 296
        // gets a glyph from 283 to 290.
        const int l = r.left + 5, t = r.top + 5, rr = r.right - 6, b = r.bottom - 6;
        if (item == kCaptionClose) {
            Line(dc, l, t, rr, b);
            Line(dc, l, b, rr, t);
        } else if (item == kCaptionMinimize) {
            Line(dc, l, b, rr, b);
        } else {
            RECT box{l, t, rr + 1, b + 1};
            Frame(dc, box, RGB(240, 244, 250));
            Line(dc, l, t + 1, rr, t + 1);
        }
        // The pen has to leave the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    WCHAR title[256] = {0};
    if (GetWindowTextW(dialog_, title, 256) > 0) {
        // Null means the dialog uses the system font; the DC then keeps the font it has.
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(230, 240, 230));
        RECT text{icon.right + 2, band.top, limit - 2, band.bottom};
        DrawTextW(dc, title, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (old)
            SelectObject(dc, old);
    }
    ReleaseDC(dialog_, dc);
}

// On false, *result is untouched and the message goes on to default handling, even where some
// state was updated first.
bool LightDialogFrame::Handle(UINT msg, WPARAM wp, LPARAM lp, INT_PTR* result)
{
    if (!dialog_)
        return false;
    switch (msg) {
    case WM_NCCALCSIZE: {
        // The band and the border are the frame; the rest is the client area.
        auto* r = reinterpret_cast<RECT*>(lp);
        if (IsIconic(dialog_))
            return false;
        // The RECT comes first in NCCALCSIZE_PARAMS too, so the cast holds for both forms of the
        // message. A 300 by 200 window gets a client area of 296 by 172.
        r->left += kBorder;
        r->right -= kBorder;
        r->top += kBorder + kCaptionHeight;
        r->bottom -= kBorder;
        // A window smaller than its frame gets an empty client area, not an inverted one.
        if (r->right < r->left)
            r->right = r->left;
        if (r->bottom < r->top)
            r->bottom = r->top;
        SetResult(dialog_, 0);
        *result = TRUE;
        return true;
    }
    case WM_NCPAINT:
        PaintFrame();
        SetResult(dialog_, 0);
        *result = TRUE;
        return true;
    case WM_NCACTIVATE:
        PaintFrame();
        // TRUE lets the activation change go ahead; default handling is skipped because it would
        // draw the system's frame.
        SetResult(dialog_, TRUE);
        *result = TRUE;
        return true;
    case WM_SETTEXT: {
        // The title is part of the frame: repaint it with the new text.
        const LRESULT r = DefWindowProcW(dialog_, msg, wp, lp);
        // Must follow DefWindowProcW, which stores the text that PaintFrame reads back.
        PaintFrame();
        SetResult(dialog_, r);
        *result = TRUE;
        return true;
    }
    case WM_NCHITTEST:
        // The casts keep the sign: screen coordinates are negative on a monitor left of or above
        // the primary one.
        SetResult(dialog_, HitTest(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}));
        *result = TRUE;
        return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // Presses on the band and edges stay with the system, which moves and sizes the window.
        if (wp != static_cast<WPARAM>(kHitButton))
            return false;
        {
            RECT window{};
            GetWindowRect(dialog_, &window);
            pressed_ = ButtonAt(
                POINT{static_cast<short>(LOWORD(lp)) - window.left, static_cast<short>(HIWORD(lp)) - window.top});
        }
        *result = TRUE;
        return true;
    case WM_NCLBUTTONUP: {
        if (wp != static_cast<WPARAM>(kHitButton)) {
            pressed_ = -1;
            return false;
        }
        RECT window{};
        GetWindowRect(dialog_, &window);
        const int item =
            ButtonAt(POINT{static_cast<short>(LOWORD(lp)) - window.left, static_cast<short>(HIWORD(lp)) - window.top});
        const int pressed = pressed_;
        // Cleared before Notify, which runs the dialog's handler before it returns.
        pressed_ = -1;
        if (item >= 0 && item == pressed)
            Notify(item);
        *result = TRUE;
        return true;
    }
    case WM_NOTIFY: {
        // Caption clicks the dialog itself left alone.
        const auto* nm = reinterpret_cast<const NMCAPTIONBUTTON*>(lp);
        // Only the header is read until id and code match, as other notifications need not carry
        // an item.
        if (!nm || nm->hdr.idFrom != kCaptionStripId || nm->hdr.code != kCaptionButtonClick)
            return false;
        DefaultCaptionAction(nm->item);
        *result = TRUE;
        return true;
    }
    case WM_LBUTTONDOWN: {
        // The dialog hears a press only where no child control is: the window follows the mouse.
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(dialog_, &p);
        // Kept in screen coordinates, because client coordinates shift as the window moves.
        dragFrom_ = p;
        dragging_ = true;
        SetCapture(dialog_);
        *result = TRUE;
        return true;
    }
    case WM_MOUSEMOVE: {
        if (!dragging_ || GetCapture() != dialog_)
            return false;
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(dialog_, &p);
        RECT window{};
        GetWindowRect(dialog_, &window);
        // Moves by the distance since the last event: a mouse going from x 500 to 507 takes the
        // window from 100 to 107.
        SetWindowPos(dialog_, nullptr, window.left + p.x - dragFrom_.x, window.top + p.y - dragFrom_.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        dragFrom_ = p;
        *result = TRUE;
        return true;
    }
    case WM_LBUTTONUP:
        if (!dragging_)
            return false;
        // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED before it returns.
        dragging_ = false;
        if (GetCapture() == dialog_)
            ReleaseCapture();
        *result = TRUE;
        return true;
    // Losing the capture to another window ends the drag without a button release.
    case WM_CAPTURECHANGED: dragging_ = false; return false;
    case WM_SIZE:
        // The region does not grow with the window; an enlarged dialog would stay clipped to its
        // old shape.
        ShapeToWindow();
        // Button places and title width depend on the window's width, so the whole frame is
        // redrawn.
        RedrawWindow(dialog_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return false;
    default: return false;
    }
}
