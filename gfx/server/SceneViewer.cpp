#include "gfx/server/SceneViewer.h"

#include <cstring>

#include "gfx/server/GfxServer.h"

SceneViewer::~SceneViewer()
{
    DestroyWnd();
}

bool SceneViewer::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_MOVE) {
        if (GfxServer* server = GfxServer::Instance())
            server->FollowMainViewer(this);
    }
    return SceneViewerBase::OnMessage(msg, wParam, lParam, result);
}

void SceneViewer::SetSize(int width, int height)
{
    SceneViewerBase::SetSize(width, height);
    if (GetHwnd())
        MoveWindow(GetHwnd(), x_, y_, width, height, TRUE);
    if (picture_.IsEmpty() || picture_.Width() != width || picture_.Height() != height)
        picture_.Create(GetHwnd(), width, height, 4);
    if (picture_.Pixels())
        std::memset(picture_.Pixels(), 0, size_t(width) * size_t(height) * 4);
}

bool SceneViewer::Create(HWND parent)
{
    if (Attach(parent, 1)) {
        SetWindowLongA(GetHwnd(), GWL_STYLE, static_cast<LONG>(WS_POPUP));
        EnableWindow(GetHwnd(), TRUE);
    }
    return true;
}
