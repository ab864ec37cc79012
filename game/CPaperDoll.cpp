/*
 * Draws a pet that the user can turn over a Flash background. SetPet swaps in a preview, loads the
 * species' movie and makes two surfaces when they are first needed. On each timer tick with
 * something new, the movie's picture is copied to the compose surface, the pet is blended over it
 * and a repaint is requested. The preview draws straight into the memory of the model bitmap, so
 * it has to be released before that bitmap. Dragging changes only the preview's rotation and draws
 * nothing itself.
 */
#include "game/CPaperDoll.h"

#include <cstring>

#include "game/PaperDollHost.h"
#include "petrec/PetInfo.h"
#include "gfx/server/AvatarPreview.h"

namespace {

// The signed client coordinates of a mouse message.
int32_t PointerX(LPARAM lParam)
{
    // During a drag the pointer can leave the window on the left: 0xFFFB has to read as -5, not
    // 65531.
    return static_cast<int16_t>(LOWORD(lParam));
}
int32_t PointerY(LPARAM lParam)
{
    return static_cast<int16_t>(HIWORD(lParam));
}

}  // namespace

CPaperDoll::~CPaperDoll()
{
    ReleaseDoll();
}

LRESULT CPaperDoll::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    modelX_ = 0;
    bottomMargin_ = 0;
    dragging_ = false;
    // Surfaces left from an earlier window go, so that SetPet makes new ones for this window.
    ReleaseDoll();
    return CWinFlash::OnCreate(message, wParam, lParam, handled);
}

// A 400x400 picture in a 200x300 area at the origin, with x 10 and bottomMargin 20, lands at
// (200-400)/2+10 = -90 and (300-400)/2-20 = -70. A larger bottomMargin lifts the pet.
POINT CPaperDoll::ModelOrigin(const RECT& client, SIZE model, int x, int bottomMargin)
{
    // The scene's picture is the desktop pet's, larger than most avatar areas, with the pet in its
    // middle: placed by its corner the pet would hang off the area's right and top.
    return POINT{client.left + (client.right - client.left - model.cx) / 2 + x,
                 client.top + (client.bottom - client.top - model.cy) / 2 - bottomMargin};
}

