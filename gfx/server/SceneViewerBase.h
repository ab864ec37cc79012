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
    // Makes the window topmost and first of all windows, without activating it.
    virtual void PutOnTop();

    // Creates the window owned by parent (the desktop when null) and makes it layered in the
    // given mode where the system has layered windows; false without a window.
    bool Attach(HWND parent, int mode);
    // Shows the picture, premultiplied blue-green-red-alpha, with that constant alpha on top of
    // its own; only in mode 1 on a system with layered windows. Nothing is pushed when the window
    // already shows exactly these pixels at this alpha and size. A cropping viewer's window covers
    // only the part of the picture that holds pixels (the rest is transparent, shows nothing and
    // lets clicks through either way), moved and sized in the same call.
    void PushLayeredFrame(int alpha);
    // Where the whole picture lies on the screen: the window's rectangle widened by what a
    // cropping viewer leaves out.
    RECT GetPictureRect() const;
    // The part of the picture the window shows, in the picture's own coordinates (top row 0).
    RECT GetShownPart() const;
    // Copies the image into the picture when both have the same width, height and bytes per pixel.
    bool CopyPicture(const GfxImage& image);
    // The bounding box of the picture's non-zero pixels as {left, window height - lowest row,
    // right, window height - highest row}, rows counted from the bottom line.
    RECT GetOpaqueBounds() const;
    bool IsVisible() const;
    void SetPosFrom(const POINT& point) { SetPos(point.x, point.y); }
    // Moves the window to the stored rectangle, with repaint.
    void ApplyRect();
    // Moves the window so that the picture's top-left corner lies at (x, y), keeping the part shown.
    void PlaceWindow(int x, int y, bool repaint);
    // Right-button gestures: on loads the network's weights named by the system values; off
    // switches them off and keeps the weights.
    void EnableGestures(bool on);
    int GetSystemVersion() const { return systemVersion_; }

protected:
    // Pushes crop the window to the picture's pixels.
    void SetCropping(bool on) { cropping_ = on; }
    // A point of the window's client area (a mouse message's lParam) in the picture's coordinates.
    LPARAM PicturePoint(LPARAM client) const;
    // The window goes back to the whole picture (a new size starts uncropped).
    void ShowWholePicture() { shown_ = RECT{}; }
    // Whether a push is moving the window to another part of the same picture.
    bool IsPlacingPart() const { return placingPart_; }
    void MoveToStoredRect() override;

private:
    // The next push goes to the window whatever it showed before.
    void ForgetPushedFrame();
    // The part the next push shows: the pixels' bounding box, kept in the part shown now while it
    // fits there, and never smaller than it, so the window's size (which costs a new surface)
    // changes only while a scene's frames grow.
    RECT NextShownPart() const;
    bool Crops() const;

    bool cropping_ = false;
    bool placingPart_ = false;
    // The part of the picture the window shows; empty while it shows the whole picture.
    RECT shown_ = {};

    // What the last push gave the window: the picture's bytes, the constant alpha, the window.
    std::vector<uint8_t> pushed_;
    int pushedAlpha_ = -1;
    HWND pushedWindow_ = nullptr;
};
