// The behaviours' stage over the graphics server: a behaviour's clip is a timeline (GfxClip) that
// the server plays in the actor's row, a talk script's scene effect goes to the server's global
// timeline, and the "scene" command closes global viewers. The server holds it from Init to
// Shutdown; the program hands it to the behaviour server as its BehStage and FsmScript::SceneStage.
#pragma once

#include <memory>
#include <string>

#include "gfx/stage/BehStage.h"
#include "gfx/stage/SceneStage.h"

class GfxClip;
class GfxServer;

// A behaviour's clip: it owns its timeline, whose scenes go with it; a row still playing the
// timeline forgets it first, so it never updates scenes that are gone.
class GfxBehClip : public BehClip {
public:
    GfxBehClip();
    ~GfxBehClip() override;

    int GetState() const override;
    void SetState(int state) override;
    void Start() override;
    void SetStartPercent(int percent) override { startPercent_ = percent; }
    int GetStartPercent() const override { return startPercent_; }
    void ComputeDuration() override;
    float GetDuration() const override;
    void SetName(const std::string& name) override;
    Scene* AddScene2D(float time, const std::string& description) override;
    bool HasSceneOfKind(int kind) const override;
    void RemoveScenesOfKind(int kind) override;
    void SetScenesFlag(bool flag) override;
    bool AllScenesFlagged() const override;
    // The answer of the last bubble of the timeline.
    std::string GetAnswer() const override;
    void AddEffect(const SceneEffect& effect) override;

    GfxClip* Timeline() { return clip_.get(); }

private:
    std::unique_ptr<GfxClip> clip_;
    int startPercent_ = 100;
};

class GfxBehStage : public BehStage, public FsmScript::SceneStage {
public:
    explicit GfxBehStage(GfxServer& server) : server_(server) {}

    // BehStage.
    std::unique_ptr<BehClip> NewClip() override;
    bool PlayClip(BehClip* clip, int row) override;
    void StopRow(int row) override;
    void ForgetClip(BehClip* clip) override;
    void HideRowExtras(int row) override;
    void AddGlobalEffect(const SceneEffect& effect) override;
    bool PlayGlobalClip(int index) override;
    void FinishGlobalClip() override;

    // FsmScript::SceneStage.
    void SetGlobalTimelineReady() override;
    int GlobalViewerCount() override;
    void CloseGlobalViewer(int index) override;

    // The 2D scene of an effect ("<name>.2d" playing "<name>.swf") at the effect's start; null when
    // the effect names nothing.
    static Scene* AddEffectScene(GfxClip& clip, const SceneEffect& effect);

private:
    GfxServer& server_;
};