// Everything that can return false comes before the first change, so after a failure the old pet
// stays with its placement. Without keepView the new pet starts at angle 0 and time 0.
bool CPaperDoll::SetPet(const PetInfo& pet, int x, int bottomMargin, bool keepView)
{
    PaperDollHost* source = source_;
    SpeciesPreview species;
    if (!source || !source->FindSpecies(pet.petType, species))
        return false;
    AvatarPreview* next = source->CreatePreview(pet, species.animation, species.model);
    if (!next)
        return false;
    modelX_ = x;
    bottomMargin_ = bottomMargin;
    if (player_ && m_hWnd)
        ::KillTimer(m_hWnd, kFrameTimer);
    float angle = 0.0f;
    float time = 0.0f;
    if (preview_) {
        if (keepView) {
            // Read before the old preview is deleted; the new one takes both values at the end.
            angle = preview_->GetRotation();
            time = preview_->GetTime();
        }
        preview_->Release();
        delete preview_;
    }
    preview_ = next;

    LoadMovie(species.background.c_str(), "ui.zip");

    HDC windowDC = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
    if (!composeDC_ && GetPixels() && windowDC) {
        composeBitmap_ = CreateCompatibleBitmap(windowDC, bitmapSize_.cx, bitmapSize_.cy);
        if (composeBitmap_) {
            composeDC_ = CreateCompatibleDC(windowDC);
            oldComposeBitmap_ = SelectObject(composeDC_, composeBitmap_);
            // A still background never reports a new frame: the surface starts with it, not black.
            Compose();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
    }
    const int width = preview_->GetWidth();
    const int height = preview_->GetHeight();
    if (!modelDC_ && windowDC && width > 0 && height > 0) {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = width;
        // A positive height makes the rows run from the bottom up. The 32 bits give each pixel the
        // alpha byte that AlphaBlend reads.
        header.bmiHeader.biHeight = height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        header.bmiHeader.biSizeImage = static_cast<DWORD>(width) * height * 4;
        void* bits = nullptr;
        modelBitmap_ = CreateDIBSection(windowDC, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (modelBitmap_) {
            modelDC_ = CreateCompatibleDC(windowDC);
            modelPixels_ = static_cast<uint8_t*>(bits);
            modelSize_ = SIZE{width, height};
        }
    }
    if (windowDC)
        ::ReleaseDC(m_hWnd, windowDC);
    // Every preview has the scene's picture size, so the one model surface fits each of them.
    if (modelPixels_ && modelSize_.cx == width && modelSize_.cy == height) {
        preview_->SetTarget(modelPixels_);
        // Zero alpha everywhere keeps the former pet from showing until the new one has rendered.
        std::memset(modelPixels_, 0, static_cast<size_t>(width) * height * 4);
        // Selected once; the first bitmap is remembered because ReleaseDoll must put it back.
        if (!oldModelBitmap_)
            oldModelBitmap_ = SelectObject(modelDC_, modelBitmap_);
    }
    preview_->SetRotation(angle);
    preview_->Seek(time);
    return true;
}

bool CPaperDoll::LoadBackground(const char* entry, const char* archive)
{
    if (!LoadMovie(entry, archive))
        return false;
    // The pet goes over it again with its next frame.
    Compose();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return true;
}

// Copies the movie's picture over the whole client area, which also wipes out the pet drawn there
// before.
void CPaperDoll::Compose()
{
    if (!composeDC_ || !memDC_)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    BitBlt(composeDC_, 0, 0, client.right, client.bottom, memDC_, 0, 0, SRCCOPY);
}

void CPaperDoll::OnTimer()
{
    if (!CanDraw())
        return;
    const bool changed = player_ && player_->Advance();
    if (!preview_) {
        if (changed) {
            Compose();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return;
    }
    // Kept apart from the test below: inside its condition, a changed movie would skip the pet's
    // render.
    const bool rendered = preview_->RenderIfDue() != 0;
    if (!changed && !rendered)
        return;
    // The background is renewed even if only the pet moved, as blending over the last frame would
    // leave the old outline visible. If only the movie changed, the pet is blended again from its
    // last render.
    Compose();
    if (composeDC_ && modelDC_) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // With 255 as the constant alpha only the pixels' own alpha counts; AlphaBlend expects
        // their colours already multiplied by it.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const POINT at = ModelOrigin(client, modelSize_, modelX_, bottomMargin_);
        AlphaBlend(composeDC_, at.x, at.y, modelSize_.cx, modelSize_.cy, modelDC_, 0, 0, modelSize_.cx, modelSize_.cy,
                   blend);
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CPaperDoll::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (!preview_)
        return 0;
    // The capture keeps moves and the button release coming when the pointer leaves the window.
    dragging_ = true;
    ::SetCapture(m_hWnd);
    dragX_ = PointerX(lParam);
    dragY_ = PointerY(lParam);
    dragAngle_ = preview_->GetRotation();
    return 0;
}

LRESULT CPaperDoll::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Measured from the press point, not the last move, so skipped moves cause no drift: from 100
    // to 130 the pet turns by 30 * kDegreesPerPixel from its angle at the press.
    if (preview_ && dragging_)
        preview_->SetRotation(dragAngle_ + static_cast<float>(PointerX(lParam) - dragX_) * kDegreesPerPixel);
    return 0;
}

LRESULT CPaperDoll::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    if (dragging_) {
        dragging_ = false;
        ReleaseCapture();
    }
    return 0;
}

void CPaperDoll::OnFinalMessage(HWND window)
{
    CWinFlash::OnFinalMessage(window);
    ReleaseDoll();
}

// Each bitmap is taken out of its DC before it is deleted, since GDI does not delete a selected
// one. Handles and pointers are reset, so the destructor can call this again after OnFinalMessage.
void CPaperDoll::ReleaseDoll()
{
    if (modelDC_) {
        if (oldModelBitmap_)
            SelectObject(modelDC_, oldModelBitmap_);
        DeleteDC(modelDC_);
        modelDC_ = nullptr;
        oldModelBitmap_ = nullptr;
    }
    if (preview_) {
        preview_->Release();
        delete preview_;
        preview_ = nullptr;
    }
    if (modelBitmap_) {
        DeleteObject(modelBitmap_);
        modelBitmap_ = nullptr;
    }
    modelPixels_ = nullptr;
    modelSize_ = SIZE{0, 0};
    if (composeDC_) {
        SelectObject(composeDC_, oldComposeBitmap_);
        DeleteDC(composeDC_);
        composeDC_ = nullptr;
        oldComposeBitmap_ = nullptr;
    }
    if (composeBitmap_) {
        DeleteObject(composeBitmap_);
        composeBitmap_ = nullptr;
    }
}
