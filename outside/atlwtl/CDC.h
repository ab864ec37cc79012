// Device contexts. CDC owns its DC (deletes it); CDCHandle only wraps one. CPaintDC, CClientDC
// and CWindowDC get and give back a window's DC; CMemoryDC draws off-screen and copies the result
// to its target when it goes.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CGdiOwnership.h"

namespace WTL {

// Wraps an HDC; t_bManaged decides at compile time whether the destructor and Attach delete the
// handle. The drawing methods pass straight to GDI and work the same in both forms.
template <bool t_bManaged>
class CDCT : public CGdiOwnership<t_bManaged> {
public:
    HDC m_hDC;

    CDCT(HDC hDC = NULL) : m_hDC(hDC) {}
    ~CDCT()
    {
        if (t_bManaged && m_hDC != NULL)
            ::DeleteDC(Detach());
    }

    // Has the same ownership effect as Attach: the managed form deletes its old DC and takes over
    // the new one.
    CDCT& operator=(HDC hDC)
    {
        Attach(hDC);
        return *this;
    }
    operator HDC() const { return m_hDC; }
    bool IsNull() const { return m_hDC == NULL; }

    // The managed form deletes the DC it held, unless the same handle is attached again, which
    // would otherwise leave a deleted handle in m_hDC. Attaching null just drops the old DC.
    void Attach(HDC hDC)
    {
        if (t_bManaged && m_hDC != NULL && m_hDC != hDC)
            ::DeleteDC(m_hDC);
        m_hDC = hDC;
    }
    // Gives up the handle without deleting it; from here on the caller is responsible for it.
    HDC Detach()
    {
        HDC hDC = m_hDC;
        m_hDC = NULL;
        return hDC;
    }

    HDC CreateCompatibleDC(HDC hDC = NULL)
    {
        // The new DC is created before Attach deletes the old one, so hDC may be the DC held now.
        // On failure m_hDC becomes null and, in the managed form, the old DC is gone as well.
        Attach(::CreateCompatibleDC(hDC));
        return m_hDC;
    }
    // Deletes the DC in the unmanaged form too, so a CDCHandle must not call it on a DC that
    // someone else will delete or that came from GetDC or BeginPaint.
    BOOL DeleteDC()
    {
        if (m_hDC == NULL)
            return FALSE;
        return ::DeleteDC(Detach());
    }

    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // Selection: each returns what was selected before.
    HGDIOBJ SelectObject(HGDIOBJ hObj) { return ::SelectObject(m_hDC, hObj); }
    // The caller keeps the returned bitmap and selects it back before deleting its own, because
    // GDI objects must not be deleted while selected into a DC. The same goes for fonts, pens and
    // brushes.
    HBITMAP SelectBitmap(HBITMAP hBitmap) { return static_cast<HBITMAP>(::SelectObject(m_hDC, hBitmap)); }
    HFONT SelectFont(HFONT hFont) { return static_cast<HFONT>(::SelectObject(m_hDC, hFont)); }
    HPEN SelectPen(HPEN hPen) { return static_cast<HPEN>(::SelectObject(m_hDC, hPen)); }
    HBRUSH SelectBrush(HBRUSH hBrush) { return static_cast<HBRUSH>(::SelectObject(m_hDC, hBrush)); }
    HFONT SelectStockFont(int nFont) { return SelectFont(static_cast<HFONT>(::GetStockObject(nFont))); }
    HFONT GetCurrentFont() const { return static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)); }
    HBITMAP GetCurrentBitmap() const { return static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    // Colours and modes.
    COLORREF SetTextColor(COLORREF clr) { return ::SetTextColor(m_hDC, clr); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF clr) { return ::SetBkColor(m_hDC, clr); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    BOOL SetViewportOrg(int x, int y, LPPOINT lpPoint = NULL) { return ::SetViewportOrgEx(m_hDC, x, y, lpPoint); }
    BOOL GetViewportOrg(LPPOINT lpPoint) const { return ::GetViewportOrgEx(m_hDC, lpPoint); }

    // Drawing.
    int FillRect(LPCRECT lpRect, HBRUSH hBrush) { return ::FillRect(m_hDC, lpRect, hBrush); }
    // An opaque text call with no text fills the rectangle with the background colour, so no brush
    // has to be created and deleted. The previous background colour is put back afterwards.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr)
    {
        const COLORREF old = ::SetBkColor(m_hDC, clr);
        ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
        ::SetBkColor(m_hDC, old);
    }
    int FrameRect(LPCRECT lpRect, HBRUSH hBrush) { return ::FrameRect(m_hDC, lpRect, hBrush); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    BOOL MoveTo(int x, int y, LPPOINT lpPoint = NULL) { return ::MoveToEx(m_hDC, x, y, lpPoint); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawIconEx(int x, int y, HICON hIcon, int cx, int cy, UINT uStepIfAniCur = 0, HBRUSH hbrFlickerFreeDraw = NULL,
                    UINT uFlags = DI_NORMAL)
    {
        return ::DrawIconEx(m_hDC, x, y, hIcon, cx, cy, uStepIfAniCur, hbrFlickerFreeDraw, uFlags);
    }
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

    // Text.
    int DrawText(LPCTSTR lpstrText, int cchText, LPRECT lpRect, UINT uFormat)
    {
        return ::DrawText(m_hDC, lpstrText, cchText, lpRect, uFormat);
    }
    // A count of -1 means a null-terminated string, measured here because the GDI call needs a
    // real length: "abc" with -1 is drawn with a count of 3.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount = -1)
    {
        if (nCount == -1)
            nCount = ::lstrlen(lpszString);
        return ::TextOut(m_hDC, x, y, lpszString, nCount);
    }
    BOOL GetTextExtent(LPCTSTR lpszString, int nCount, LPSIZE lpSize) const
    {
        if (nCount == -1)
            nCount = ::lstrlen(lpszString);
        return ::GetTextExtentPoint32(m_hDC, lpszString, nCount, lpSize);
    }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }

    // Clipping.
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    int SelectClipRgn(HRGN hRgn) { return ::SelectClipRgn(m_hDC, hRgn); }
};

typedef CDCT<false> CDCHandle;
typedef CDCT<true> CDC;

// Derives from the unmanaged handle because a DC from BeginPaint must be returned with EndPaint,
// not deleted. It belongs in WM_PAINT handling, where m_ps.rcPaint gives the area to redraw.
class CPaintDC : public CDCHandle {
public:
    HWND m_hWnd;
    PAINTSTRUCT m_ps;

    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd), m_ps() { m_hDC = ::BeginPaint(hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC()
    {
        ::EndPaint(m_hWnd, &m_ps);
        // EndPaint has already ended the DC's use, so only the stale handle is cleared.
        Detach();
    }
};

// The DC goes back through ReleaseDC with the same window it was taken from, which is why m_hWnd
// is kept.
class CClientDC : public CDCHandle {
public:
    HWND m_hWnd;

    explicit CClientDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::GetDC(hWnd); }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;
    ~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }
};

// Like CClientDC, but the DC covers the whole window, with its origin at the window's top left
// corner, frame and caption included.
class CWindowDC : public CDCHandle {
public:
    HWND m_hWnd;

    explicit CWindowDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::GetWindowDC(hWnd); }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;
    ~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
};

