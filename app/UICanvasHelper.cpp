/*
 * Draws icons and avatars by cutting one cell from a loaded strip and blending it into the target.
 * The latest object built is the shared instance.
 */
#include "app/UICanvasHelper.h"

namespace {
UICanvasHelper* gInstance = nullptr;
}

UICanvasHelper::UICanvasHelper()
{
    gInstance = this;
}

UICanvasHelper::~UICanvasHelper()
{
    // A newer object may have taken the place; it must stay registered when this one goes.
    if (gInstance == this)
        gInstance = nullptr;
}

UICanvasHelper* UICanvasHelper::Instance()
{
    return gInstance;
}

bool UICanvasHelper::Load(HWND window, ResourceMgr* resources)
{
    avatars_.LoadImage(resources, window, "avatar.png");
    icons_.LoadImage(resources, window, "icon.png");
    return true;
}

RECT UICanvasHelper::CellRect(int cell)
{
    // Cell 2 covers x from 48 up to 72, right edge excluded.
    return RECT{kCell * cell, 0, kCell * cell + kCell, kCell};
}

void UICanvasHelper::DrawIcon(HDC dc, const RECT* destination, int cell, bool grey)
{
    const RECT source = CellRect(cell);
    icons_.AlphaBlendRect(dc, destination, &source, grey);
}

void UICanvasHelper::DrawAvatar(HDC dc, const RECT* destination, int cell, bool grey)
{
    const RECT source = CellRect(cell);
    avatars_.AlphaBlendRect(dc, destination, &source, grey);
}
