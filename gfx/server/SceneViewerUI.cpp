#include "gfx/server/SceneViewerUI.h"

SceneViewerUI::SceneViewerUI()
{
    width_ = 100;
    height_ = 50;
}

SceneViewerUI::~SceneViewerUI()
{
    // The skin window is owned by the bubble's: it goes first, while both objects are whole.
    skin_.Destroy();
    Destroy();
}

void SceneViewerUI::Show(bool show, bool fromVisibility)
{
    if (fromVisibility && show && done_)
        return;
    skin_.Show(show, fromVisibility);
    GfxWnd::Show(show, fromVisibility);
}

void SceneViewerUI::SetPos(int x, int y)
{
    GfxWnd::SetPos(x, y);
    if (GetHwnd())
        MoveWindow(GetHwnd(), x_, y_, width_, height_, TRUE);
    skin_.FitAround(*this);
}

void SceneViewerUI::SetHidden(bool hidden)
{
    skin_.SetHidden(hidden);
    GfxWnd::SetHidden(hidden);
}

bool SceneViewerUI::Create(HWND parent)
{
    if (!Attach(parent, 2))
        return false;
    LONG style = GetWindowLongA(GetHwnd(), GWL_STYLE);
    style &= ~static_cast<LONG>(WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL);
    SetWindowLongA(GetHwnd(), GWL_STYLE, style | static_cast<LONG>(WS_POPUP));
    SetWindowPos(GetHwnd(), nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER);
    // The skin window, owned by the bubble, with the bubble's style.
    if (skin_.Create(GetHwnd()))
        SetWindowLongA(skin_.GetHwnd(), GWL_STYLE, style | static_cast<LONG>(WS_POPUP));
    return true;
}

bool SceneViewerUI::SetSkin(const SkinInfo& skin)
{
    return skin_.SetSkin(skin);
}