// Draws into a bitmap the size of rcPaint, with the same coordinates as the target; the bitmap is
// copied to the target when the object goes.
class CMemoryDC : public CDCHandle {
public:
    // Only borrowed: the target DC must outlive this object, as the destructor copies into it.
    // Declared after a CPaintDC in the same scope, this object is destroyed first, before
    // EndPaint.
    HDC m_hDCOriginal;
    RECT m_rcPaint;
    HBITMAP m_hBmp;
    HBITMAP m_hBmpOld;

    // The viewport shift lets callers draw in target coordinates. For rcPaint (10, 20)-(110, 70)
    // the bitmap is 100 by 50 and the origin is (-10, -20), so a point drawn at (10, 20) lands on
    // bitmap pixel (0, 0).
    CMemoryDC(HDC hDC, const RECT& rcPaint) : m_hDCOriginal(hDC), m_rcPaint(rcPaint), m_hBmp(NULL), m_hBmpOld(NULL)
    {
        m_hDC = ::CreateCompatibleDC(hDC);
        // Made from the target DC, since a fresh memory DC holds a monochrome bitmap and would
        // yield a monochrome one.
        m_hBmp = ::CreateCompatibleBitmap(hDC, Width(), Height());
        m_hBmpOld = static_cast<HBITMAP>(::SelectObject(m_hDC, m_hBmp));
        ::SetViewportOrgEx(m_hDC, -m_rcPaint.left, -m_rcPaint.top, NULL);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    // The copy comes first, while the bitmap is still selected; then the old bitmap is selected
    // back so that ours can be deleted, and the DC goes last. The source position is rcPaint's
    // corner, so a caller that moved the viewport origin must restore it before this runs. The
    // whole rectangle is copied, including parts nobody drew on.
    ~CMemoryDC()
    {
        ::BitBlt(m_hDCOriginal, m_rcPaint.left, m_rcPaint.top, Width(), Height(), m_hDC, m_rcPaint.left, m_rcPaint.top,
                 SRCCOPY);
        ::SelectObject(m_hDC, m_hBmpOld);
        ::DeleteObject(m_hBmp);
        ::DeleteDC(Detach());
    }

private:
    int Width() const { return m_rcPaint.right - m_rcPaint.left; }
    int Height() const { return m_rcPaint.bottom - m_rcPaint.top; }
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
