/*
 * Shows a list of rows in a popup window and reports the outcome through a callback. Opening
 * stores the rows, creates the window and takes the mouse; mouse messages then arrive through the
 * window procedure, while keys are handed in by the caller. Both change the marked row and the
 * first row shown, which painting reads. A choice or a close clears the state before the callback
 * runs, and a window destroyed from outside takes a separate path to the same callback. The font
 * is borrowed and must outlive the open list.
 */
#include "outside/htmlayout/DropList.h"

#include <windowsx.h>

#include <algorithm>

namespace htmlayout {

namespace {

// More options than this scroll within the list.
constexpr int kMostRowsShown = 8;

ATOM RegisterDropListClass()
{
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = DefWindowProcA;  // replaced per window, see Open
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = DropList::ClassName();
        atom = RegisterClassA(&wc);
    }
    return atom;
}

}  // namespace

// A list still open is closed first, without its callback. A false result means that no list is
// shown and that the new callback will not run.
bool DropList::Open(HWND owner, const RECT& anchor, std::vector<std::u16string> rows, int current, HFONT font,
                    Closed closed)
{
    Close(false);
    if (rows.empty() || !RegisterDropListClass())
        return false;
    rows_ = std::move(rows);
    marked_ = current >= 0 && current < static_cast<int>(rows_.size()) ? current : -1;
    top_ = 0;
    font_ = font;
    closed_ = std::move(closed);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Text 16 high gives rows of 20, so eight of them need a client area 160 high; small fonts
    // still get rows of 16.
    rowHeight_ = std::max(16, static_cast<int>(tm.tmHeight) + 4);
    shown_ = std::min(static_cast<int>(rows_.size()), kMostRowsShown);
    const bool scrolls = static_cast<int>(rows_.size()) > shown_;

    const DWORD style = WS_POPUP | WS_BORDER | (scrolls ? WS_VSCROLL : 0);
    const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    RECT frame{0, 0, std::max(40, static_cast<int>(anchor.right - anchor.left)), shown_ * rowHeight_};
    if (scrolls)
        frame.right -= GetSystemMetrics(SM_CXVSCROLL);
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = std::max(40, static_cast<int>(anchor.right - anchor.left));
    const int height = frame.bottom - frame.top;
    // Under the control when the screen has room there, else above it.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // With a height of 162, a control from 680 to 700 and a work area from 0 to 760, the bottom
    // would be 862, so the list goes to 518. When neither side has room it stays below.
    int y = anchor.bottom;
    if (y + height > work.bottom && anchor.top - height >= work.top)
        y = anchor.top - height;
    // Shifts the list left to keep its right edge in the work area: left 1800, width 200 and an
    // edge at 1920 give 1720. The outer max lets the left edge win when the list is too wide.
    const int x = std::max(static_cast<int>(work.left),
                           std::min(static_cast<int>(anchor.left), static_cast<int>(work.right) - width));

    HWND hwnd = CreateWindowExA(exStyle, ClassName(), "", style, x, y, width, height, owner, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!hwnd)
        return false;
    // The pointer must be in place before the procedure is swapped. Until hwnd_ is set as well,
    // Proc passes messages to the default handler.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DropList::Proc));
    hwnd_ = hwnd;
    if (scrolls) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = static_cast<int>(rows_.size()) - 1;
        si.nPage = static_cast<UINT>(shown_);
        SetScrollInfo(hwnd_, SB_VERT, &si, FALSE);
    }
    // Comes after SetScrollInfo, which puts the thumb at 0. Row 10 with 8 shown gives top 3, so
    // the marked row is the last one visible.
    if (marked_ >= shown_)
        ScrollTo(marked_ - shown_ + 1);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
    SetCapture(hwnd_);
    return true;
}

void DropList::Close(bool notify)
{
    Finish(-1, notify);
}

void DropList::Finish(int row, bool notify)
{
    HWND hwnd = hwnd_;
    if (!hwnd)
        return;
    hwnd_ = nullptr;  // the capture's end below is ours, not a press elsewhere
    if (GetCapture() == hwnd)
        ReleaseCapture();
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
    // Moved into a local first, because the callback may open the list again and so replace
    // closed_ while the old function is still running.
    Closed closed;
    closed.swap(closed_);
    rows_.clear();
    if (notify && closed)
        closed(row);
}

