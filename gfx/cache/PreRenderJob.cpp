/*
 * Renders a drawing frame by frame into one pixel buffer and appends each frame to a cache file.
 * The frame count is worked out first, because the cache header carries it and Close checks the
 * written frames against it. The same buffer is render target, first-frame picture and write
 * source, so each frame must be used up before the next pass clears it.
 */
#include "gfx/cache/PreRenderJob.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "gfx/draw/DrawObj.h"
#include "gfx/cache/GfxBuffer.h"
#include "outside/felbix3d/Renderer3D.h"

// Path and CRC change together under the lock, so GetIdentity can't pair one cache's path with
// another's CRC.
void PreRenderJob::SetIdentity(const std::string& cachePath, uint32_t contentCrc)
{
    std::lock_guard<std::mutex> hold(lock_);
    cachePath_ = cachePath;
    contentCrc_ = contentCrc;
}

void PreRenderJob::GetIdentity(std::string& cachePath, uint32_t& contentCrc) const
{
    std::lock_guard<std::mutex> hold(lock_);
    cachePath = cachePath_;
    contentCrc = contentCrc_;
}

uint32_t PreRenderJob::FrameCount(float start, float end, int32_t fps)
{
    // The added 1 counts the frame at the start: 0 to 2 seconds at 8 fps gives 17 frames, the last
    // at exactly 2.0. A range of 1.9 gives 16.2, cut to 16.
    const double frames = std::trunc((double(end) - double(start)) * double(fps) + 1.0);
    // Past the 32-bit count no cache could hold the frames anyway.
    if (!(frames >= 1.0) || frames > 4294967295.0)
        return 0;
    // NaN fails the negated comparison above, so only values that fit reach this cast.
    return static_cast<uint32_t>(frames);
}

bool PreRenderJob::Run(Drawing& drawing, Renderer3D* renderer, const SceneSettings& settings, int width, int height,
                       const std::atomic<bool>& stop, FirstFrameHost* sink)
{
    // Reset before the early returns, so a run that can't start reports 0 and not the previous
    // run's count.
    rendered_.store(0);
    std::string path;
    uint32_t crc = 0;
    GetIdentity(path, crc);
    if (!renderer || path.empty())
        return false;

    float start = DrawObj::kRangeStart;
    float end = DrawObj::kRangeEnd;
    drawing.TimeRange(start, end);
    const int32_t fps = settings.fps;
    const uint32_t frames = FrameCount(start, end, fps);
    if (frames < 1 || width <= 0 || height <= 0)
        return false;

    GfxBufferHeader header;
    header.crc = crc;
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.frames = frames;
    header.fps = static_cast<uint32_t>(fps);
    GfxBuffer cache;
    // The header must be in place before Open, which refuses sizes the format can't hold.
    cache.SetHeader(header);
    if (!cache.Open(path, false, 0))
        return false;

    const uint64_t frameBytes = cache.FrameSize();
    std::vector<uint8_t> buffer(frameBytes);
    RenderTarget target = {};
    target.pixels = buffer.data();
    target.bytesPerPixel = 4;
    target.width = header.width;
    target.height = header.height;
    std::memcpy(target.view, settings.view, sizeof target.view);
    target.mode = settings.mode == 1 ? 5 : 0;
    target.smooth = settings.smooth ? 1 : 0;
    renderer->SetTarget(&target);
    renderer->Begin();

    const float dt = 1.0f / static_cast<float>(fps);
    const float duration = end - start;
    // Kept apart from Close's result, which comes first in the final &&, so the cache is closed
    // even after a break.
    bool complete = true;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto began = std::chrono::steady_clock::now();
        std::memset(buffer.data(), 0, buffer.size());
        renderer->BeginFrame();
        for (const SceneLight& light : settings.lights) {
            Transform placed;
            placed.SetIdentity();
            placed.matrix[12] = light.position[0];
            placed.matrix[13] = light.position[1];
            placed.matrix[14] = light.position[2];
            renderer->SetTransform(placed.matrix);
            const RenderLight lit = {0, light.power, {light.diffuse[0], light.diffuse[1], light.diffuse[2]}, 1.0f};
            renderer->SetLight(&lit);
        }
        // Checked once per pass, so a stop may wait for a whole frame and its sleep.
        if (stop.load()) {
            complete = false;
            break;
        }
        RenderContext context;
        context.fps = fps;
        context.dt = i == 0 ? 0.0f : dt;
        context.duration = duration;
        context.frameCount = static_cast<int32_t>(frames);
        // From the frame's index, never summed step by step: the sum drifts past the range's end,
        // and a last frame beyond it draws nothing, so the pet would vanish once the clip is over.
        context.time = std::min(static_cast<float>(double(i) / double(fps)), duration);
        context.transform.SetIdentity();
        drawing.Render(renderer, context);
        renderer->EndFrame();
        // The sink gets the reused buffer, before the write is known to succeed; it must copy
        // pixels it wants to keep.
        if (i == 0 && sink)
            sink->OnFirstFrame(buffer.data(), width, height);
        if (!cache.WriteFrame(buffer.data(), frameBytes)) {
            complete = false;
            break;
        }
        // Counts a frame only once it is written.
        rendered_.store(i + 1);
        const float ratio = sleepRatio_.load();
        if (ratio > 0.0f) {
            const double took =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            // A 40 ms frame at ratio 0.5 pauses 20 ms; results under 1 ms skip the sleep.
            const double pause = std::trunc(took * double(ratio));
            // A share of the frame's own time, never more than a second however the ratio was set.
            if (pause >= 1.0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause > 1000.0 ? 1000 : int64_t(pause)));
        }
    }
    renderer->End();
    // Close reports whether every frame the header promises is in the cache.
    return cache.Close() && complete;
}
