// The base of the pet viewers: a borderless top-level window under the graphics server's parent
// window, into whose picture a plugged scene draws.
#pragma once

#include "gfx/server/GfxWnd.h"

class SceneViewerBase : public GfxWnd {
public:
    // Destroys the window (a viewer may keep it: the bubble viewer).
    virtual void DestroyWnd();
    // Makes the window, hidden; false when a viewer cannot work without it.
    virtual bool Create(HWND parent) = 0;
    // The picture's pixels, which scenes draw into; null without a picture.
    virtual void* GetPixels();

    // Creates the window owned by parent with the layered mode to use; false without a window.
    bool Attach(HWND parent, int mode);
    bool IsVisible() const;
    // Moves the window to the stored rectangle, with repaint.
    void ApplyRect();
    // Right-button gestures of the main pet window.
    void EnableGestures(bool on);
    bool GesturesEnabled() const { return mouseFlags_.Test(kRightGestureBit); }
};
