// The base of the pet viewers: a borderless top-level window under the graphics server's parent
// window, into whose picture a plugged scene draws and which it pushes to the screen with
// per-pixel alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/server/GfxWnd.h"

class GfxImage;

class SceneViewerBase : public GfxWnd {
public:
    // Destroys the window (a viewer may keep it: the bubble viewer).
    virtual void DestroyWnd();
    // Makes the window, hidden; false when a viewer cannot work without it.
    virtual bool Create(HWND parent) = 0;
    // The picture's pixels, which scenes draw into; null without a picture.
    virtual void* GetPixels();

    // Creates the window owned by parent (the desktop when null) and makes it layered in the
    // given mode where the system has layered windows; false without a window.
    bool Attach(HWND parent, int mode);
    // Shows the picture, premultiplied blue-green-red-alpha, with that constant alpha on top of
    // its own; only in mode 1 on a system with layered windows. Nothing is pushed when the window
    // already shows exactly these pixels at this alpha and size.
    void PushLayeredFrame(int alpha);
    // Copies the image into the picture when both have the same width, height and bytes per pixel.
    bool CopyPicture(const GfxImage& image);
    // The bounding box of the picture's non-zero pixels as {left, window height - lowest row,
    // right, window height - highest row}, rows counted from the bottom line.
    RECT GetOpaqueBounds() const;
    bool IsVisible() const;
    void SetPosFrom(const POINT& point) { SetPos(point.x, point.y); }
    // Moves the window to the stored rectangle, with repaint.
    void ApplyRect();
    // Right-button gestures: on loads the network's weights named by the system values; off
    // switches them off and keeps the weights.
    void EnableGestures(bool on);
    int GetSystemVersion() const { return systemVersion_; }

private:
    // The next push goes to the window whatever it showed before.
    void ForgetPushedFrame();

    // What the last push gave the window: the picture's bytes, the constant alpha, the window.
    std::vector<uint8_t> pushed_;
    int pushedAlpha_ = -1;
    HWND pushedWindow_ = nullptr;
};
