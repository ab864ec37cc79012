// A 3D animation of the pet (kind 2), shown in the row's main viewer without rendering while it
// plays: Prepare renders every frame of the scene's drawables once, on a thread of its own,
// through the renderer it borrows from the graphics server, into a frame cache named after the
// scene's content; a cache of the same content is reused at once. Playing copies one cached frame
// per tick into the viewer, moves the viewer window, runs the frame's filters and draws the shadow
// and, during a fight, the health bar. Frames inflated from the cache go to a spill file that the
// scenes of the same frames share through the server (GfxFrameSpills), so a clip played again, or
// by several rows, inflates each frame once.
//
// Threads: the pre-render thread alone uses the borrowed renderer, the drawables and the cache
// being written while it runs; it ends by posting kSceneRenderedMessage (0x500) to the scene's
// hidden window, where the UI thread joins it, returns the renderer and posts
// kClipPrepareNextMessage (0x501) to the waiting timeline (wParam 1 prepared, 0 failed). The
// cache's identity is guarded by the job's own lock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "foundation/sys/CThreadImpl.h"
#include "foundation/sys/WndObject.h"
#include "gfx/server/FilterUser.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/cache/GfxBuffer.h"
#include "gfx/cache/PreRenderJob.h"
#include "gfx/server/Scene.h"
#include "gfx/settings/SceneSettings.h"

class Renderer3D;

class Scene3D : public Scene,
                public CThreadImpl<Scene3D>,
                public WndObject,
                public FilterUser,
                private PreRenderJob::Drawing,
                private PreRenderJob::FirstFrameHost {
public:
    // While the renderer is lent elsewhere the scene asks again on this timer, at most
    // kRendererTries times, then fails its preparation.
    enum : UINT { kRetryTimer = 3, kRetryMilliseconds = 200 };
    static constexpr int kRendererTries = 150;
    // The shadow's lowest row in the bottom-up picture; the health bar's rows and width.
    static constexpr int kShadowRow = 12;
    static constexpr int kBarTop = 170;
    static constexpr int kBarWidth = 80;

    // kind: the factory's 2; a scene made by name keeps 0 and is never plugged.
    explicit Scene3D(int kind = 0);
    ~Scene3D() override;

    int FrameTiming() override;
    bool Prepare(HWND window) override;
    bool IsPrepared() override { return prepared_; }
    // Opens the finished cache for playing and sizes and shows the viewer; the number of frame
    // records (0 when the cache did not open).
    int Attach(SceneViewerBase* viewer) override;
    int Update(SceneViewerBase* viewer, float seconds) override;
    void OnUnplug() override;
    // Stops a running render and returns a held renderer, then the base reset.
    void Reset() override;
    void Restart() override;
    int GetFrameNumber() override { return frameNumber_; }
    const void* GetFramePixels() override { return framePixels_; }
    std::string GetCachePath() override;

    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnTimer(int id) override;
    // The thread body.
    unsigned ThreadMain();

    // The CRC-32 of the scene's serialised form: its content.
    uint32_t ContentCrc();
    // "<cache folder><crc>.dat"; empty when the program has no cache folder.
    static std::string CachePathFor(uint32_t contentCrc);
    // A preparation failed (render stopped or failed, renderer never free); Prepare then refuses
    // until Restart.
    bool HasFailed() const { return failed_; }
    bool IsRendering() const { return HasThread(); }
    bool HoldsRenderer() const { return renderer_ != nullptr; }

    // Drawing on a bottom-up BGRA picture; both stay inside it, whatever its size.
    // The shadow: alphas of shadowWidth × shadowHeight, centred horizontally, its lowest row at
    // kShadowRow, on any picture (an empty one too). It is drawn as opaque dots whose density
    // follows the alphas (AlphaShowsDot, as a skin's soft pixels), behind the pet's own pixels: a
    // display that shows every pixel with some alpha as opaque (Wine without a compositing
    // manager) shows the same soft shadow as one that blends.
    static constexpr uint32_t kShadowDot = 0xFF303030u;
    static void DrawShadow(uint32_t* pixels, int width, int height, const uint8_t* alphas, int shadowWidth,
                           int shadowHeight);
    // The health bar at that ratio (clamped to [0, 1]); nothing for a ratio of -1 or below.
    static void DrawHealthBar(uint32_t* pixels, int width, int height, float ratio);

private:
    // PreRenderJob::Drawing, on the thread.
    void TimeRange(float& start, float& end) override;
    void Render(Renderer3D* renderer, RenderContext context) override;
    // PreRenderJob::FirstFrameHost, on the thread.
    void OnFirstFrame(const void* pixels, int width, int height) override;

    // Borrows the renderer and starts the thread; false when the thread cannot start.
    bool StartRender(Renderer3D* renderer);
    void ReleaseRenderer();
    // Tells the waiting timeline and forgets it.
    void Complete(bool prepared);
    void EnsureWindow();
    // The spill file of the open cache: the one shared by the scenes of the same frames, or a
    // new one.
    bool OpenSpill();
    void MoveViewer(SceneViewerBase* viewer, const FrameControl::FrameRecord& record);
    bool ReadFrame(SceneViewerBase* viewer, const FrameControl::FrameRecord& record);
    void DrawShadowOn(SceneViewerBase* viewer);

    PreRenderJob job_;
    GfxBuffer cache_;
    GfxImage scratch_;
    GfxImage rotated_;
    SceneSettings settings_;  // the thread's copy, taken at Prepare
    int renderWidth_ = 0;
    int renderHeight_ = 0;
    bool prepared_ = false;
    bool failed_ = false;
    bool retrying_ = false;
    int tries_ = 0;
    Renderer3D* renderer_ = nullptr;
    HWND waiting_ = nullptr;
    int attachWidth_ = 0;
    int attachHeight_ = 0;
    HWND foreground_ = nullptr;
    float restX_ = 0.0f;
    float restY_ = 0.0f;
    int32_t records_ = 0;
    int32_t frameNumber_ = 0;
    const void* framePixels_ = nullptr;
};
