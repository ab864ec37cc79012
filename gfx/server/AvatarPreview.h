// Renders one avatar in real time into a 32-bit buffer its owner supplies (the dressing window's
// paper doll): the pet turned by the user, playing one animation in a loop. Each frame borrows the
// graphics server's renderer for the length of that frame; while someone else holds it the frame
// is skipped. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/draw/Transform.h"
#include "outside/felbix3d/Renderer3D.h"

class DrawAvatar;
class SceneHost;

class AvatarPreview {
public:
    // Milliseconds of a steady clock; the multimedia timer unless the owner gives another.
    typedef uint32_t (*Clock)();

    // Takes the drawable (one reference); Release lets it go.
    AvatarPreview(SceneHost* server, DrawAvatar* avatar, Clock clock = nullptr);
    ~AvatarPreview();
    AvatarPreview(const AvatarPreview&) = delete;
    AvatarPreview& operator=(const AvatarPreview&) = delete;

    // Loops the animation as a cycle and takes the timing and the target's size and camera from
    // the "[scene]" settings.
    void Setup(const std::string& animationName);
    // The buffer to draw into (width x height x 4 bytes, bottom-up); time and turn start again.
    void SetTarget(uint8_t* buffer);
    // Turns the avatar about the z axis, in degrees.
    void SetRotation(float degrees);
    // Jumps to a time, wrapped into the animation.
    void Seek(float seconds);
    // Draws a frame when one is due and the renderer is free: 1 when a frame was drawn. Without
    // a buffer, a drawable or a renderer nothing is drawn.
    int RenderIfDue();
    void Release();

    int GetWidth() const { return static_cast<int>(target_.width); }
    int GetHeight() const { return static_cast<int>(target_.height); }
    float GetTime() const { return currentTime_; }
    float GetDuration() const { return duration_; }
    float GetRotation() const { return angle_; }
    DrawAvatar* GetAvatar() const { return avatar_; }

private:
    SceneHost* server_;
    DrawAvatar* avatar_;
    Clock clock_;
    RenderTarget target_{};
    float angle_ = 0.0f;
    uint32_t due_ = 0;
    int32_t fps_ = 8;
    float frameTime_ = 0.125f;
    float duration_ = 0.0f;
    int32_t frameCount_ = 1;
    float currentTime_ = 0.0f;
    Transform parent_;
};
