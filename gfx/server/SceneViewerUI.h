// The window of a pet row's speech bubble (constant alpha, faded in and out), with the skin window
// around it, the user's answer and whether the bubble is done; the HTML text comes with the bubble
// scenes.
#pragma once

#include <string>

#include "gfx/server/GfxWndSkin.h"
#include "gfx/server/SceneViewerBase.h"
#include "gfx/server/SkinInfo.h"

class SceneViewerUI : public SceneViewerBase {
public:
    SceneViewerUI();
    ~SceneViewerUI() override;

    // With fromVisibility (the user's show/hide of all pets) a done bubble is not shown again.
    void Show(bool show, bool fromVisibility) override;
    // Stores, moves the window and fits the skin around it again.
    void SetPos(int x, int y) override;
    void SetHidden(bool hidden) override;
    bool Create(HWND parent) override;
    // The window stays until the viewer goes.
    void DestroyWnd() override {}
    void* GetPixels() override { return nullptr; }

    // The skin window's; false when the description has no name or no picture.
    bool SetSkin(const SkinInfo& skin);
    const SkinInfo& GetSkin() const { return skin_.GetSkin(); }
    GfxWndSkin& GetSkinWnd() { return skin_; }
    std::string GetAnswer() const { return answer_; }
    bool IsDone() const { return done_; }

protected:
    std::string answer_;
    bool done_ = false;
    GfxWndSkin skin_;
};
