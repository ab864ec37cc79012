#include "ui/SkinButton.h"

#include <windowsx.h>

#include <memory>

#include "foundation/data/ResourceMgr.h"
#include "outside/pelto/PeltoLibrary.h"
#include "outside/pelto/PeltoPlayer.h"

namespace {

// Larger pictures are not skins; refusing them keeps the section's size inside 32 bits.
const int32_t kMaxSkinSide = 8192;

struct PlayerRelease {
    void operator()(PeltoPlayer* player) const { player->Release(); }
};

}  // namespace

HBITMAP LoadSkinBitmap(const std::string& imageName)
{
    int size = 0;
    std::unique_ptr<unsigned char[]> bytes(ReadArchiveEntry("ui.zip", imageName.c_str(), &size));
    if (!bytes || size <= 0)
        return nullptr;
    std::unique_ptr<PeltoPlayer, PlayerRelease> player(PeltoCreatePlayer());
    if (!player || !player->Load(bytes.get(), static_cast<uint32_t>(size)))
        return nullptr;
    bytes.reset();
    int32_t width = 0;
    int32_t height = 0;
    player->GetFrameSize(&width, &height);
    if (width <= 0 || height <= 0 || width > kMaxSkinSide || height > kMaxSkinSide)
        return nullptr;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as the player draws
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t byteSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u;
    info.bmiHeader.biSizeImage = byteSize;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr || pixels == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return nullptr;
    }
    // The player draws premultiplied blue-green-red-alpha, what AlphaBlend and layered windows
    // take as they are.
    player->SetTarget(width, height, 32, pixels, byteSize);
    GdiFlush();
    return bitmap;
}

SkinButton::~SkinButton()
{
    Release();
}

bool SkinButton::Create(SkinButtonOwner* owner, SkinPart* part)
{
    owner_ = nullptr;
    part_ = nullptr;
    pressed_ = 0;
    if (owner == nullptr || part == nullptr || owner->SkinDC() == nullptr)
        return false;
    HBITMAP bitmap = LoadSkinBitmap(part->image);
    if (bitmap == nullptr)
        return false;
    Release();

    BITMAP size = {};
    GetObject(bitmap, sizeof(size), &size);
    part->width = size.bmWidth;
    part->height = size.bmHeight;

    HDC skin = owner->SkinDC();
    imageDC_ = CreateCompatibleDC(skin);
    imageBitmap_ = bitmap;
    imageOld_ = SelectObject(imageDC_, imageBitmap_);

    backgroundDC_ = CreateCompatibleDC(skin);
    backgroundBitmap_ = CreateCompatibleBitmap(skin, part->width + 1, part->height + 1);
    backgroundOld_ = SelectObject(backgroundDC_, backgroundBitmap_);
    BitBlt(backgroundDC_, 0, 0, part->width + 1, part->height + 1, skin, part->x, part->y, SRCCOPY);

    part_ = part;
    Draw(skin, part->x, part->y);
    owner_ = owner;
    return true;
}

void SkinButton::Draw(HDC dc, int x, int y)
{
    if (imageDC_ == nullptr || part_ == nullptr)
        return;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, part_->width, part_->height, imageDC_, 0, 0, part_->width, part_->height, blend);
}

bool SkinButton::HitTest(int x, int y) const
{
    return part_ != nullptr && x >= part_->x && x < part_->x + part_->width && y >= part_->y &&
           y < part_->y + part_->height;
}

void SkinButton::Redraw(int offset)
{
    HDC skin = owner_->SkinDC();
    BitBlt(skin, part_->x, part_->y, part_->width + 1, part_->height + 1, backgroundDC_, 0, 0, SRCCOPY);
    Draw(skin, part_->x + offset, part_->y + offset);
    owner_->UpdateLayered();
}

BOOL SkinButton::OnMouse(UINT msg, WPARAM, LPARAM lParam)
{
    if (owner_ == nullptr || part_ == nullptr)
        return FALSE;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (!HitTest(x, y))
            return FALSE;
        pressed_ = 1;
        SetCapture(owner_->SkinWindow());
        Redraw(1);
        return TRUE;
    case WM_MOUSEMOVE: return pressed_ != 0;
    case WM_LBUTTONUP: {
        if (pressed_ == 0)
            return FALSE;
        ReleaseCapture();
        pressed_ = 0;
        Redraw(0);
        if (HitTest(x, y)) {
            if (part_->type == "closebtn")
                owner_->OnCloseButton();
            else if (part_->type == "page")
                owner_->OnPageButton();
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

void SkinButton::Release()
{
    if (backgroundDC_ != nullptr) {
        SelectObject(backgroundDC_, backgroundOld_);
        DeleteDC(backgroundDC_);
    }
    if (backgroundBitmap_ != nullptr)
        DeleteObject(backgroundBitmap_);
    if (imageDC_ != nullptr) {
        SelectObject(imageDC_, imageOld_);
        DeleteDC(imageDC_);
    }
    if (imageBitmap_ != nullptr)
        DeleteObject(imageBitmap_);
    backgroundDC_ = imageDC_ = nullptr;
    backgroundBitmap_ = imageBitmap_ = nullptr;
    backgroundOld_ = imageOld_ = nullptr;
    owner_ = nullptr;
    part_ = nullptr;
    pressed_ = 0;
}
