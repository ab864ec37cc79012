// The base of every pet window: a borderless top-level window that the program places itself, with
// its rectangle as the program last set it, its picture, the hidden flag of the user's show/hide
// and the layered mode it draws in. A constant-alpha window (mode 2) fades in and out; a per-pixel
// window (mode 1) is pushed by its viewer. The layered-window functions are bound by name, so a
// system without them gets plain windows that show nothing.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gfx/server/DIBSection.h"
#include "gfx/server/WndGesture.h"

class GfxWnd : public WndGesture {
public:
    // Layered modes.
    enum : int32_t { kLayeredNone = 0, kLayeredPerPixel = 1, kLayeredConstant = 2 };
    // The fade's timer and its period.
    enum : UINT { kFadeTimer = 1, kFadeMilliseconds = 50 };
    // The system version code of the systems with layered windows.
    static constexpr int32_t kLayeredSystem = 5;

    GfxWnd();
    ~GfxWnd() override;

    void OnTimer(int id) override;
    // Shows without activating unless hidden by the user; the flag is for the bubble viewer.
    virtual void Show(bool show, bool flag);
    // Store only.
    virtual void SetSize(int width, int height);
    void SetPos(int x, int y) override;
    virtual void SetHidden(bool hidden);

    // Mode 2: from transparent to opaque in about that many seconds (0: at once on the next tick);
    // the window shows only when it is opaque. Other modes just show.
    void FadeIn(float seconds);
    // Mode 2: steps down to transparent at once, then hides. Other modes just hide.
    void FadeOutNow();

    // The rectangle as the program means it, without touching the window.
    void StoreRect(int x, int y, int width, int height);

    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool IsHidden() const { return hidden_; }
    int GetLayeredMode() const { return layeredMode_; }
    int GetFadeAlpha() const { return fadeAlpha_; }
    int GetFadeStep() const { return fadeStep_; }

    DIBSection& GetPicture() { return picture_; }

protected:
    RECT GetStoredRect() const override;
    // The window's alpha through SetLayeredWindowAttributes, when it is bound.
    void ApplyAlpha(int alpha);

    using UpdateLayeredFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
    using SetLayeredAttributesFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

    int32_t fadeAlpha_ = 0;
    int32_t fadeStep_ = 0;
    UpdateLayeredFn updateLayered_ = nullptr;
    SetLayeredAttributesFn setLayeredAttributes_ = nullptr;
    int32_t systemVersion_ = 0;
    int32_t layeredMode_ = kLayeredNone;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    DIBSection picture_;
    bool hidden_ = false;
};
