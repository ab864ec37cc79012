#include "gfx/server/GfxWndSkin.h"

#include <cmath>

#include "gfx/server/GfxServer.h"

GfxWndSkin::GfxWndSkin() = default;

GfxWndSkin::~GfxWndSkin()
{
    Destroy();
}

int GfxWndSkin::GetStyle(int which)
{
    return which == 0 ? static_cast<int>(WS_POPUP) : 0;
}

bool GfxWndSkin::Create(HWND parent)
{
    if (!Attach(parent, kLayeredPerPixel))
        return false;
    // Borderless, so that the window's size is the picture's.
    SetWindowLongA(GetHwnd(), GWL_STYLE, static_cast<LONG>(WS_POPUP));
    // Nothing of the bubble's frame answers a click, so a click on it goes to the window under it
    // (a button of a page beneath): a layered window that is also transparent is passed over when
    // the system looks for the window under the mouse.
    const LONG exStyle = GetWindowLongA(GetHwnd(), GWL_EXSTYLE);
    if (exStyle & WS_EX_LAYERED)
        SetWindowLongA(GetHwnd(), GWL_EXSTYLE, exStyle | WS_EX_TRANSPARENT);
    return true;
}

bool GfxWndSkin::SetSkin(const SkinInfo& skin)
{
    // Copied first: the description may be this window's own.
    const SkinInfo copy = skin;
    skin_ = copy;
    if (skin_.name.empty() || skin_.path.empty())
        return false;
    // A skin that cannot be found leaves the picture empty; nothing is drawn then.
    picture_.LoadModelPicture(GfxServer::LiveResources(), GetHwnd(), skin_.path.c_str(), width_, height_);
    if (GetHwnd())
        EnableWindow(GetHwnd(), TRUE);
    SetDragLeft(false);
    return true;
}

float GfxWndSkin::FitAround(const GfxWnd& viewer)
{
    if (skin_.name.empty() || skin_.path.empty())
        return 0.0f;
    const int contentWidth = skin_.right - skin_.left;
    const int contentHeight = skin_.bottom - skin_.top;
    // A skin from the data files with an empty content rectangle cannot be fitted.
    if (contentWidth <= 0 || contentHeight <= 0 || viewer.GetWidth() <= 0 || viewer.GetHeight() <= 0)
        return 0.0f;
    fittedWidth_ = float(viewer.GetWidth());
    fittedHeight_ = float(viewer.GetHeight());
    const float sx = fittedWidth_ / float(contentWidth);
    const float sy = fittedHeight_ / float(contentHeight);
    const int width = int(std::trunc(float(skin_.width) * sx));
    const int height = int(std::trunc(float(skin_.height) * sy));
    const int x = int(std::trunc(float(viewer.GetX()) - sx * float(skin_.left)));
    const int y = int(std::trunc(float(viewer.GetY()) - sy * float(skin_.top)));
    StoreRect(x, y, width, height);
    if (GetHwnd())
        MoveWindow(GetHwnd(), x, y, width, height, TRUE);
    SetSkin(skin_);
    return sy / sx;
}

bool GfxWndSkin::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_SIZE) {
        const int width = LOWORD(lParam);
        const int height = HIWORD(lParam);
        if (width != width_ || height != height_) {
            width_ = width;
            height_ = height;
            SetSkin(skin_);
        }
    }
    return WndGesture::OnMessage(msg, wParam, lParam, result);
}
