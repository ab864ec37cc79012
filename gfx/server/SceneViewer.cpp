#include "gfx/server/SceneViewer.h"

#include <cstring>

#include "gfx/server/GfxServer.h"

namespace {

// The pointer must rest this long over the window before it counts as hovering.
const DWORD kHoverMilliseconds = 500;

}  // namespace

SceneViewer::~SceneViewer()
{
    DestroyWnd();
}

void SceneViewer::Fire(const char* name, WPARAM wParam, LPARAM lParam)
{
    if (GfxServer* server = GfxServer::Instance())
        server->FireWindowEvent(GetHwnd(), name, wParam, lParam);
}

void SceneViewer::OnPaint(WPARAM)
{
    PushLayeredFrame(255);
}

bool SceneViewer::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case WM_LBUTTONDBLCLK: Fire("playwithme", wParam, PicturePoint(lParam)); break;
    case WM_MOVE:
        // A push showing another part of the picture leaves the picture, and the pet, in place.
        if (IsPlacingPart())
            break;
        if (GfxServer* server = GfxServer::Instance())
            server->FollowMainViewer(this);
        break;
    case WM_MOUSEMOVE: {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, GetHwnd(), HOVER_DEFAULT};
        TrackMouseEvent(&track);
        track.dwFlags = TME_HOVER;
        track.dwHoverTime = kHoverMilliseconds;
        TrackMouseEvent(&track);
        GetCursorPos(&lastCursor_);
        if (pointerInside_)
            break;
        if (wParam & MK_LBUTTON) {
            Fire("closeshortcut", wParam, PicturePoint(lParam));
        } else {
            pointerInside_ = true;
            const RECT window = GetPictureRect();
            const LPARAM corner =
                static_cast<LPARAM>((uint32_t(window.left) & 0xffffu) | ((uint32_t(window.top) & 0xffffu) << 16));
            Fire("openshortcut", wParam, corner);
        }
        break;
    }
    case WM_MOUSELEAVE:
        pointerInside_ = false;
        Fire("mouseleave", 0, 1);
        break;
    case WM_RBUTTONDOWN:
        GetCursorPos(&rightButton_);
        Fire("closeshortcut", wParam, PicturePoint(lParam));
        break;
    case WM_RBUTTONUP: {
        POINT now = {};
        GetCursorPos(&now);
        // Only a click that did not move is a click; a stroke is left to the gestures.
        if (now.x == rightButton_.x && now.y == rightButton_.y)
            Fire("rclick", wParam, PicturePoint(lParam));
        break;
    }
    default: break;
    }
    return SceneViewerBase::OnMessage(msg, wParam, lParam, result);
}

void SceneViewer::SetSize(int width, int height)
{
    // Another size starts from the whole picture; the same size keeps the part shown, which the
    // next push fits to the new pixels.
    if (width != width_ || height != height_)
        ShowWholePicture();
    SceneViewerBase::SetSize(width, height);
    ApplyRect();
    if (picture_.IsEmpty() || picture_.Width() != width || picture_.Height() != height || picture_.BytesPerPixel() != 4)
        picture_.Create(GetHwnd(), width, height, 4);
    if (picture_.Pixels())
        std::memset(picture_.Pixels(), 0, size_t(width) * size_t(height) * 4);
}

bool SceneViewer::Create(HWND parent)
{
    SetCropping(true);
    if (Attach(parent, kLayeredPerPixel)) {
        // Shown by the scenes that draw into it; the server hides it until then.
        SetWindowLongA(GetHwnd(), GWL_STYLE, static_cast<LONG>(WS_POPUP));
        EnableWindow(GetHwnd(), TRUE);
    }
    return true;
}
