#include "gfx/server/SceneViewerBase.h"

void SceneViewerBase::DestroyWnd()
{
    Destroy();
}

void* SceneViewerBase::GetPixels()
{
    return picture_.Pixels();
}

bool SceneViewerBase::Attach(HWND parent, int mode)
{
    if (!WndObject::Create(parent))
        return false;
    // Pet windows become layered when they draw; until then they are plain popups.
    layeredMode_ = mode;
    RECT rect = {};
    GetWindowRect(GetHwnd(), &rect);
    x_ = rect.left;
    y_ = rect.top;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    return true;
}

bool SceneViewerBase::IsVisible() const
{
    return GetHwnd() && IsWindowVisible(GetHwnd()) == TRUE;
}

void SceneViewerBase::ApplyRect()
{
    if (GetHwnd())
        MoveWindow(GetHwnd(), x_, y_, width_, height_, TRUE);
}

void SceneViewerBase::EnableGestures(bool on)
{
    mouseFlags_.Set(kRightGestureBit, on);
}
