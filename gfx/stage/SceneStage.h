// What the talk scripts' "scene" command needs of the graphics server: its own (global) timeline,
// made ready before a scene effect plays, and its global viewers, which "close=" shuts. The
// interpreter asks its host for it (CFI::Scenes); without one, "scene" closes nothing.
#pragma once

namespace FsmScript {

class SceneStage {
public:
    // The global timeline's state becomes 2 (ready).
    virtual void SetGlobalTimelineReady() = 0;
    virtual int GlobalViewerCount() = 0;
    // Hides the viewer window of the entry (when it has one) and destroys the entry's scene.
    virtual void CloseGlobalViewer(int index) = 0;

protected:
    ~SceneStage() = default;
};

}  // namespace FsmScript
