// The window in which a pet, an effect or a 2D animation is seen: a borderless popup whose
// picture the plugged scene draws into. A moved main viewer takes its row's followers along.
#pragma once

#include "gfx/server/SceneViewerBase.h"

class SceneViewer : public SceneViewerBase {
public:
    ~SceneViewer() override;

    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Stores the size, moves the window and starts from a transparent picture of that size.
    void SetSize(int width, int height) override;
    // A popup window, hidden; true also when no window could be made.
    bool Create(HWND parent) override;
};
