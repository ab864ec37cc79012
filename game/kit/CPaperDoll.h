// The live pet preview: the species' background picture played by CWinFlash with a real-time 3D
// preview of the pet drawn over it; dragging with the left button turns the pet. Movie commands
// are swallowed, and only the left button and the pointer's moves are used. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "game/kit/CWinFlash.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PetPreview.h"

class AvatarPreview;
class PaperDollHost;
struct PetInfo;

class CPaperDoll : public CWinFlash {
public:
    // Degrees of turn per pixel of horizontal drag.
    static constexpr float kDegreesPerPixel = 1.25f;

    // The pets come from the source given (null: none is shown).
    explicit CPaperDoll(PaperDollHost* source) : source_(source) {}
    ~CPaperDoll() override;

    BEGIN_MSG_MAP(CPaperDoll)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_TIMER, OnTimerMessage)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(kMovieCommandMessage, OnMovieCommand)
    END_MSG_MAP()

    // The preview made as a child of the window's page and laid on its skin's avatar part; null,
    // with nothing left made, when it cannot be made or the skin has no avatar part.
    template <class TWindow>
    HWND CreateOverSkin(TWindow& window, HWND page)
    {
        RECT area{0, 0, 1, 1};
        HWND preview = Create(page, area, nullptr, kPopupStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        if (!AttachPetPreview(window, preview) && preview) {
            ::DestroyWindow(preview);
            return nullptr;
        }
        return preview;
    }

    // Shows the pet with its species' background; the model's picture stands x pixels from the
    // client area's left and bottomMargin pixels above its bottom; keepView keeps the turn and the
    // point of the animation of the pet shown so far. False, with nothing changed, when the species
    // has no preview row or no preview could be made.
    bool SetPet(const PetInfo& pet, int x, int bottomMargin, bool keepView);
    // Where the model's picture goes in the client area: its top-left corner, as above.
    static POINT ModelOrigin(const RECT& client, SIZE model, int x, int bottomMargin);

    // Plays another background under the pet (an entry of the archive) and shows it at once: a
    // still picture reports no later frame. False, with the old one kept, as LoadMovie.
    bool LoadBackground(const char* entry, const char* archive);

    void OnTimer() override;
    void OnFinalMessage(HWND window) override;

    AvatarPreview* GetPreview() const { return preview_; }
    bool IsDragging() const { return dragging_; }
    // The composed picture the window paints (null before a background loaded).
    HDC GetCompositionDC() const { return compose_.dc(); }

private:
    PaperDollHost* source_;
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMovieCommand(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

    // Without a pet the background alone.
    HDC ShownDC() const override { return compose_.dc() ? compose_.dc() : surface_.dc(); }

    void ReleaseDoll();
    void Compose();

    AvatarPreview* preview_ = nullptr;
    int32_t modelX_ = 0;
    int32_t bottomMargin_ = 0;
    // The pet's picture as the preview draws it, and the background with the pet over it.
    MemorySurface model_;
    MemorySurface compose_;
    bool dragging_ = false;
    int32_t dragX_ = 0;
    int32_t dragY_ = 0;
    float dragAngle_ = 0.0f;
};
