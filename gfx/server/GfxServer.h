// The pet graphics server: the pet windows in rows of four viewers (kinds 2 main pet, 1 2D, 3
// speech bubble, 4 2D effect) plus three global viewers, one timeline per row, the "[scene]"
// settings and lights, and the one 3D renderer it lends to one borrower at a time. The shell
// creates it, initialises it, calls Update on every tick and shuts it down; the behaviour side plays
// timelines and stops rows through it. It is made with the data manager its models and pictures
// come from and the script machine whose system values it reads; both outlive it. The server is
// published through Instance() from its construction to its destruction.
//
// This header stays Windows-free so that the shell's both-build code can name its interfaces
// (GfxCmdInspector); the server itself is built only under Wine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/WindowTypes.h"

#include "foundation/core/ServerBase.h"
#include "gfx/server/GfxInspectors.h"
#include "gfx/server/SceneHost.h"
#include "gfx/settings/SceneSettings.h"

class BehStage;
class DataMgrServer;
class DIBSection;
class GfxBehStage;
class GfxFrameSpills;
class GfxClip;
class GfxImage;
class HealthHost;
class PeltoPlayer;
class Renderer3D;
class ResourceMgr;
class Scene;
class ScriptServer;
class ScriptValInt;
class SceneViewerBase;
class VantroHost;

namespace FsmScript {
class SceneStage;
}

namespace fund {
namespace lock {
class critical_section;
}  // namespace lock
}  // namespace fund

class GfxServer : public ServerBase, public SceneHost {
public:
    // gfx/server/GfxInspectors.h.
    using GfxCmdInspector = ::GfxCmdInspector;
    using SlotDataInspector = ::SlotDataInspector;
    // Keeps the first frame it is given (gfx/server/SlotDataSingleShot.h).
    class SlotDataSingleShot;
    // Graphics objects by class name for the scripts (gfx/server/GfxObjCreator.h).
    class GfxObjCreator;
    // Models by resource name for the resource manager (gfx/server/GfxResourceLoader.h).
    class GfxResourceLoader;

    // Viewer and scene kinds.
    enum : int32_t { kKind2D = 1, kKind3D = 2, kKindBubble = 3, kKindEffect = 4 };
    static constexpr int kGlobalViewers = 3;

    // One viewer window of a row (or of the global list, row -1).
    struct ViewerEntry {
        SceneViewerBase* viewer = nullptr;      // owned by the server
        Scene* scene = nullptr;                 // the plugged scene, not owned
        SlotDataInspector* observer = nullptr;  // not owned
        int32_t kind = 0;
        int32_t row = -1;
        float plugTime = 0.0f;
        std::string cachePath;  // frame cache of the plugged 3D scene
        bool visible = false;   // remembered while the user hides the pets
        bool followsMain = false;
        int32_t x = 0;  // on the main entry: the last known position of the main viewer
        int32_t y = 0;
    };

    struct PetRow {
        int32_t id = 0;
        GfxClip* clip = nullptr;  // the playing timeline, not owned
        std::vector<ViewerEntry> viewers;
        float startTime = 0.0f;
    };

    // data, script: what it loads from and reads its settings in (null: nothing); vantro: the HTML
    // renderer's start and stop (null: the program's, from Vantro.dll).
    GfxServer(HWND parentWindow, int rowCount, DataMgrServer* data, ScriptServer* script, VantroHost* vantro = nullptr);
    ~GfxServer() override;
    GfxServer(const GfxServer&) = delete;
    GfxServer& operator=(const GfxServer&) = delete;

    // The live server, or null.
    static GfxServer* Instance();
    // The live server's data-manager resources and system values; null without them.
    static ResourceMgr* LiveResources();
    static ScriptValInt* LiveSystemValues();
    DataMgrServer* GetDataMgr() const { return data_; }
    ScriptServer* GetScriptServer() const { return script_; }

