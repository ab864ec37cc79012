// A 2D animation (kind 1) or 2D effect (kind 4): a ".swf" model played by the animation player
// into the viewer's picture, one frame-sequence record per tick, with the movement filters the
// records name. The scene plays for its length (the model's own by default) and keeps returning
// frames while the sequence has records; past its length the picture is cleared once (unless the
// last frame is kept).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/server/FilterUser.h"
#include "gfx/server/Scene.h"

class DIBSection;
class Model2D;

class Scene2D : public Scene, public FilterUser {
public:
    explicit Scene2D(int kind = 0);
    // Releases the model.
    ~Scene2D() override;

    // The model resource of that name, sized by the scale; a name that is no ".swf" model leaves
    // the scene without one.
    bool LoadModel(const std::string& path);
    const std::string& GetModelPath() const { return modelPath_; }
    Model2D* GetModel() const { return model_; }
    void SetScale(float scale) { scale_ = scale; }
    // Seconds to play; 0 plays the model's frames once.
    void SetLength(float seconds) { length_ = seconds; }
    float GetLength() const { return length_; }
    void SetKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    // Shows the picture mirrored left to right.
    void SetMirrored(bool mirrored) { mirrored_ = mirrored; }

    // The model path before the base fields; reading restarts the scene and loads the model.
    bool Serialize(Archive& archive) override;
    // The model's milliseconds per frame.
    int FrameTiming() override;
    // Sizes the viewer, makes its picture the player's target and builds the frame sequence; the
    // model's frame count (0 without a model or player).
    int Attach(SceneViewerBase* viewer) override;
    int Update(SceneViewerBase* viewer, float seconds) override;
    void OnUnplug() override;
    void Reset() override;
    void Restart() override;
    bool Prepare(HWND window) override;

protected:
    // Runs one movement filter (made on first use, kept with the scene) on a viewer and its
    // picture for the frame at that play position.
    void RunFilter(int32_t position, SceneViewerBase* viewer, DIBSection* picture,
                   const FrameControl::FilterParams& params) override;

private:
    void ApplyFilters(const FrameControl::FrameRecord& record, int32_t position, SceneViewerBase* viewer);
    void ReleaseModel();
    // Makes the viewer's picture the player's target again when another user took it.
    bool TargetViewer(SceneViewerBase* viewer);
    void Push(SceneViewerBase* viewer);

    std::string modelPath_;
    Model2D* model_ = nullptr;
    float scale_ = 1.0f;
    float length_ = 0.0f;
    bool keepLastFrame_ = false;
    bool mirrored_ = false;
    bool cleared_ = false;
    int32_t lastFrame_ = 0;
    std::vector<uint8_t> spare_;
};
