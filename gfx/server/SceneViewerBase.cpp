#include "gfx/server/SceneViewerBase.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/SysLibCache.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/picture/GfxImage.h"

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

bool SceneViewerBase::Attach(HWND parent, int mode)
{
    // A new window has been shown nothing, whatever handle it gets.
    ForgetPushedFrame();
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
        SetWindowLongA(GetHwnd(), GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
    }
    RECT rect = {};
    GetWindowRect(GetHwnd(), &rect);
    x_ = rect.left;
    y_ = rect.top;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    return true;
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
    // of the picture's size would show nothing new, and a push costs far more than the comparison.
    if (pushedWindow_ == GetHwnd() && pushedAlpha_ == alpha && window.right - window.left == width &&
        window.bottom - window.top == height && pushed_.size() == bytes &&
        std::memcmp(pushed_.data(), picture_.Bytes(), bytes) == 0)
        return;
    HDC memory = picture_.MemoryDC();
    HGDIOBJ old = SelectObject(memory, picture_.Bitmap());
    POINT position = {window.left, window.top};
    SIZE size = {width, height};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
    const BOOL pushed = updateLayered_(GetHwnd(), nullptr, &position, &size, memory, &source, 0, &blend, ULW_ALPHA);
    SelectObject(memory, old);
    if (pushed) {
        pushed_.assign(picture_.Bytes(), picture_.Bytes() + bytes);
        pushedAlpha_ = alpha;
        pushedWindow_ = GetHwnd();
    } else {
        ForgetPushedFrame();
    }
}

void SceneViewerBase::ForgetPushedFrame()
{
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
    return RECT{left, height_ - low, right, height_ - high};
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
    if (!on) {
        SetGestures(false);
        return;
    }
    std::string name = kGestureFileDefault;
    if (ScriptServer* script = ScriptServer::Instance())
        name = script->GetSysValues().GetString(kSysGestureFile, kGestureFileDefault);
    LoadWeights(name.c_str());
}
