/*
 * Keeps the window's intended rectangle and hidden flag apart from the real window, and runs its
 * fades. The setters only store; the window changes through Show and ApplyAlpha, which do nothing
 * until it has a handle. FadeIn sets the starting alpha and step, and OnTimer then advances the
 * alpha tick by tick until it reaches 0 or 255 and stops the timer.
 */
#include "gfx/server/GfxWnd.h"

#include <cmath>

namespace {

// The colour key that goes with a constant alpha; unused with LWA_ALPHA alone.
const COLORREF kFadeKey = 0xFFFFFF;

}  // namespace

GfxWnd::GfxWnd() = default;

GfxWnd::~GfxWnd() = default;

void GfxWnd::Show(bool show, bool)
{
    if (GetHwnd())
        ShowWindow(GetHwnd(), show && !hidden_ ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void GfxWnd::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void GfxWnd::SetPos(int x, int y)
{
    x_ = x;
    y_ = y;
}

void GfxWnd::SetHidden(bool hidden)
{
    hidden_ = hidden;
}

void GfxWnd::StoreRect(int x, int y, int width, int height)
{
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
}

RECT GfxWnd::GetStoredRect() const
{
    return RECT{x_, y_, x_ + width_, y_ + height_};
}

void GfxWnd::ApplyAlpha(int alpha)
{
    if (setLayeredAttributes_ && GetHwnd())
        setLayeredAttributes_(GetHwnd(), kFadeKey, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void GfxWnd::FadeIn(float seconds)
{
    if (layeredMode_ != kLayeredConstant) {
        Show(true, false);
        return;
    }
    if (systemVersion_ != kLayeredSystem)
        return;
    SetTimer(kFadeTimer, kFadeMilliseconds);
    // Written as a negated test so that NaN also takes this path.
    if (!(seconds > 0.0f)) {
        fadeAlpha_ = 255;
        fadeStep_ = 0;
        return;
    }
    fadeAlpha_ = 0;
    const double ticks = double(seconds) * 1000.0 / kFadeMilliseconds;
    // Long fades still move: a step of 0 would leave the window transparent and never shown.
    const double step = std::trunc(256.0 / ticks);
    // Rounding down stretches the fade slightly: 1 second is 20 ticks, 256 / 20 = 12.8 gives step
    // 12, and 255 is reached on tick 22.
    fadeStep_ = step < 1.0 ? 1 : static_cast<int32_t>(step);
}

void GfxWnd::FadeOutNow()
{
    if (layeredMode_ != kLayeredConstant) {
        Show(false, false);
        return;
    }
    if (systemVersion_ == kLayeredSystem) {
        // Runs 223, 191 and so on down to 31; the next value would be -1, so full transparency
        // needs its own call below.
        for (int alpha = 223; alpha >= 0; alpha -= 32)
            ApplyAlpha(alpha);
        ApplyAlpha(0);
    }
    Show(false, false);
}

void GfxWnd::OnTimer(int id)
{
    if (id != kFadeTimer)
        return;
    int alpha = fadeAlpha_ + fadeStep_;
    alpha = alpha >= 255 ? 255 : alpha <= 0 ? 0 : alpha;
    fadeAlpha_ = alpha;
    if (!hidden_)
        ApplyAlpha(alpha);
    if (alpha == 255)
        Show(true, false);
    if (alpha == 0 || alpha == 255) {
        KillTimer(kFadeTimer);
        if (fadeStep_ < 0)
            Show(false, false);
    }
}
