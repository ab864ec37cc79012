/*
 * Turns raw mouse messages into window moves and recognised strokes. A press takes the mouse
 * capture; the moves that follow either shift the stored rectangle and then the window, or add
 * points and redraw the trail; the release gives the capture up. A right release also runs the
 * stroke through feature extraction and the network and fires the resulting name as an event.
 * Strokes need LoadWeights to have succeeded, while dragging is on from construction.
 */
#include "gfx/server/WndGesture.h"

#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/server/GfxServer.h"

WndGesture::WndGesture() : net_(Gesture::MakeGestureNet()), abilities_(0, 7)
{
    abilities_.Set(kLeftDragBit, true);
}

WndGesture::~WndGesture() = default;

bool WndGesture::LoadWeights(const char* resourceName)
{
    ResourceMgr* resources = GfxServer::LiveResources();
    if (resources == nullptr || resourceName == nullptr)
        return false;
    Resource* resource = resources->Get(resourceName);
    if (resource == nullptr)
        return false;
    auto* file = dynamic_cast<ResourceCommFile*>(resource);
    // The size must be four bytes per weight, so 8052 bytes fill 2013 weights; a resource of
    // another type gives a null file and fails here too.
    const bool read = file != nullptr && file->GetSize() == net_.GetWeightCount() * 4 &&
                      net_.ReadWeights(file->GetData(), file->GetSize());
    // Comes after the last use of the file's data, and on failure as well.
    resources->Release(resource);
    if (!read)
        return false;
    abilities_.Set(kRightGestureBit, true);
    weightsLoaded_ = true;
    return true;
}

void WndGesture::FireEvent(const char* name, WPARAM wParam, LPARAM lParam)
{
    if (GfxServer* server = GfxServer::Instance())
        server->FireWindowEvent(GetHwnd(), name, wParam, lParam);
}

void WndGesture::MoveToStoredRect()
{
    const RECT now = GetStoredRect();
    MoveWindow(GetHwnd(), now.left, now.top, now.right - now.left, now.bottom - now.top, TRUE);
}

bool WndGesture::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const bool drag = abilities_.Test(kLeftDragBit);
    const bool gestures = abilities_.Test(kRightGestureBit) && weightsLoaded_;
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (drag) {
            // The casts keep the sign: a low word of 0xFFF6 is -10, not 65526.
            anchor_ = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Kept in screen coordinates, to match GetCursorPos in the move branch.
            ClientToScreen(GetHwnd(), &anchor_);
            SetCapture(GetHwnd());
        }
        break;
    case WM_LBUTTONUP:
        if (drag)
            ReleaseCapture();
        break;
    case WM_RBUTTONDOWN:
        if (gestures) {
            stroke_.Clear();
            drawn_.clear();
            SetCapture(GetHwnd());
        }
        break;
    case WM_MOUSEMOVE: {
        if (GetCapture() != GetHwnd() || GetHwnd() == nullptr)
            break;
        POINT p = {};
        GetCursorPos(&p);
        // Tested first, so with both buttons down the window stays put.
        if (wParam & MK_RBUTTON) {
            if (gestures && !stroke_.IsFull()) {
                // Drawing the old trail again erases it before the longer one appears.
                DrawTrail(drawn_);
                stroke_.Add({p.x, p.y});
                DrawTrail(stroke_.GetPoints());
                drawn_ = stroke_.GetPoints();
            }
        } else if ((wParam & MK_LBUTTON) && drag) {
            FireEvent("closeshortcut", 1, 1);
            const RECT stored = GetStoredRect();
            const int w = stored.right - stored.left;
            const int h = stored.bottom - stored.top;
            // With stored.left 100, the anchor at 500 and the cursor at 512, x becomes 112.
            int x = stored.left + p.x - anchor_.x;
            int y = stored.top + p.y - anchor_.y;
            WrapIntoWorkArea(&x, &y, w / 2, h / 2);
            SetPos(x, y);
            MoveToStoredRect();
            // The next move counts from here, because the stored rectangle has already taken this
            // step.
            anchor_ = p;
        }
        break;
    }
    case WM_RBUTTONUP:
        if (gestures) {
            // The trail goes before anything else happens, so nothing is left on the screen.
            DrawTrail(drawn_);
            drawn_.clear();
            ReleaseCapture();
            const char* name = nullptr;
            if (ExtractFeatures() && Recognize(&name))
                FireEvent(name, 0, 0);
            stroke_.Clear();
            drawn_.clear();
        }
        break;
    default: break;
    }
    return WndObject::OnMessage(msg, wParam, lParam, result);
}

bool WndGesture::ExtractFeatures()
{
    return Gesture::ExtractFeatures(stroke_.GetPoints(), features_);
}

bool WndGesture::Recognize(const char** name)
{
    const char* found = nullptr;
    if (!Gesture::Recognize(net_, features_, best_, found))
        return false;
    if (name)
        *name = found;
    return true;
}

void WndGesture::DrawTrail(const std::vector<Gesture::StrokePoint>& points)
{
    if (points.empty())
        return;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return;
    const int saved = SaveDC(screen);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    SelectObject(screen, pen);
    SelectObject(screen, GetStockObject(NULL_BRUSH));
    // Inverts the XOR of pen and screen, so a second pass restores each pixel: white turns red,
    // then white again.
    SetROP2(screen, R2_NOTXORPEN);
    MoveToEx(screen, points[0].x, points[0].y, nullptr);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(screen, points[i].x, points[i].y);
    // Takes the pen out of the DC first, since a selected pen must not be deleted.
    RestoreDC(screen, saved);
    DeleteObject(pen);
    ReleaseDC(nullptr, screen);
}
