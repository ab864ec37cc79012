/*
 * Keeps a layered window and its picture together: a scene draws into the picture, and a push
 * compares it with the copy of the last push, picks the part to show and hands that to the system.
 * The part shown ties window and picture coordinates, so placing, measuring and mouse points all
 * pass through it. Attach must succeed before a push does anything, since it finds the system call
 * and records mode and version. The part and the copy change only after a push has succeeded, so
 * they describe what the window really holds.
 */
#include "gfx/server/SceneViewerBase.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/SysLibCache.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/server/GfxServer.h"

namespace {

const char kGestureFileDefault[] = "gesture.ml";

}  // namespace

void SceneViewerBase::DestroyWnd()
{
    ForgetPushedFrame();
    Destroy();
}

void* SceneViewerBase::GetPixels()
{
    return picture_.Pixels();
}

void SceneViewerBase::PutOnTop()
{
    if (GetHwnd())
        SetWindowPos(GetHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

bool SceneViewerBase::Attach(HWND parent, int mode)
{
    // A new window has been shown nothing, whatever handle it gets.
    ForgetPushedFrame();
    // A part left from an earlier window would shift the new one's coordinates; the new window
    // starts as the whole picture's.
    ShowWholePicture();
    if (!WndObject::Create(parent))
        return false;
    layeredMode_ = mode;
    systemVersion_ = GetOSVersion();
    if (systemVersion_ == kLayeredSystem && (mode == kLayeredPerPixel || mode == kLayeredConstant)) {
        if (mode == kLayeredPerPixel)
            updateLayered_ = ProcAs<UpdateLayeredFn>(GetDllProc("USER32.dll", "UpdateLayeredWindow"));
        else
            setLayeredAttributes_ =
                ProcAs<SetLayeredAttributesFn>(GetDllProc("user32.dll", "SetLayeredWindowAttributes"));
        // Replaces the whole extended style, not just one bit. The layered calls work only on a
        // window that has this style.
        SetWindowLongA(GetHwnd(), GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
    }
    // The stored place and size come from the window as made, not from what was asked for.
    RECT rect = {};
    GetWindowRect(GetHwnd(), &rect);
    x_ = rect.left;
    y_ = rect.top;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    return true;
}

bool SceneViewerBase::Crops() const
{
    // The part is measured in four-byte pixels of a picture of the stored size; while the two
    // sizes differ, the whole rectangle counts.
    return cropping_ && picture_.BytesPerPixel() == 4 && picture_.Width() == width_ && picture_.Height() == height_;
}

RECT SceneViewerBase::GetShownPart() const
{
    if (!Crops() || shown_.right <= shown_.left || shown_.bottom <= shown_.top)
        return RECT{0, 0, width_, height_};
    return shown_;
}

RECT SceneViewerBase::GetPictureRect() const
{
    RECT window = {};
    if (GetHwnd())
        GetWindowRect(GetHwnd(), &window);
    const RECT part = GetShownPart();
    // A window at (130, 240) showing a part that starts at (30, 40) gives a picture at (100, 200).
    // PlaceWindow does the reverse.
    const int left = window.left - part.left, top = window.top - part.top;
    return RECT{left, top, left + width_, top + height_};
}

void SceneViewerBase::PlaceWindow(int x, int y, bool repaint)
{
    if (!GetHwnd())
        return;
    const RECT part = GetShownPart();
    MoveWindow(GetHwnd(), x + part.left, y + part.top, part.right - part.left, part.bottom - part.top,
               repaint ? TRUE : FALSE);
}

void SceneViewerBase::MoveToStoredRect()
{
    ApplyRect();
}

LPARAM SceneViewerBase::PicturePoint(LPARAM client) const
{
    const RECT part = GetShownPart();
    // The cast to short keeps the sign: 0xFFFB is -5, a point left of the client area, and with a
    // part starting at 30 it becomes 25.
    const int x = static_cast<short>(LOWORD(client)) + part.left;
    const int y = static_cast<short>(HIWORD(client)) + part.top;
    return static_cast<LPARAM>((uint32_t(x) & 0xffffu) | ((uint32_t(y) & 0xffffu) << 16));
}

RECT SceneViewerBase::NextShownPart() const
{
    const int width = picture_.Width(), height = picture_.Height();
    const uint32_t* pixels = picture_.Pixels();
    // The bounding box of the non-zero pixels, rows counted from the top.
    int left = width, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        const int row = picture_.IsTopDown() ? y : height - 1 - y;
        // Stepping by width alone is right only because four-byte rows have no padding; the push
        // calls this only when Crops holds.
        const uint32_t* line = pixels + size_t(row) * size_t(width);
        int first = 0;
        while (first < width && line[first] == 0)
            ++first;
        if (first == width)
            continue;
        // Needs no lower bound: the row is known to hold a non-zero pixel.
        int last = width - 1;
        while (line[last] == 0)
            --last;
        left = first < left ? first : left;
        right = last + 1 > right ? last + 1 : right;
        top = y < top ? y : top;
        bottom = y + 1;
    }
    const bool whole = shown_.right <= shown_.left || shown_.bottom <= shown_.top;
    // Nothing to show: any part shows nothing, and the window keeps its size.
    if (right <= left)
        return whole ? RECT{0, 0, width, height} : shown_;
    if (whole)
        return RECT{left, top, right, bottom};
    if (left >= shown_.left && right <= shown_.right && top >= shown_.top && bottom <= shown_.bottom)
        return shown_;
    // The size never shrinks, and the place is pulled back to stay inside the picture. In a 200 by
    // 200 picture with a 50 by 50 part shown, pixels from 180 to 195 across give x = min(180, 150)
    // = 150, so columns 150 to 200 show and the width stays 50.
    const int w = std::max(right - left, int(shown_.right - shown_.left));
    const int h = std::max(bottom - top, int(shown_.bottom - shown_.top));
    const int x = std::min(left, width - w), y = std::min(top, height - h);
    return RECT{x, y, x + w, y + h};
}

void SceneViewerBase::PushLayeredFrame(int alpha)
{
    if (picture_.IsEmpty() || layeredMode_ != kLayeredPerPixel || systemVersion_ != kLayeredSystem ||
        updateLayered_ == nullptr || GetHwnd() == nullptr)
        return;
    RECT window = {};
    GetWindowRect(GetHwnd(), &window);
    const int width = picture_.Width(), height = picture_.Height();
    const size_t bytes = size_t(picture_.Stride()) * size_t(height);
    GdiFlush();  // GDI drawing into the section is in its bytes before they are compared
    // A layered window keeps what it was given last: the same pixels at the same alpha onto a window
    // of the same place and size would show nothing new, and a push costs far more than the comparison.
    // The same pixels keep the part shown.
    const bool same = pushedWindow_ == GetHwnd() && pushedAlpha_ == alpha && pushed_.size() == bytes &&
                      std::memcmp(pushed_.data(), picture_.Bytes(), bytes) == 0;
    // The window lies at the picture's place less the part left out.
    const RECT now = GetShownPart();
    const RECT part = !Crops() ? RECT{0, 0, width, height} : same ? now : NextShownPart();
    // The picture must not move when the part does: a window at 130 showing a part from 30, now to
    // show one from 10, goes to 110, and the picture stays at 100.
    POINT position = {window.left - now.left + part.left, window.top - now.top + part.top};
    SIZE size = {part.right - part.left, part.bottom - part.top};
    // With the same pixels the part's corner is unchanged, so the place agrees; a window resized
    // in between still gets its push.
    if (same && window.left == position.x && window.top == position.y && window.right - window.left == size.cx &&
        window.bottom - window.top == size.cy)
        return;
    HDC memory = picture_.MemoryDC();
    HGDIOBJ old = SelectObject(memory, picture_.Bitmap());
    POINT source = {part.left, part.top};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
    // Lets the WM_MOVE handler tell a move made by this call from a real move of the picture.
    placingPart_ = true;
    const BOOL pushed = updateLayered_(GetHwnd(), nullptr, &position, &size, memory, &source, 0, &blend, ULW_ALPHA);
    placingPart_ = false;
    // A bitmap still selected into a device context cannot be deleted, so the old object goes back
    // in.
    SelectObject(memory, old);
    if (pushed) {
        if (Crops())
            shown_ = part;
        pushed_.assign(picture_.Bytes(), picture_.Bytes() + bytes);
        pushedAlpha_ = alpha;
        pushedWindow_ = GetHwnd();
    } else {
        // After a failure the copy no longer vouches for the window, so the next push is not
        // skipped.
        ForgetPushedFrame();
    }
}

void SceneViewerBase::ForgetPushedFrame()
{
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<uint8_t>().swap(pushed_);
    pushedAlpha_ = -1;
    pushedWindow_ = nullptr;
}

bool SceneViewerBase::CopyPicture(const GfxImage& image)
{
    if (picture_.IsEmpty() || image.GetPixels() == nullptr || image.GetWidth() != picture_.Width() ||
        image.GetHeight() != picture_.Height() || image.GetBpp() != picture_.BytesPerPixel())
        return false;
    // The image's rows have no gaps; a 24-bit section's rows are padded to four bytes.
    const size_t row = size_t(image.GetWidth()) * size_t(image.GetBpp());
    for (int y = 0; y < image.GetHeight(); ++y)
        std::memcpy(picture_.Bytes() + size_t(y) * size_t(picture_.Stride()), image.GetPixels() + size_t(y) * row, row);
    return true;
}

RECT SceneViewerBase::GetOpaqueBounds() const
{
    const int width = picture_.Width();
    const int height = picture_.Height();
    // Left greater than right marks a result without pixels; a fully transparent picture ends that
    // way too.
    if (picture_.BytesPerPixel() != 4 || picture_.Pixels() == nullptr)
        return RECT{width, height, 0, 0};
    int left = width, right = 0, low = height, high = 0;
    const uint32_t* pixels = picture_.Pixels();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (pixels[size_t(row) * size_t(width) + size_t(column)] == 0)
                continue;
            left = column < left ? column : left;
            right = column > right ? column : right;
            low = row < low ? row : low;
            high = row > high ? row : high;
        }
    }
    // Right is the last column itself, not one past it. With a height of 50 and pixels in stored
    // rows 10 to 29, top is 40 and bottom 21, so top is the larger number.
    return RECT{left, height_ - low, right, height_ - high};
}

bool SceneViewerBase::IsVisible() const
{
    return GetHwnd() && IsWindowVisible(GetHwnd()) == TRUE;
}

void SceneViewerBase::ApplyRect()
{
    PlaceWindow(x_, y_, true);
}

void SceneViewerBase::EnableGestures(bool on)
{
    if (!on) {
        SetGestures(false);
        return;
    }
    std::string name = kGestureFileDefault;
    // The system values may not be there; the default name then stands.
    if (ScriptValInt* values = GfxServer::LiveSystemValues())
        name = values->GetString(kSysGestureFile, kGestureFileDefault);
    LoadWeights(name.c_str());
}