// With top_ 3 and rows of 20, a point at y 45 gives 3 + 2 = 5. Points outside the client area or
// below the last row give -1.
int DropList::RowAt(POINT client) const
{
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    if (!PtInRect(&rc, client))
        return -1;
    const int row = top_ + client.y / rowHeight_;
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

// Scrolls only as far as needed: with rows 0 to 7 visible, marking 9 moves the top to 2, and
// marking a row above the top makes it the first.
void DropList::Mark(int row)
{
    if (row == marked_)
        return;
    marked_ = row;
    if (row >= 0 && row < top_)
        ScrollTo(row);
    else if (row >= top_ + shown_)
        ScrollTo(row - shown_ + 1);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The clamp keeps the last page full: 20 rows with 8 shown allow tops 0 to 12. The marked row
// stays as it is and may scroll out of sight.
void DropList::ScrollTo(int top)
{
    top = std::clamp(top, 0, std::max(0, static_cast<int>(rows_.size()) - shown_));
    if (top == top_)
        return;
    top_ = top;
    SetScrollPos(hwnd_, SB_VERT, top_, TRUE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Moves stop at the ends instead of wrapping. With nothing marked, Up and Down both mark row 0 and
// the page keys count from row 0. Unknown keys return false, so the caller can pass them on.
bool DropList::OnKey(UINT key)
{
    if (!hwnd_)
        return false;
    const int last = static_cast<int>(rows_.size()) - 1;
    switch (key) {
    case VK_ESCAPE: Close(); return true;
    case VK_RETURN:
        if (marked_ >= 0)
            Finish(marked_, true);
        else
            Close();
        return true;
    case VK_UP: Mark(marked_ < 0 ? 0 : std::max(0, marked_ - 1)); return true;
    case VK_DOWN: Mark(std::min(last, marked_ + 1)); return true;
    case VK_PRIOR: Mark(std::max(0, (marked_ < 0 ? 0 : marked_) - shown_)); return true;
    case VK_NEXT: Mark(std::min(last, (marked_ < 0 ? 0 : marked_) + shown_)); return true;
    case VK_HOME: Mark(0); return true;
    case VK_END: Mark(last); return true;
    default: return false;
    }
}

// One wheel notch is 120 and moves three rows; a positive delta scrolls up, so top 5 becomes 2.
void DropList::OnWheel(int delta)
{
    if (hwnd_)
        ScrollTo(top_ - delta * 3 / WHEEL_DELTA);
}

void DropList::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &rc, white);
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < shown_ && top_ + i < static_cast<int>(rows_.size()); ++i) {
        const int row = top_ + i;
        RECT line{rc.left, i * rowHeight_, rc.right, (i + 1) * rowHeight_};
        const bool on = row == marked_;
        if (on) {
            HBRUSH blue = CreateSolidBrush(RGB(0, 120, 215));
            FillRect(dc, &line, blue);
            DeleteObject(blue);
        }
        SetTextColor(dc, on ? RGB(255, 255, 255) : RGB(32, 32, 32));
        RECT text{line.left + 4, line.top, line.right - 2, line.bottom};
        DrawTextW(dc, reinterpret_cast<const WCHAR*>(rows_[row].c_str()), static_cast<int>(rows_[row].size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, old);
    EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK DropList::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<DropList*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self || self->hwnd_ != hwnd)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    return self->Handle(msg, wParam, lParam);
}

LRESULT DropList::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = hwnd_;
    switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_MOUSEMOVE: {
        const int row = RowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (row >= 0)
            Mark(row);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A press on a row does nothing yet; the choice falls on the release.
        if (RowAt(at) >= 0)
            return 0;
        RECT window{};
        GetWindowRect(hwnd, &window);
        POINT screen = at;
        ClientToScreen(hwnd, &screen);
        // With the capture held, a press on the scroll bar arrives as a client message, so the hit
        // is tested by hand in screen coordinates. A left press on the border leaves the list
        // open.
        if (msg == WM_LBUTTONDOWN && PtInRect(&window, screen)) {
            // The scroll bar: it tracks the mouse itself, then the list takes it back.
            const LRESULT part = SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
            if (part == HTVSCROLL) {
                scrolling_ = true;
                ReleaseCapture();
                SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
                scrolling_ = false;
                // Scroll tracking runs inside the SendMessage above, and the list may have been
                // closed during it.
                if (hwnd_ == hwnd)
                    SetCapture(hwnd);
            }
            return 0;
        }
        Close();  // a press outside
        return 0;
    }
    case WM_LBUTTONUP: {
        const int row = RowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (row >= 0)
            Finish(row, true);
        return 0;
    }
    case WM_MOUSEWHEEL: OnWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_VSCROLL: {
        // The message itself carries only 16 bits of thumb position; SIF_TRACKPOS reads the full
        // value.
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd, SB_VERT, &si);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollTo(top_ - 1); break;
        case SB_LINEDOWN: ScrollTo(top_ + 1); break;
        case SB_PAGEUP: ScrollTo(top_ - shown_); break;
        case SB_PAGEDOWN: ScrollTo(top_ + shown_); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
        default: break;
        }
        return 0;
    }
    case WM_NCDESTROY: {
        // Its owner window went, and the list with it.
        hwnd_ = nullptr;
        rows_.clear();
        // Finish clears hwnd_ before it destroys the window, so Proc does not lead here in that
        // case and the callback cannot run twice.
        Closed closed;
        closed.swap(closed_);
        if (closed)
            closed(-1);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the list is done.
        if (!scrolling_ && reinterpret_cast<HWND>(lParam) != hwnd)
            Close();
        return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace htmlayout
