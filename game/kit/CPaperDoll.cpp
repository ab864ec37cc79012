/*
 * Draws a turning 3D pet over a background picture in three surfaces: the base class's surface
 * with the background, model_ with the pet, and compose_ with both, which is what gets painted.
 * SetPet obtains a preview from the host, loads the background and makes the missing surfaces;
 * from then on the frame timer advances both pictures and recomposes when either changed. Dragging
 * only sets the preview's rotation, which shows with a later rendered frame. The preview writes
 * straight into model_'s pixels, so it must be gone before that surface is released.
 */
#include "game/kit/CPaperDoll.h"

#include <cstring>

#include "game/kit/PaperDollHost.h"
#include "petrec/PetInfo.h"
#include "gfx/server/AvatarPreview.h"

namespace {

// The signed client coordinates of a mouse message.
int32_t PointerX(LPARAM lParam)
{
    // While the mouse is captured the pointer can be left of or above the client area: a low word
    // of 0xFFF6 has to read as -10, not 65526.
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
    // The object can outlive its window, so a new window starts without the pet and surfaces of
    // the previous one.
    ReleaseDoll();
    return CWinFlash::OnCreate(message, wParam, lParam, handled);
}

POINT CPaperDoll::ModelOrigin(const RECT& client, SIZE model, int x, int bottomMargin)
{
    // With a client bottom of 200, a margin of 10 and a model 120 high, the top edge lands at 200
    // - 10 - 120 = 70.
    return POINT{client.left + x, client.bottom - bottomMargin - model.cy};
}

bool CPaperDoll::SetPet(const PetInfo& pet, int x, int bottomMargin, bool keepView)
{
    PaperDollHost* source = source_;
    SpeciesPreview species;
    if (!source || !source->FindSpecies(pet.petType, species))
        return false;
    // The new preview is made before anything of the old one is touched, so both early returns
    // leave the shown pet as it was.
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
        // The turn and time have to be read here, before the old preview is deleted; they are
        // applied to the new one at the end.
        if (keepView) {
            angle = preview_->GetRotation();
            time = preview_->GetTime();
        }
        preview_->Release();
        delete preview_;
    }
    preview_ = next;

    LoadMovie(species.background.c_str(), "ui.zip");

    HDC windowDC = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
    if (!compose_.dc() && GetPixels() && windowDC) {
        const SIZE size = GetBitmapSize();
        if (compose_.MakeCompatible(windowDC, size.cx, size.cy)) {
            // A still background never reports a new frame: the surface starts with it, not black.
            Compose();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
    }
    const int width = preview_->GetWidth();
    const int height = preview_->GetHeight();
    if (!model_.dc() && windowDC)
        model_.MakeDib(windowDC, width, height);
    if (windowDC)
        ::ReleaseDC(m_hWnd, windowDC);
    // Every preview has the scene's picture size, so the one model surface fits each of them.
    const SIZE model = model_.Size();
    // The preview gets the raw pixel pointer, so the surface must match its size exactly. Clearing
    // width x height x 4 bytes makes the picture fully transparent until the first frame is
    // rendered.
    if (uint8_t* pixels = model_.Pixels(); pixels && model.cx == width && model.cy == height) {
        preview_->SetTarget(pixels);
        std::memset(pixels, 0, static_cast<size_t>(width) * height * 4);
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

void CPaperDoll::Compose()
{
    if (!compose_.dc() || !surface_.dc())
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // This overwrites the pet as well, so a caller that wants it visible has to blend it on again
    // afterwards.
    BitBlt(compose_.dc(), 0, 0, client.right, client.bottom, surface_.dc(), 0, 0, SRCCOPY);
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
    // Asked even when the background has already changed, so that the pet's animation keeps pace.
    // If only the background moved, the pet's last picture in model_ is blended again.
    const bool rendered = preview_->RenderIfDue() != 0;
    if (!changed && !rendered)
        return;
    Compose();
    if (compose_.dc() && model_.dc()) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // Transparency comes from the model's own alpha channel, whose colours AlphaBlend expects
        // premultiplied; the constant 255 adds no further fading.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const SIZE model = model_.Size();
        const POINT at = ModelOrigin(client, model, modelX_, bottomMargin_);
        AlphaBlend(compose_.dc(), at.x, at.y, model.cx, model.cy, model_.dc(), 0, 0, model.cx, model.cy, blend);
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CPaperDoll::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (!preview_)
        return 0;
    // The capture taken next keeps moves and the button's release coming here when the pointer
    // leaves the window.
    dragging_ = true;
    ::SetCapture(m_hWnd);
    dragX_ = PointerX(lParam);
    dragY_ = PointerY(lParam);
    dragAngle_ = preview_->GetRotation();
    return 0;
}

LRESULT CPaperDoll::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // Measured from where the drag began, not from the last move, so rounding does not add up: 40
    // pixels to the right turn the pet by 40 x 1.25 = 50 degrees from its starting angle.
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

void CPaperDoll::ReleaseDoll()
{
    // The preview draws into the model surface: it goes first.
    if (preview_) {
        preview_->Release();
        delete preview_;
        // Cleared because this runs again on window creation, on the final message and in the
        // destructor.
        preview_ = nullptr;
    }
    model_.Release();
    compose_.Release();
}
