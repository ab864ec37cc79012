// A window handle with the usual member helpers. It owns nothing: destroying the object leaves
// the window alone.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CModuleState.h"

namespace ATL {

// Argument helpers: a rectangle by pointer or reference, a menu or a control id, a string or a
// resource id.
class _U_RECT {
public:
    // A null pointer is a valid argument here: Create reads it as a request for rcDefault.
    _U_RECT(LPRECT lpRect) : m_lpRect(lpRect) {}
    // Never written through, so a temporary rectangle will do for the call it is passed to.
    _U_RECT(const RECT& rc) : m_lpRect(const_cast<LPRECT>(&rc)) {}
    // Borrowed, not copied: the caller's rectangle must stay alive for as long as this helper is
    // used.
    LPRECT m_lpRect;
};

// CreateWindowEx takes a menu handle and a child's control id through the same parameter, so both
// are kept as an HMENU. The id is widened to pointer size first, which keeps the cast valid in
// 64-bit builds.
class _U_MENUorID {
public:
    _U_MENUorID(HMENU hMenu) : m_hMenu(hMenu) {}
    _U_MENUorID(UINT nID) : m_hMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))) {}
    HMENU m_hMenu;
};

// An id is stored in the pointer value itself, so 101 becomes a pointer whose value is 101. Check
// with IS_INTRESOURCE before reading m_lpstr as text. MAKEINTRESOURCE keeps only the low 16 bits
// of the id.
class _U_STRINGorID {
public:
    _U_STRINGorID(LPCTSTR lpString) : m_lpstr(lpString) {}
    _U_STRINGorID(UINT nID) : m_lpstr(MAKEINTRESOURCE(nID)) {}
    LPCTSTR m_lpstr;
};

// Most members pass m_hWnd straight to the Win32 function of the same name, without checking it,
// and return what that function returns. The leading :: is essential: inside the class the
// member's name hides the global function, so an unqualified call would find the member instead.
class CWindow {
public:
    // CreateWindowEx's "let the system choose" rectangle.
    static constexpr RECT rcDefault = {static_cast<LONG>(CW_USEDEFAULT), static_cast<LONG>(CW_USEDEFAULT), 0, 0};

    HWND m_hWnd;

    CWindow(HWND hWnd = NULL) : m_hWnd(hWnd) {}
    // Only the stored handle changes. A window held before is not destroyed, and copies of this
    // object keep their own handle.
    CWindow& operator=(HWND hWnd)
    {
        m_hWnd = hWnd;
        return *this;
    }
    operator HWND() const { return m_hWnd; }

    // The system class a window of this type is made of; none for a plain window.
    static LPCTSTR GetWndClassName() { return NULL; }

    void Attach(HWND hWndNew) { m_hWnd = hWndNew; }
    HWND Detach()
    {
        HWND hWnd = m_hWnd;
        m_hWnd = NULL;
        return hWnd;
    }

    // A null rectangle selects rcDefault, whose width and height also come out as CW_USEDEFAULT.
    // The result replaces m_hWnd even when creation fails, so the object then holds null, and a
    // handle stored earlier is forgotten without its window being destroyed.
    HWND Create(LPCTSTR lpstrWndClass, HWND hWndParent, _U_RECT rect = NULL, LPCTSTR szWindowName = NULL,
                DWORD dwStyle = 0, DWORD dwExStyle = 0, _U_MENUorID MenuOrID = 0U, LPVOID lpCreateParam = NULL)
    {
        const RECT* rc = rect.m_lpRect != NULL ? rect.m_lpRect : &rcDefault;
        m_hWnd = ::CreateWindowEx(dwExStyle, lpstrWndClass, szWindowName, dwStyle, rc->left, rc->top, Width(*rc),
                                  Height(*rc), hWndParent, MenuOrID.m_hMenu, CModuleState::GetModuleInstance(),
                                  lpCreateParam);
        return m_hWnd;
    }

    // The handle is cleared only on success; after a failure the object still refers to the
    // window.
    BOOL DestroyWindow()
    {
        if (!::DestroyWindow(m_hWnd))
            return FALSE;
        m_hWnd = NULL;
        return TRUE;
    }

    // A non-null m_hWnd does not prove that the window exists, because nothing here clears it when
    // the window is destroyed by other means. This asks the system.
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsChild(HWND hWnd) const { return ::IsChild(m_hWnd, hWnd); }