    virtual void Update();
    // Called before Init: the pet rows' and the global viewers' windows wait for
    // MakeDeferredWindows, so that the program's first window shows without waiting for them.
    void DeferWindows() { deferWindows_ = true; }
    void MakeDeferredWindows();
    bool Init() override;
    bool Shutdown() override;
    // The share of its time a 3D pre-render sleeps; each scene copies it when it starts one.
    virtual void SetPrerenderSleepRatio(float ratio) { config_.sleepRatio = ratio; }
    float GetPrerenderSleepRatio() const { return config_.sleepRatio; }
    // What a rendered frame depends on besides its scene's own description: the scene settings
    // (camera, lights, size, mode) and the data archives the models come from, as they stood when
    // the settings were read. Every frame cache carries it, so frames made before a data update
    // are never shown again.
    uint32_t RenderIdentity() const { return renderIdentity_; }
    // That identity for these settings and the "*.zip" archives of that folder (ending with '\'):
    // the settings a frame is rendered with, and every archive by name, size and last change.
    static uint32_t RenderIdentityOf(const SceneSettings& config, const std::string& dataFolder);

    // Timelines and scenes.
    bool PlayClip(GfxClip* clip, int row);
    bool PlugScene(Scene* scene, int kind, int row);
    void UnplugEntry(int row, int index);
    void StopRow(int row);
    void HideRowExtras(int row);
    // Forgets the timeline in every row that plays it; the row count.
    int ForgetClip(GfxClip* clip);
    bool PlayGlobalClip(int slot);
    bool DestroyScene(Scene* scene);
    GfxClip* GetGlobalClip() { return globalClip_.get(); }
    // The behaviours' stages over this server (both GfxBehStage), from Init to Shutdown; null
    // otherwise.
    BehStage* GetBehStage();
    FsmScript::SceneStage* GetSceneStage();

    // Rows and viewers.
    void CreatePetRow(int index, int id);
    // Row -1 adds to the global list; the slot is not used. Takes the viewer (deleted when its
    // window cannot be made).
    bool AddViewer(int row, int slot, int kind, SceneViewerBase* viewer);
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    const PetRow* GetRow(int row) const;
    const std::vector<ViewerEntry>& GetGlobalViewers() const { return global_; }

    // The one renderer: null while it is lent (or missing).
    Renderer3D* AcquireRenderer() override;
    void ReleaseRenderer() override;
    bool IsRendererLent() const { return lent_; }
    // The frames 3D scenes decoded from their caches, shared by every scene of the same content
    // and kept for the next play.
    GfxFrameSpills& FrameSpills() { return *frameSpills_; }

    SceneSettings& GetConfig() override { return config_; }
    ResourceMgr* Resources() override;
    HWND GetParentWindow() const { return parentWindow_; }

    // Showing and hiding: mode 0 puts every pet window on top, 2 shows the pets again (only the
    // windows that were visible at the last hide), any other mode hides them.
    void SetPetsVisible(int mode);
    bool ArePetsVisible() const { return petsVisible_; }
    void RaiseBubbles();

    // Following: a moved main viewer takes the viewers that follow it along.
    void SetFollowMain(SceneViewerBase* viewer, bool follow);
    void FollowMainViewer(SceneViewerBase* viewer);

    // Lookups.
    bool FindViewer(const SceneViewerBase* viewer, int* row, int* index) const;
    int RowOfViewer(const SceneViewerBase* viewer) const;
    // 0 also for a window that is no pet window.
    int RowOfWindow(HWND window) const;
    SceneViewerBase* FindViewerByKind(int row, int kind) const;
    // Rows 1 and 2 are partners: the main viewer of the other row.
    SceneViewerBase* GetPartnerViewer(const SceneViewerBase* viewer) const;
    void SetViewerDraggable(SceneViewerBase* viewer, bool locked);

    // Events of the pet windows go to the inspector once the shell installed one.
    void SetCmdInspector(GfxCmdInspector* inspector) { inspector_ = inspector; }
    // The fight's health bars the 3D scenes draw: the host they ask (null: no bars).
    void SetHealthHost(HealthHost* host) { health_ = host; }
    HealthHost* GetHealthHost() const { return health_; }
    void FireWindowEvent(HWND window, const char* eventName, WPARAM wParam, LPARAM lParam);

