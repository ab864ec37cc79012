// The base of every pet window: a hidden-window object whose window the program places itself,
// with its rectangle as the program last set it, its picture, the hidden flag of the user's
// show/hide and the flags of the mouse handling (left-drag in bit 2). Layered drawing, fades and
// gestures build on it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/sys/BitMask.h"
#include "foundation/sys/WndObject.h"
#include "gfx/server/DIBSection.h"

class GfxWnd : public WndObject {
public:
    // Bits of the mouse-handling flags.
    enum : uint32_t { kLeftDragBit = 2, kRightGestureBit = 4 };

    GfxWnd();
    ~GfxWnd() override;

    // Shows without activating unless hidden by the user; the flag is for the bubble viewer.
    virtual void Show(bool show, bool flag);
    // Store only.
    virtual void SetSize(int width, int height);
    virtual void SetPos(int x, int y);
    virtual void SetHidden(bool hidden);

    // The rectangle as the program means it, without touching the window.
    void StoreRect(int x, int y, int width, int height);

    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool IsHidden() const { return hidden_; }

    bool CanDragLeft() const { return mouseFlags_.Test(kLeftDragBit); }
    void SetDragLeft(bool on) { mouseFlags_.Set(kLeftDragBit, on); }

    DIBSection& GetPicture() { return picture_; }

protected:
    int32_t layeredMode_ = 0;  // 0 none, 1 per-pixel alpha, 2 constant alpha
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    DIBSection picture_;
    bool hidden_ = false;
    fund::BitMask mouseFlags_;
};