    // Styles.
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
    // The result tells whether the style changed, so FALSE also means that the requested bits were
    // already in place. nFlags takes extra SWP_ flags, such as SWP_FRAMECHANGED when the frame has
    // to be recalculated.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0)
    {
        return ModifyBits(GWL_STYLE, dwRemove, dwAdd, nFlags);
    }
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0)
    {
        return ModifyBits(GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
    }
    LONG GetWindowLong(int nIndex) const { return ::GetWindowLong(m_hWnd, nIndex); }
    LONG SetWindowLong(int nIndex, LONG dwNewLong) { return ::SetWindowLong(m_hWnd, nIndex, dwNewLong); }
    // Pointer-sized values such as GWLP_WNDPROC or GWLP_USERDATA need this pair; the LONG versions
    // hold only 32 bits.
    LONG_PTR GetWindowLongPtr(int nIndex) const { return ::GetWindowLongPtr(m_hWnd, nIndex); }
    LONG_PTR SetWindowLongPtr(int nIndex, LONG_PTR dwNewLong) { return ::SetWindowLongPtr(m_hWnd, nIndex, dwNewLong); }

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
    // Returns once the message is queued, before it is handled, so anything wParam or lParam
    // points to must outlive the call.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL SendNotifyMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendNotifyMessage(m_hWnd, message, wParam, lParam);
    }

    // Text.
    BOOL SetWindowText(LPCTSTR lpszString) { return ::SetWindowText(m_hWnd, lpszString); }
    // nMaxCount includes the terminating null: a five-character title needs 6, and longer text is
    // cut off.
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
    {
        return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
    }
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }
    // The control uses the font without owning it, so the caller keeps it alive while it is in use
    // and deletes it afterwards.
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE)
    {
        ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
    }
    // Returns the icon previously set for that size.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon = TRUE)
    {
        return reinterpret_cast<HICON>(
            ::SendMessage(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
    }

    // Dialog items.
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, nID)); }
    BOOL SetDlgItemText(int nID, LPCTSTR lpszString) { return ::SetDlgItemText(m_hWnd, nID, lpszString); }
    UINT GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
    {
        return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount);
    }
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
    }

    // Size and position.
    BOOL GetWindowRect(LPRECT lpRect) const { return ::GetWindowRect(m_hWnd, lpRect); }
    BOOL GetClientRect(LPRECT lpRect) const { return ::GetClientRect(m_hWnd, lpRect); }
    BOOL ClientToScreen(LPPOINT lpPoint) const { return ::ClientToScreen(m_hWnd, lpPoint); }
    BOOL ScreenToClient(LPPOINT lpPoint) const { return ::ScreenToClient(m_hWnd, lpPoint); }
    // The rectangle overloads convert both corners; a null window stands for the screen.
    BOOL ClientToScreen(LPRECT lpRect) const { return MapRect(m_hWnd, NULL, lpRect); }
    BOOL ScreenToClient(LPRECT lpRect) const { return MapRect(NULL, m_hWnd, lpRect); }
    int MapWindowPoints(HWND hWndTo, LPPOINT lpPoint, UINT nCount) const
    {
        return ::MapWindowPoints(m_hWnd, hWndTo, lpPoint, nCount);
    }
    // A RECT has the layout of two consecutive POINTs, hence the count of 2. The result packs the
    // applied offsets, so zero can simply mean that nothing had to move.
    int MapWindowPoints(HWND hWndTo, LPRECT lpRect) const
    {
        return ::MapWindowPoints(m_hWnd, hWndTo, reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    // Turns edges into a size: {10, 20, 110, 70} places the window at 10, 20 with a size of 100 by
    // 50.
    BOOL MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, Width(*lpRect), Height(*lpRect), bRepaint);
    }
    BOOL SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
    {
        return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
    }
    // lpRect is read whatever the flags say, so it must be valid even with SWP_NOMOVE and
    // SWP_NOSIZE.
    BOOL SetWindowPos(HWND hWndInsertAfter, LPCRECT lpRect, UINT nFlags)
    {
        return ::SetWindowPos(m_hWnd, hWndInsertAfter, lpRect->left, lpRect->top, Width(*lpRect), Height(*lpRect),
                              nFlags);
    }
    // The caller sets the structure's length member before the call.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
    BOOL BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }

    // Centres the window over hWndCenter; by default over its parent (a child) or its owner (a
    // popup). A popup whose owner is out of sight (hidden, minimised, or without an area on the
    // work area, as a hidden main dialog of no size at the screen's corner) is centred in the
    // work area of its monitor. The window is kept inside that work area.
    BOOL CenterWindow(HWND hWndCenter = NULL)
    {
        const DWORD style = GetStyle();
        if (hWndCenter == NULL)
            hWndCenter = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
        RECT rcWnd;
        if (!::GetWindowRect(m_hWnd, &rcWnd))
            return FALSE;
        RECT rcArea;
        RECT rcCenter;
        // A child is positioned in its parent's client coordinates, so both rectangles are
        // converted from hWndCenter's client area to the parent's.
        if (style & WS_CHILD) {
            if (hWndCenter == NULL)
                return FALSE;
            ::GetClientRect(hWndCenter, &rcArea);
            rcCenter = rcArea;
            const HWND hWndParent = ::GetParent(m_hWnd);
            ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
            ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcArea), 2);
        } else {
            const HMONITOR monitor =
                ::MonitorFromWindow(hWndCenter != NULL ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
            MONITORINFO mi = {};
            mi.cbSize = sizeof(mi);
            // Without monitor information, the primary monitor's work area is used.
            if (!::GetMonitorInfo(monitor, &mi))
                ::SystemParametersInfo(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
            rcArea = mi.rcWork;
            RECT overlap;
            // The order matters: GetWindowRect fills rcCenter before its size and overlap are
            // tested. overlap only receives the intersection; the return value is what counts.
            const bool inSight = hWndCenter != NULL && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter) &&
                                 ::GetWindowRect(hWndCenter, &rcCenter) && Width(rcCenter) > 1 &&
                                 Height(rcCenter) > 1 && ::IntersectRect(&overlap, &rcCenter, &rcArea);
            if (!inSight)
                rcCenter = rcArea;
        }
        const int w = Width(rcWnd);
        const int h = Height(rcWnd);
        // With a centre rectangle from 100 to 500 and a window 200 wide, x is 300 - 100 = 200.
        int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
        int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
        // The right edge is corrected before the left, so a window too wide for the area keeps its
        // left edge visible. For an area of 0 to 1000 and a width of 1200, x goes from -100 to
        // -200 and then to 0. The vertical checks work the same way.
        if (x + w > rcArea.right)
            x = rcArea.right - w;
        if (x < rcArea.left)
            x = rcArea.left;
        if (y + h > rcArea.bottom)
            y = rcArea.bottom - h;
        if (y < rcArea.top)
            y = rcArea.top;
        return ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Showing and drawing.
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL Invalidate(BOOL bErase = TRUE) { return ::InvalidateRect(m_hWnd, NULL, bErase); }
    BOOL InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { return ::InvalidateRect(m_hWnd, lpRect, bErase); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, HRGN hRgnUpdate = NULL,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, hRgnUpdate, flags);
    }
    // Turning redraw back on does not repaint what changed meanwhile; invalidate the window
    // afterwards.
    void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
    // Returns whether the window was disabled before, not whether the call succeeded.
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }
    // Pair each successful GetDC or GetWindowDC with ReleaseDC.
    HDC GetDC() { return ::GetDC(m_hWnd); }
    HDC GetWindowDC() { return ::GetWindowDC(m_hWnd); }
    int ReleaseDC(HDC hDC) { return ::ReleaseDC(m_hWnd, hDC); }
    // After success the system owns hRgn; the caller must no longer use or delete it.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw = FALSE) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
    int GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

    // Focus, capture, timers.
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    HWND SetCapture() { return ::SetCapture(m_hWnd); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    // Without a callback the timer arrives as WM_TIMER. Reusing an id on the same window replaces
    // its timer.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL)
    {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    // Relatives.
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    // WS_CHILD and WS_POPUP are not adjusted; the caller changes them where needed.
    HWND SetParent(HWND hWndNewParent) { return ::SetParent(m_hWnd, hWndNewParent); }
    HWND GetWindow(UINT nCmd) const { return ::GetWindow(m_hWnd, nCmd); }
    // Tests WS_CHILD before each step up because GetParent returns the owner for a popup. A popup
    // is therefore its own top-level window, and a null handle yields null.
    HWND GetTopLevelParent() const
    {
        HWND hWnd = m_hWnd;
        while (hWnd != NULL && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) {
            HWND hWndParent = ::GetParent(hWnd);
            if (hWndParent == NULL)
                break;
            hWnd = hWndParent;
        }
        return hWnd;
    }
    HMENU GetSystemMenu(BOOL bRevert) const { return ::GetSystemMenu(m_hWnd, bRevert); }

protected:
    // For rcDefault this computes 0 - 0x80000000, which wraps to 0x80000000, CW_USEDEFAULT again.
    static int Width(const RECT& rc)
    {
        // Unsigned arithmetic: the default rectangle's CW_USEDEFAULT width must wrap, not overflow.
        return static_cast<int>(static_cast<unsigned>(rc.right) - static_cast<unsigned>(rc.left));
    }
    static int Height(const RECT& rc)
    {
        return static_cast<int>(static_cast<unsigned>(rc.bottom) - static_cast<unsigned>(rc.top));
    }

private:
    // MapWindowPoints returns zero both on failure and when the offset is zero, so the last error
    // is cleared first and then decides between the two.
    static BOOL MapRect(HWND from, HWND to, LPRECT lpRect)
    {
        ::SetLastError(0);
        return ::MapWindowPoints(from, to, reinterpret_cast<LPPOINT>(lpRect), 2) != 0 || ::GetLastError() == 0;
    }
    BOOL ModifyBits(int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
    {
        const DWORD dwOld = static_cast<DWORD>(::GetWindowLong(m_hWnd, nIndex));
        // Removal comes first, so a bit in both masks ends up set: 5 with 4 removed and 2 added
        // gives 3.
        const DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
        if (dwOld == dwNew)
            return FALSE;
        ::SetWindowLong(m_hWnd, nIndex, static_cast<LONG>(dwNew));
        if (nFlags != 0)
            ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
        return TRUE;
    }
};

}  // namespace ATL

#ifndef _ATL_NO_AUTOMATIC_NAMESPACE
using namespace ATL;
#endif
