// The stretched skin window behind a speech bubble: a per-pixel layered window whose picture is
// the skin rendered at the window's size, placed so that the skin's content rectangle lies
// exactly under the bubble. It cannot be dragged, and the mouse passes through it to the window
// under it.
#pragma once

#include "gfx/server/SceneViewerBase.h"
#include "foundation/core/SkinInfo.h"

class GfxWndSkin : public SceneViewerBase {
public:
    GfxWndSkin();
    ~GfxWndSkin() override;

    // A popup from the start, as the bubble.
    int GetStyle(int which) override;
    // A new size renders the skin again.
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // A per-pixel layered window owned by parent (the bubble's owner).
    bool Create(HWND parent) override;

    // Takes the description and renders its picture at the window's size; false for a
    // description without a name or a picture.
    bool SetSkin(const SkinInfo& skin);
    // Places and sizes the window around the viewer; the ratio of the vertical to the horizontal
    // scale, or 0 without a usable skin.
    float FitAround(const GfxWnd& viewer);

    const SkinInfo& GetSkin() const { return skin_; }

private:
    SkinInfo skin_;
    float fittedWidth_ = 0.0f;
    float fittedHeight_ = 0.0f;
};
