// The pet preview of a window whose page has an "avatar" skin part (registration, pet selection,
// mirror, photo background): the preview window takes the avatar part's width and height and
// rides on the skin window at the avatar offset, so it follows drags and moves.
#pragma once

#include <windows.h>

#include "ui/SkinPart.h"

// Places the preview (a popup the window's class made, owned by its page window) at the avatar
// offset of the skin window and attaches it there. False, and nothing attached, without a preview
// window or a page window.
template <class TWindow>
bool AttachPetPreview(TWindow& window, HWND preview)
{
    if (!preview || !IsWindow(preview) || !window.m_hWnd || !window.GetPageWindow())
        return false;
    const PageSkin& skin = window.GetPageWindow()->Skin();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window.m_hWnd, &placement);
    SetWindowPos(preview, nullptr, placement.rcNormalPosition.left + skin.avatarX,
                 placement.rcNormalPosition.top + skin.avatarY, skin.avatar.width, skin.avatar.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    window.Attach(preview, skin.avatarX, skin.avatarY);
    return true;
}

// The preview follows its window's WM_SHOWWINDOW (after the template's own handling).
inline void ShowPetPreview(HWND preview, bool show)
{
    if (preview && IsWindow(preview))
        ShowWindow(preview, show ? SW_SHOW : SW_HIDE);
}
