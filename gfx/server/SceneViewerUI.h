// The window of a pet row's speech bubble. It keeps the bubble's skin description, the user's
// answer and whether the bubble is done; the HTML text, the skin window and the fade come with the
// bubble scenes.
#pragma once

#include <string>

#include "gfx/server/SceneViewerBase.h"
#include "gfx/server/SkinInfo.h"

class SceneViewerUI : public SceneViewerBase {
public:
    SceneViewerUI();
    ~SceneViewerUI() override;

    // With fromVisibility (the user's show/hide of all pets) a done bubble is not shown again.
    void Show(bool show, bool fromVisibility) override;
    bool Create(HWND parent) override;
    // The window stays until the viewer goes.
    void DestroyWnd() override {}
    void* GetPixels() override { return nullptr; }

    // False when the description has no name or no picture.
    bool SetSkin(const SkinInfo& skin);
    const SkinInfo& GetSkin() const { return skin_; }
    std::string GetAnswer() const { return answer_; }
    bool IsDone() const { return done_; }

protected:
    std::string answer_;
    bool done_ = false;
    SkinInfo skin_;
};
