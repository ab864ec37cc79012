// A timeline: scenes keyed by their start time in seconds, which a pet row plays from the moment
// the graphics server starts it. The timeline owns its scenes. While it plays, the keys not yet
// plugged stay pending; Evaluate plugs every pending scene whose time has come.
// Before it plays, Start prepares its scenes; a 3D scene that renders its frame cache first reports
// completion by kClipPrepareNextMessage (0x501) to the timeline's hidden window, which prepares
// the next ones.
// States: 0 waiting, 1 preparing, 2 ready, 3 playing, 4 finished.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/ObjBase.h"
#include "foundation/core/ProgramMessages.h"
#include "foundation/sys/WndObject.h"

class Scene;

class GfxClip : public ObjBase, public WndObject {
public:
    enum : int32_t { kWaiting = 0, kPreparing = 1, kReady = 2, kPlaying = 3, kFinished = 4 };

    struct Key {
        float time;
        Scene* scene;
    };

    GfxClip() = default;
    // The hidden window goes first, then every scene is reset and deleted.
    ~GfxClip() override;

    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    void SetParam(int32_t param) { param_ = param; }
    int32_t GetParam() const { return param_; }
    void SetRow(int32_t row) { row_ = row; }
    int32_t GetRow() const { return row_; }
    int32_t GetState() const { return state_; }
    void SetState(int32_t state) { state_ = state; }

    // Takes the scene and keeps the keys sorted by time (a key joins after those of equal time).
    void AddScene(float time, Scene* scene);
    // A new scene of the kind the description's extension gives, added at that time; null (and
    // nothing added) when the extension makes no scene.
    Scene* AddScene2D(float time, const char* description);

    // Makes the hidden window (under the graphics server's parent window), then prepares.
    void Start();
    // Prepares every scene not yet prepared, in time order: ready (2) when all are, preparing (1)
    // while one still works in the background, waiting (0) when one refused, which ends the pass.
    // The hidden window goes once the timeline is ready.
    void PrepareNext();
    // The longest duration of the scenes, at least 0.
    void ComputeDuration();
    float GetDuration() const { return duration_; }
    const std::vector<Key>& GetKeys() const { return keys_; }
    const std::vector<Key>& GetPending() const { return pending_; }

    // Only when ready: playing, with every key pending. False otherwise.
    bool Play();
    // Plugs, in time order, every pending scene due at t seconds into the row; a plug that fails
    // stays pending for the next tick.
    void Evaluate(float t);
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    bool Contains(const Scene* scene) const;
    // The first pending key of the scene.
    void RemovePending(const Scene* scene);
    // The scene's key, without deleting the scene (the caller takes it).
    void RemoveKey(const Scene* scene);

    // The first scene of that kind in time order (the last one when reverse); null when none.
    Scene* FindSceneByKind(int kind, bool reverse) const;
    // Resets, deletes and removes every scene of that kind.
    void RemoveScenesOfKind(int kind);
    // The skip byte every scene steps its frame sequence with.
    void SetScenesFlag(uint8_t flag);
    // True when every scene's byte flag is set (also for no scene at all).
    bool AllScenesFlagged() const;

private:
    int32_t param_ = 100;
    std::string name_;
    int32_t row_ = 0;
    std::vector<Key> keys_;
    std::vector<Key> pending_;
    float duration_ = 0.0f;
    int32_t state_ = kWaiting;
};
