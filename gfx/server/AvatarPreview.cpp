/*
 * Plays one looping animation of an avatar into a buffer the owner supplies, drawing at most one
 * frame per call. Setup fixes the timing, camera and size and clears the buffer pointer, so
 * SetTarget has to follow it before RenderIfDue can draw. Each drawn frame moves the play time on
 * by one frame length, while the clock only decides when the next frame may come. After Release
 * the object stays valid but draws nothing.
 */
#include "gfx/server/AvatarPreview.h"

#include <windows.h>
#include <mmsystem.h>

#include <cmath>

#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/RenderContext.h"
#include "gfx/models/ModelCalInst.h"
#include "gfx/server/GfxServer.h"

namespace {

uint32_t MultimediaTime()
{
    return timeGetTime();
}

// A time wrapped into [0, duration); 0 for an animation without length.
float Wrap(float seconds, float duration)
{
    // Written as a negated test so that a NaN duration also gives 0.
    if (!(duration > 0.0f) || !std::isfinite(seconds))
        return 0.0f;
    float wrapped = std::fmod(seconds, duration);
    // fmod keeps the sign of its first argument: -0.5 in an animation of 2 seconds becomes 1.5.
    if (wrapped < 0.0f)
        wrapped += duration;
    // Adding the duration to a tiny negative remainder can round to the duration itself, which is
    // outside the range, so it becomes 0.
    return wrapped < duration ? wrapped : 0.0f;
}

}  // namespace

AvatarPreview::AvatarPreview(SceneHost* server, DrawAvatar* avatar, Clock clock)
    : server_(server), avatar_(avatar), clock_(clock ? clock : MultimediaTime)
{
    parent_.Reset();
    // Due at once, so the first frame does not wait for an interval.
    due_ = clock_();
}

AvatarPreview::~AvatarPreview()
{
    Release();
}

void AvatarPreview::Setup(const std::string& animationName)
{
    if (!avatar_ || !server_)
        return;
    duration_ = avatar_->GetAnimationDuration(animationName.c_str());
    // An animation the character has not loaded yet has no duration to loop over: load it first
    // (which makes the instance anew), so the preview does not stand still on its first frame.
    if (duration_ <= 0.0f && avatar_->LoadAnimation(animationName.c_str()))
        duration_ = avatar_->GetAnimationDuration(animationName.c_str());
    if (ModelCalInst* instance = avatar_->GetInstance())
        instance->PlayCycle(animationName);
    const SceneSettings& settings = server_->GetConfig();
    // A frame rate of 0 or below in the settings would divide by zero: one frame a second then.
    fps_ = settings.fps > 0 ? settings.fps : 1;
    frameTime_ = 1.0f / float(fps_);
    // Counts the frames at both ends: 2 seconds at 8 frames a second give 17.
    frameCount_ = int32_t(duration_ * float(fps_) + 1.0f);
    target_.pixels = nullptr;
    target_.bytesPerPixel = 4;
    target_.width = settings.width > 0 ? uint32_t(settings.width) : 0;
    target_.height = settings.height > 0 ? uint32_t(settings.height) : 0;
    for (int i = 0; i < 16; ++i)
        target_.view[i] = settings.view[i];
    target_.mode = 2;
    target_.smooth = 1;
    currentTime_ = 0.0f;
    avatar_->Reset();
}

void AvatarPreview::SetTarget(uint8_t* buffer)
{
    target_.pixels = buffer;
    currentTime_ = 0.0f;
    angle_ = 0.0f;
    due_ = clock_();
}

void AvatarPreview::SetRotation(float degrees)
{
    angle_ = degrees;
    if (!avatar_)
        return;
    Transform& transform = avatar_->GetTransform();
    // The new angles count only once the matrix is rebuilt from them, which these flags ask for.
    transform.flags |= Transform::kOutOfDate | Transform::kEuler;
    transform.angles = {0.0f, 0.0f, degrees * 3.1415927f / 180.0f};
}

void AvatarPreview::Seek(float seconds)
{
    currentTime_ = Wrap(seconds, duration_);
    due_ = clock_();
}

int AvatarPreview::RenderIfDue()
{
    if (!avatar_ || !server_ || !target_.pixels || target_.width == 0 || target_.height == 0)
        return 0;
    const uint32_t now = clock_();
    // Compared as a difference, so the timer's wrap after 49 days changes nothing.
    if (int32_t(now - due_) < 0)
        return 0;
    // Counted from now rather than from the old due time, so a late call is not followed by a
    // burst of frames. It is set before the renderer is asked for, so a busy renderer costs a
    // whole interval: 125 ms at 8 frames a second.
    due_ = now + uint32_t(1000 / fps_);
    Renderer3D* renderer = server_->AcquireRenderer();
    if (!renderer)
        return 0;
    renderer->SetTarget(&target_);
    renderer->Begin();
    renderer->BeginFrame();
    for (const SceneLight& light : server_->GetConfig().lights) {
        // Identity with the light's position in elements 12 to 14, the translation; the light
        // takes its place from the transform set just before it.
        float place[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        place[12] = light.position[0];
        place[13] = light.position[1];
        place[14] = light.position[2];
        renderer->SetTransform(place);
        const RenderLight record{0, light.power, {light.diffuse[0], light.diffuse[1], light.diffuse[2]}, 1.0f};
        renderer->SetLight(&record);
    }
    RenderContext context;
    context.fps = fps_;
    context.dt = frameTime_;
    context.duration = duration_;
    context.frameCount = frameCount_;
    context.time = currentTime_;
    context.transform = parent_;
    Compose(context, avatar_->GetTransform());
    renderer->SetTransform(context.transform.GetMatrix());
    avatar_->Draw(renderer, context);
    renderer->EndFrame();
    renderer->End();
    // Nothing returns between the acquisition and this call; an early exit added there would have
    // to release the renderer too.
    server_->ReleaseRenderer();
    currentTime_ = Wrap(currentTime_ + frameTime_, duration_);
    return 1;
}

void AvatarPreview::Release()
{
    // Clearing the pointer lets the destructor run this again after an explicit call without
    // giving the reference back twice.
    if (avatar_)
        avatar_->Release();
    avatar_ = nullptr;
    target_.pixels = nullptr;
}
