// A speech bubble (kind 3): HTML content shown for a time in a row's bubble viewer, ended by the
// viewer when the time is up or the user answered; the answer stays with the scene for the
// behaviour side to read. This is the scene's side; laying the text out is the viewer's.
#pragma once

#include <string>

#include "gfx/server/Scene.h"

class SceneViewerUI;

class SceneUI : public Scene {
public:
    SceneUI();

    // The content only when html is not empty; the seconds and the byte flag always.
    void SetContent(const std::string& html, float seconds, uint8_t flag);
    const std::string& GetContent() const { return content_; }
    float GetSeconds() const { return seconds_; }
    std::string GetAnswer() const { return answer_; }

    // A bubble is nothing on its own: it writes and reads nothing.
    bool Serialize(Archive& archive) override;
    // Clears the answer, shows the content in the bubble viewer (measured, for its display time)
    // and fades the viewer in; 0.
    int Attach(SceneViewerBase* viewer) override;
    // Refreshes the viewer; 2 while it is not done; then the answer is taken and the scene is over.
    int Update(SceneViewerBase* viewer, float seconds) override;
    // Fades the viewer out at once and forgets it.
    void OnUnplug() override;
    void Reset() override;
    // Empty content, no viewer.
    void Restart() override;
    bool Prepare(HWND window) override;

private:
    SceneViewerUI* Bubble() const;

    std::string content_;
    float seconds_ = 0.0f;
    std::string answer_;
};
