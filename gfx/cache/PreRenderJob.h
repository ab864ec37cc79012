// The work of a 3D scene's pre-render thread: every frame of the scene's drawables rendered once
// through the borrowed renderer and appended to the frame cache. The scene sets the cache's
// identity (path and content CRC) under the job's lock on the UI thread; the thread copies it under
// the same lock when it starts, and otherwise shares nothing with the UI thread but the stop flag
// and the sleep ratio, both atomic. Windows-free: the thread, the renderer and the drawables are
// the caller's.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "gfx/draw/RenderContext.h"
#include "gfx/settings/SceneSettings.h"

class Renderer3D;

class PreRenderJob {
public:
    // What is rendered: the scene's drawable tree.
    class Drawing {
    public:
        // Widens [start, end] by the time the drawables cover.
        virtual void TimeRange(float& start, float& end) = 0;
        virtual void Render(Renderer3D* renderer, RenderContext context) = 0;

    protected:
        ~Drawing() = default;
    };

    // Where the first frame goes (the frame observers), on the rendering thread.
    class FirstFrameHost {
    public:
        virtual void OnFirstFrame(const void* pixels, int width, int height) = 0;

    protected:
        ~FirstFrameHost() = default;
    };

    // UI thread, before the thread starts.
    void SetIdentity(const std::string& cachePath, uint32_t contentCrc);
    void GetIdentity(std::string& cachePath, uint32_t& contentCrc) const;
    // The share of each frame's time the thread sleeps after it; read once per frame.
    void SetSleepRatio(float ratio) { sleepRatio_.store(ratio); }

    // The number of frames a time range gives at fps: trunc((end - start) × fps + 1), 0 when that
    // is below 1 or not a number.
    static uint32_t FrameCount(float start, float end, int32_t fps);

    // Renders every frame into the cache named by the identity: `width` × `height` pixels, the
    // camera, mode, smoothness, lights and frame rate of settings. Stops early when stop is set
    // (checked once per frame). True only when every frame was rendered and the cache is
    // complete; a stopped or failed render leaves a cache that the next preparation refuses.
    bool Run(Drawing& drawing, Renderer3D* renderer, const SceneSettings& settings, int width, int height,
             const std::atomic<bool>& stop, FirstFrameHost* sink);

    // Frames rendered by the last Run.
    uint32_t RenderedFrames() const { return rendered_.load(); }

private:
    mutable std::mutex lock_;
    std::string cachePath_;
    uint32_t contentCrc_ = 0;
    std::atomic<float> sleepRatio_{0.0f};
    std::atomic<uint32_t> rendered_{0};
};
