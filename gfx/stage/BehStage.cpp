/*
 * Gives behaviours a stage that shows nothing, so that their scripts can run through without
 * graphics. BehStage::Inert hands out one shared stage. The caller owns the clips that stage
 * makes; Start turns a clip ready within the call, and PlayClip then turns it down, so a caller
 * must take false as the normal answer here.
 */
#include "gfx/stage/BehStage.h"

#include "foundation/core/Log.h"

namespace {

// Clips without graphics: ready as soon as they start, never played.
class InertClip : public BehClip {
public:
    int GetState() const override { return state_; }
    void SetState(int state) override { state_ = state; }
    void Start() override { state_ = kReady; }
    void SetStartPercent(int percent) override { percent_ = percent; }
    int GetStartPercent() const override { return percent_; }
    void ComputeDuration() override {}
    float GetDuration() const override { return 0.0f; }
    void SetName(const std::string&) override {}
    Scene* AddScene2D(float, const std::string&) override { return nullptr; }
    bool HasSceneOfKind(int) const override { return false; }
    void RemoveScenesOfKind(int) override {}
    void SetScenesFlag(bool) override {}
    // True as for an empty set: a caller that waits for the flags is not held up by a clip without
    // scenes.
    bool AllScenesFlagged() const override { return true; }
    std::string GetAnswer() const override { return std::string(); }
    void AddEffect(const SceneEffect&) override {}

private:
    int state_ = kWaiting;
    int percent_ = 100;
};

class InertStage : public BehStage {
public:
    std::unique_ptr<BehClip> NewClip() override { return std::make_unique<InertClip>(); }
    bool PlayClip(BehClip*, int) override
    {
        // Said once: every behaviour would repeat it.
        static bool said = false;
        if (!said)
            Log(LogLevel::kInfo, LogTag::kBeh, ConsoleColor::kDefault, "no graphics stage: clips are not shown\n");
        said = true;
        return false;
    }
    void StopRow(int) override {}
    void ForgetClip(BehClip*) override {}
    void HideRowExtras(int) override {}
    void AddGlobalEffect(const SceneEffect&) override {}
    bool PlayGlobalClip(int) override { return false; }
    void FinishGlobalClip() override {}
};

}  // namespace

BehStage& BehStage::Inert()
{
    // Made on the first call and kept until the program ends, so callers may hold the reference
    // but never own it.
    static InertStage inert;
    return inert;
}
