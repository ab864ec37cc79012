/*
 * Holds a skin picture in a memory DC, paints it onto a layered window with per-pixel alpha, and
 * moves that window while the mouse drags it. Adopt must come before Push, which does nothing
 * while no picture is held. A drag runs from BeginDrag, which fixes the offset DragTo applies,
 * until the flag shared by the drag methods is cleared.
 */
#include "ui/HtmlSkin.h"

#include "ui/HtmlWindowSupport.h"

void HtmlSkin::Adopt(HWND window, HBITMAP bitmap, SIZE* size)
{
    Release();
    HDC screen = GetDC(window);
    surface_.Adopt(screen, bitmap);
    ReleaseDC(window, screen);
    if (size)
        *size = surface_.Size();
}

void HtmlSkin::Release()
{
    surface_.Release();
    dragging_ = false;
}

void HtmlSkin::Push(HWND window, const RECT& at) const
{
    if (!surface_.dc() || !window)
        return;
    POINT position{at.left, at.top};
    SIZE size{at.right - at.left, at.bottom - at.top};
    POINT source{0, 0};
    BLENDFUNCTION blend = SkinBlend();
    HDC dc = GetDC(window);
    CallUpdateLayeredWindow(window, dc, &position, &size, surface_.dc(), &source, 0, &blend, ULW_ALPHA);
    ReleaseDC(window, dc);
}

void HtmlSkin::BeginDrag(HWND window, POINT cursor, POINT origin)
{
    dragging_ = true;
    SetCapture(window);
    // The grip stays constant: a corner at x 100 pressed at 130 gives -30, so a cursor at 150 puts
    // the corner at 120.
    dragX_ = origin.x - cursor.x;
    dragY_ = origin.y - cursor.y;
}

bool HtmlSkin::DragTo(HWND window, POINT cursor, UINT flags) const
{
    if (!dragging_)
        return false;
    SetWindowPos(window, nullptr, cursor.x + dragX_, cursor.y + dragY_, 0, 0, SWP_NOSIZE | flags);
    return true;
}

bool HtmlSkin::EndDrag()
{
    if (!dragging_)
        return false;
    dragging_ = false;
    ReleaseCapture();
    return true;
}

void HtmlSkin::HideCompanions(const WINDOWPOS* pos, HWND page, HWND title)
{
    if (!pos || !(pos->flags & SWP_HIDEWINDOW))
        return;
    if (page && IsWindowVisible(page))
        ShowWindow(page, SW_HIDE);
    if (title)
        ShowWindow(title, SW_HIDE);
}
