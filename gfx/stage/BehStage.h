// What behaviours need of the graphics server: timelines ("clips") they fill and play in a pet row,
// the rows themselves, and the server's own (global) timeline for scene effects. The graphics
// server's stage (gfx/server/GfxBehStage) is handed to the behaviour server where the program
// makes it; without one, clips are inert: they prepare at once and never play, so behaviours still
// run their scripts to the end. It lies below both, so graphics answers it without knowing
// behaviours.
#pragma once

#include <memory>
#include <string>

// A scene of the graphics server; behaviours only hand it on to the drawable builder.
class Scene;

// A 2D scene effect of a talk script ("effect=name,start=..,end=..,scale=..,keepon=..,flip=..,
// slot=..,control=.."), its parameters read (behaviours read them: EffectFromAction).
struct SceneEffect {
    std::string name;
    float start = 0.0f;
    // Play length in seconds; 0 takes the model's own length.
    float length = 0.0f;
    float scale = 1.0f;
    bool keepLastFrame = false;
    bool mirrored = false;
    // The global viewer (0 to 2); -1 when the effect names none.
    int slot = -1;
    bool hasControl = false;
    std::string control;
};

class BehClip {
public:
    enum State : int { kWaiting = 0, kPreparing = 1, kReady = 2, kPlaying = 3, kFinished = 4 };
    // Scene kinds: 2D, the pet's own 3D animation, speech bubble, 2D effect.
    enum Kind : int { k2D = 1, k3D = 2, kBubble = 3, kEffect = 4 };

    virtual ~BehClip() = default;

    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    // Prepares the scenes: preparing (1) while one works in the background, then ready (2).
    virtual void Start() = 0;
    // The clip starts when the clip before it has played this percentage of its duration.
    virtual void SetStartPercent(int percent) = 0;
    virtual int GetStartPercent() const = 0;
    // Seconds; ComputeDuration measures the scenes again.
    virtual void ComputeDuration() = 0;
    virtual float GetDuration() const = 0;
    virtual void SetName(const std::string& name) = 0;
    // A new scene of the kind the description's extension gives, at that time; null when none.
    virtual Scene* AddScene2D(float time, const std::string& description) = 0;
    virtual bool HasSceneOfKind(int kind) const = 0;
    virtual void RemoveScenesOfKind(int kind) = 0;
    virtual void SetScenesFlag(bool flag) = 0;
    virtual bool AllScenesFlagged() const = 0;
    // The text the user entered in the clip's bubble form; empty without one.
    virtual std::string GetAnswer() const = 0;
    // Adds the effect's 2D scene (effect name + ".2d", model effect name + ".swf").
    virtual void AddEffect(const SceneEffect& effect) = 0;
};

class BehStage {
public:
    virtual std::unique_ptr<BehClip> NewClip() = 0;
    // Plays a ready clip in the row; false when the row does not exist or the clip is not ready.
    virtual bool PlayClip(BehClip* clip, int row) = 0;
    virtual void StopRow(int row) = 0;
    // Every row that plays the clip lets go of it (the clip is about to be deleted).
    virtual void ForgetClip(BehClip* clip) = 0;
    // Hides every viewer of the row except its main viewer.
    virtual void HideRowExtras(int row) = 0;
    // The global timeline: an effect for a global viewer (the scene that viewer shows goes first),
    // starting the timeline, and marking it finished when it cannot start.
    virtual void AddGlobalEffect(const SceneEffect& effect) = 0;
    virtual bool PlayGlobalClip(int index) = 0;
    virtual void FinishGlobalClip() = 0;

    // The stage of a behaviour server made without graphics.
    static BehStage& Inert();

protected:
    ~BehStage() = default;
};