    // Frame observers on a row's main viewer.
    void SetRowFrameObserver(int row, SlotDataInspector* observer);
    bool HasRowFrameObserver(int row) const;
    // A 3D scene's first frame for the observers of row 0 (any thread).
    void FeedFrameObservers(Scene* scene, const void* pixels, int width, int height, int bytesPerPixel);

    // Snapshots of a row's main viewer (gfx/save/PictureSaving.h): its current picture saved
    // under fileName (an empty name: to the clipboard, false), or the animated GIF of the frame
    // cache of the 3D scene it shows. The backdrop goes under the pet when given. The animation
    // works at the cache's own size: scale is not used. False for a row without a main viewer
    // or a picture, and when nothing was written.
    bool SaveRowSnapshot(int row, const std::string& fileName, const GfxImage* backdrop);
    bool SaveRowAnimationGif(int row, const std::string& fileName, const GfxImage* backdrop, float scale);

    // The picture of a model resource rendered into a new buffer of width × height × 4 bytes
    // (the model's own size where 0 is given); false when there is no such model.
    bool RenderSwfToImage(std::vector<uint8_t>& image, const char* path, int width, int height, int* outWidth,
                          int* outHeight);
    // Sections for pictures. From pixels: w × h × bytesPerPixel bytes, rows in memory order; with
    // flip the rows are the picture's top row first and red and blue trade places.
    static bool CreateDibFromPixels(const void* pixels, int width, int height, int bytesPerPixel, HWND window,
                                    bool flip, DIBSection& out);
    // The current picture of a model resource at w × h (its own size where 0 is given), bottom-up.
    static bool LoadModelPictureToDib(ResourceMgr* resources, const char* name, HWND window, int width, int height,
                                      DIBSection& out);
    // A picture resource premultiplied by alpha, top-down. The resource is shared: its own bytes
    // are never changed, so every user gets the same premultiplied picture.
    static bool LoadPremultipliedToDib(ResourceMgr* resources, const char* name, HWND window, DIBSection& out);

    // The animation player's sound switch; a missing library gives silence. Players come from
    // outside/pelto/PeltoLibrary.h: models make theirs while they load.
    void EnablePlayerSound(int on);

private:
    ViewerEntry* Entry(int row, int index);
    ViewerEntry* MainEntry(int row);
    const ViewerEntry* MainEntry(int row) const;
    // Clears the entry's scene after its observer's end notice and OnUnplug.
    void FinishEntry(ViewerEntry& entry, int result);
    void UpdateGlobal(float now);
    void UpdateRows(float now);
    void DestroyViewers(std::vector<ViewerEntry>& entries);
    bool LoadSettings();
    bool CreateRenderer();

    // The rows' and global viewers' windows, made by Init or, deferred, by MakeDeferredWindows.
    void MakeWindows();

    HWND parentWindow_;
    int rowCount_;
    DataMgrServer* data_;
    ScriptServer* script_;
    bool deferWindows_ = false;
    VantroHost* vantro_;
    bool vantroReady_ = false;
    SceneSettings config_;
    uint32_t renderIdentity_ = 0;
    std::vector<PetRow> rows_;
    std::vector<ViewerEntry> global_;
    std::unique_ptr<GfxClip> globalClip_;
    // The behaviours' stage over this server, from Init to Shutdown.
    std::unique_ptr<GfxBehStage> stage_;
    float globalStart_ = 0.0f;
    Renderer3D* renderer_ = nullptr;
    bool lent_ = false;
    GfxCmdInspector* inspector_ = nullptr;
    HealthHost* health_ = nullptr;
    std::unique_ptr<fund::lock::critical_section> lock_;
    std::unique_ptr<GfxFrameSpills> frameSpills_;
    bool petsVisible_ = false;
};
