#include "gfx/server/GfxWnd.h"

GfxWnd::GfxWnd() : mouseFlags_(0, 7) {}

GfxWnd::~GfxWnd() = default;

void GfxWnd::Show(bool show, bool)
{
    if (GetHwnd())
        ShowWindow(GetHwnd(), show && !hidden_ ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void GfxWnd::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void GfxWnd::SetPos(int x, int y)
{
    x_ = x;
    y_ = y;
}

void GfxWnd::SetHidden(bool hidden)
{
    hidden_ = hidden;
}

void GfxWnd::StoreRect(int x, int y, int width, int height)
{
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
}
