#include "gfx/server/SceneViewerUI.h"

SceneViewerUI::SceneViewerUI()
{
    width_ = 100;
    height_ = 50;
}

SceneViewerUI::~SceneViewerUI()
{
    Destroy();
}

void SceneViewerUI::Show(bool show, bool fromVisibility)
{
    if (fromVisibility && show && done_)
        return;
    GfxWnd::Show(show, fromVisibility);
}

bool SceneViewerUI::Create(HWND parent)
{
    if (!Attach(parent, 2))
        return false;
    LONG style = GetWindowLongA(GetHwnd(), GWL_STYLE);
    style &= ~static_cast<LONG>(WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL);
    SetWindowLongA(GetHwnd(), GWL_STYLE, style | static_cast<LONG>(WS_POPUP));
    SetWindowPos(GetHwnd(), nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER);
    return true;
}

bool SceneViewerUI::SetSkin(const SkinInfo& skin)
{
    skin_ = skin;
    return !skin_.name.empty() && !skin_.path.empty();
}
