// The window in which a pet, an effect or a 2D animation is seen: a borderless popup with
// per-pixel alpha whose picture the plugged scene draws into and pushes. It turns the user's mouse
// actions into named window events ("playwithme", "openshortcut", "closeshortcut", "mouseleave",
// "rclick"), lets a moved main viewer take its row's followers along, and hands every message on
// to the gesture layer, which drags the window and recognises right-button gestures.
//
// Its window covers only the part of its picture that holds pixels, since under Wine a push costs
// by the window's area; the push moves and sizes the window in the same call, and the part only
// grows while the picture keeps its size, since a new window size costs Wine a new surface. The
// viewer's place stays the whole picture's: GetX, GetPictureRect, the mouse points in its events,
// the drag and a bubble placed beside it.
#pragma once

#include "gfx/server/SceneViewerBase.h"

class SceneViewer : public SceneViewerBase {
public:
    ~SceneViewer() override;

    // Pushes the picture at full alpha.
    void OnPaint(WPARAM wParam) override;
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Stores the size, moves the window and starts from a transparent picture of that size.
    void SetSize(int width, int height) override;
    // A per-pixel layered popup, hidden; true also when no window could be made.
    bool Create(HWND parent) override;

    bool IsPointerInside() const { return pointerInside_; }

private:
    void Fire(const char* name, WPARAM wParam, LPARAM lParam);

    POINT lastCursor_ = {};
    POINT rightButton_ = {};
    bool pointerInside_ = false;
};
