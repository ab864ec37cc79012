// Time-driven modifiers of the drawables. While a drawable renders, each of its animators looks at
// its keys for the context's time and changes the context's transform or the avatar it drives;
// the drawable's time range is the combination of its animators' ranges. Animators are counted;
// the drawable that holds one adds a reference.
//
// Type numbers (GetType, and the serialised tree): 1 AnimatorBone, 2 AnimatorPlace,
// 3 AnimatorSubMesh, 4 AnimatorTransform, 5 AnimatorFace.
#pragma once

#include <cstdint>

#include "foundation/core/ObjBase.h"
#include "gfx/draw/AnimKeyArray.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/RenderContext.h"

class Archive;
class DrawObj;
class Renderer3D;

class Animator : public ObjBase {
public:
    static constexpr int kTypeBone = 1;
    static constexpr int kTypePlace = 2;
    static constexpr int kTypeSubMesh = 3;
    static constexpr int kTypeTransform = 4;
    static constexpr int kTypeFace = 5;

    // A new animator of the type, uncounted; null for any other number.
    static Animator* CreateAnimator(int type);

    // 0 here.
    virtual int GetType();
    // Writes the animator's own part, or reads it when the archive reads; false when a read ends
    // early. Nothing here.
    virtual bool Serialize(Archive& archive);
    // Acts at the context's time on the drawable or the context; nothing here.
    virtual void Apply(DrawObj* drawable, RenderContext& context, Renderer3D* renderer);
    // Combines the animator's range into [start, end]; here both become 0.
    virtual void GetTimeRange(float& start, float& end);
    // The avatar a bone animator drives (not owned); ignored by the other kinds.
    virtual void SetTarget(DrawAvatar* target);

    void SetLoop(bool loop) { loop_ = loop ? 1 : 0; }
    bool GetLoop() const { return loop_ != 0; }

protected:
    uint8_t loop_ = 0;
};

// Plays named model animations back to back on its avatar.
class AnimatorBone : public Animator {
public:
    int GetType() override { return kTypeBone; }
    bool Serialize(Archive& archive) override;
    // Plays the animation whose time has come, on every call.
    void Apply(DrawObj* drawable, RenderContext& context, Renderer3D* renderer) override;
    void GetTimeRange(float& start, float& end) override;
    void SetTarget(DrawAvatar* target) override { target_ = target; }

    // Queues the animation after the others when the target can load it.
    void AppendAnimation(const char* name);

    const StringKeyArray& GetKeys() const { return keys_; }
    float GetTotal() const { return total_; }

private:
    StringKeyArray keys_;
    float total_ = 0.0f;
    DrawAvatar* target_ = nullptr;
};

// A stretch of time and nothing else: it gives its drawable a range to be drawn in.
class AnimatorPlace : public Animator {
public:
    AnimatorPlace() = default;
    AnimatorPlace(float start, float end) : start_(start), end_(end) {}

    int GetType() override { return kTypePlace; }
    bool Serialize(Archive& archive) override;
    // Replaces the range gathered so far.
    void GetTimeRange(float& start, float& end) override;

    float GetStart() const { return start_; }
    float GetEnd() const { return end_; }

private:
    float start_ = 0.0f;
    float end_ = 0.0f;
};

// Named submesh keys; they are kept, stored and timed, and change nothing on the drawable.
class AnimatorSubMesh : public Animator {
public:
    int GetType() override { return kTypeSubMesh; }
    bool Serialize(Archive& archive) override;
    void Apply(DrawObj* drawable, RenderContext& context, Renderer3D* renderer) override;
    void GetTimeRange(float& start, float& end) override;

    void AddKey(float time, const char* name);
    const StringKeyArray& GetKeys() const { return keys_; }

private:
    StringKeyArray keys_;
};

// Moves, turns and scales its drawable by position, rotation (Euler angles in radians) and scale
// keys.
class AnimatorTransform : public Animator {
public:
    int GetType() override { return kTypeTransform; }
    bool Serialize(Archive& archive) override;
    // The keyed transform is applied before the context's.
    void Apply(DrawObj* drawable, RenderContext& context, Renderer3D* renderer) override;
    void GetTimeRange(float& start, float& end) override;

    void AddPositionKey(float time, float x, float y, float z);
    void AddScaleKey(float time, float x, float y, float z);
    // Angles in degrees, kept in radians.
    void AddRotationKey(float time, float degreesX, float degreesY, float degreesZ);

    const VectorKeyArray& GetPositionKeys() const { return position_; }
    const VectorKeyArray& GetScaleKeys() const { return scale_; }
    const VectorKeyArray& GetRotationKeys() const { return rotation_; }

private:
    VectorKeyArray position_;
    VectorKeyArray scale_;
    VectorKeyArray rotation_;
};

// Changes the item meshes of its avatar: each key's list is worn from just after the previous
// key's time up to and including its own, and set once when its time comes.
class AnimatorFace : public Animator {
public:
    int GetType() override { return kTypeFace; }
    bool Serialize(Archive& archive) override;
    void Apply(DrawObj* drawable, RenderContext& context, Renderer3D* renderer) override;
    void GetTimeRange(float& start, float& end) override;

    // Copies the list into a new key.
    void AddKey(float time, const DrawAvatar::MeshList& meshes);

    const AnimKeyArray<AnimKey<DrawAvatar::MeshList>>& GetKeys() const { return keys_; }
    int GetCurrent() const { return current_; }

private:
    AnimKeyArray<AnimKey<DrawAvatar::MeshList>> keys_;
    int current_ = -1;
};
