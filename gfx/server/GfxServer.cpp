/*
 * Owns the pet windows and the global viewers, and advances the scenes they show. Init reads the
 * settings, makes the windows and the renderer; Update is the tick; Shutdown takes things down
 * again. A row borrows its timeline: PlayClip starts it, Evaluate calls back into PlugScene to put
 * due scenes into viewers, and the row drops it once nothing is pending or showing. Global scenes
 * differ, as the server owns their timeline and deletes each scene when it ends. Viewer entries
 * hold plain scene pointers, so they must be cleared before a scene is deleted.
 */
#include "gfx/server/GfxServer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/data/ArchiveCRC32.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/FundLock.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysLibCache.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/cache/GfxBuffer.h"
#include "gfx/server/Scene.h"
#include "gfx/server/GfxBehStage.h"
#include "gfx/server/GfxClip.h"
#include "gfx/server/GfxObjCreator.h"
#include "gfx/server/GfxResourceLoader.h"
#include "gfx/server/SceneViewer.h"
#include "gfx/server/SceneViewerUI.h"
#include "gfx/server/VantroHost.h"
#include "outside/felbix3d/Renderer3D.h"

namespace {

// Set by the constructor, so the newest server is the one that Instance returns.
GfxServer* gInstance = nullptr;

const char kRendererDll[] = "FELBIX.dll";

// Graphics time: the system tick count in seconds.
float Now()
{
    // Dividing as float keeps the fraction: 1500 ticks give 1.5.
    return static_cast<float>(GetTickCount()) / 1000.0f;
}

void LogError(const char* text)
{
    Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "%s\n", text);
}

// A random position in the middle half of a span.
int MiddleHalf(int span)
{
    const int half = span / 2;
    // For a span of 1920, half is 960, so the result lies from 480 to 1439. The test avoids a
    // remainder by zero for spans of 0 and 1.
    return (half > 0 ? std::rand() % half : 0) + span / 4;
}

}  // namespace

GfxServer::GfxServer(HWND parentWindow, int rowCount, DataMgrServer* data, ScriptServer* script, VantroHost* vantro)
    : parentWindow_(parentWindow),
      rowCount_(rowCount),
      data_(data),
      script_(script),
      vantro_(vantro),
      lock_(std::make_unique<fund::lock::critical_section>()),
      frameSpills_(std::make_unique<GfxFrameSpills>())
{
    // The server can be found from here on, but it has no windows, stage or renderer until Init.
    gInstance = this;
}

GfxServer::~GfxServer()
{
    // A server that was never shut down still owns its windows.
    DestroyViewers(global_);
    for (PetRow& row : rows_)
        DestroyViewers(row.viewers);
    // A newer server may have taken the place; its pointer must stay.
    if (gInstance == this)
        gInstance = nullptr;
}

GfxServer* GfxServer::Instance()
{
    return gInstance;
}

ResourceMgr* GfxServer::LiveResources()
{
    return gInstance != nullptr ? gInstance->Resources() : nullptr;
}

ResourceMgr* GfxServer::Resources()
{
    // Null when the server was built without a data server, so callers must test the result.
    return data_ != nullptr ? data_->GetResourceMgr() : nullptr;
}

ScriptValInt* GfxServer::LiveSystemValues()
{
    ScriptServer* script = gInstance != nullptr ? gInstance->script_ : nullptr;
    return script != nullptr ? &script->GetSysValues() : nullptr;
}

BehStage* GfxServer::GetBehStage()
{
    // Null before Init has made the stage and again after Shutdown.
    return stage_.get();
}

FsmScript::SceneStage* GfxServer::GetSceneStage()
{
    return stage_.get();
}

bool GfxServer::Init()
{
    if (ResourceMgr* resources = data_ != nullptr ? data_->GetResourceMgr() : nullptr)
        resources->AddLoader(new GfxResourceLoader);
    if (script_ != nullptr)
        script_->AddCreator(new GfxObjCreator);

    // The flag survives a failure further down, so a second Init does not start the renderer host
    // twice and Shutdown still stops it.
    if (!vantroReady_) {
        VantroHost& vantro = vantro_ ? *vantro_ : VantroHost::Program();
        if (!vantro.Initialize(GetModuleHandleA(nullptr))) {
            LogError("GfxServer: the HTML renderer cannot start");
            return false;
        }
        vantroReady_ = true;
    }

    // Must come before the windows are made: AddViewer places and sizes them from these settings.
    if (!LoadSettings())
        return false;

    // When deferred, there are no rows yet, so PlayClip refuses every row until
    // MakeDeferredWindows has run.
    if (!deferWindows_)
        MakeWindows();
    globalClip_ = std::make_unique<GfxClip>();
    // Set by hand because Start, which would prepare scenes and reach this state, is not called
    // for the global timeline.
    globalClip_->SetState(GfxClip::kReady);
    globalStart_ = Now();
    // From now on behaviours given the stage play on these rows.
    stage_ = std::make_unique<GfxBehStage>(*this);

    SetPetsVisible(0);
    petsVisible_ = true;
    lent_ = false;
    // If this fails, what was made above stays in place until Shutdown.
    return CreateRenderer();
}

void GfxServer::MakeWindows()
{
    for (int i = 0; i < rowCount_; ++i)
        CreatePetRow(i, i);
    for (int slot = 0; slot < kGlobalViewers; ++slot)
        AddViewer(-1, slot, kKind2D, new SceneViewer);
}

void GfxServer::MakeDeferredWindows()
{
    if (!deferWindows_)
        return;
    // Cleared first, so a second call makes no second set of windows. Call this after Init, which
    // reads the settings the windows are placed by.
    deferWindows_ = false;
    MakeWindows();
}

bool GfxServer::LoadSettings()
{
    try {
        CTextRes config("config.zip", "config.txt");
        ReadSceneSettings(config.GetText(), config_);
        // CTextRes reports failure by throwing a C string, which is why the handler takes const
        // char*.
        config.Release();
    } catch (const char* what) {
        Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed,
            "GfxServer: no scene settings (config.txt of config.zip): %s\n", what ? what : "");
        return false;
    }
    RECT area = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // The work area leaves out the taskbar. If the query fails the rectangle stays zero, and so do
    // both sizes.
    config_.workWidth = area.right - area.left;
    config_.workHeight = area.bottom - area.top;
    renderIdentity_ = RenderIdentityOf(config_, data_ != nullptr ? data_->GetDataFolder() : std::string());
    return true;
}

namespace {

template <typename T>
void AddToCrc(ArchiveCRC32& crc, const T& value)
{
    // Feeds the bytes as they lie in memory, so T must be a plain value; a pointer or padding
    // inside it could change the sum between runs.
    crc.Write(&value, static_cast<int>(sizeof value));
}

}  // namespace

uint32_t GfxServer::RenderIdentityOf(const SceneSettings& config, const std::string& dataFolder)
{
    // The sum depends on the order of the writes, so moving, adding or removing one changes the
    // identity even when the settings are the same.
    ArchiveCRC32 crc;
    crc.Open(nullptr, false, 0);
    AddToCrc(crc, config.fps);
    AddToCrc(crc, config.view);
    AddToCrc(crc, config.mode);
    AddToCrc(crc, config.width);
    AddToCrc(crc, config.height);
    AddToCrc(crc, config.smooth);
    for (const SceneLight& light : config.lights) {
        AddToCrc(crc, light.position);
        AddToCrc(crc, light.lookAt);
        AddToCrc(crc, light.diffuse);
        AddToCrc(crc, light.power);
    }
    std::vector<SysDirItem> archives;
    // With no folder, or one that cannot be listed, the sum covers the settings alone.
    if (!dataFolder.empty() && ListFolder(dataFolder, "*.zip", archives)) {
        // A folder listing has no guaranteed order, and the same archives must give the same sum.
        std::sort(archives.begin(), archives.end(),
                  [](const SysDirItem& a, const SysDirItem& b) { return a.name < b.name; });
        for (const SysDirItem& archive : archives) {
            // The extra byte is the closing zero, which separates the name from the size that
            // follows: "a.zip" is fed as 6 bytes.
            crc.Write(archive.name.c_str(), static_cast<int>(archive.name.size() + 1));
            AddToCrc(crc, archive.size);
            AddToCrc(crc, archive.writeTime);
        }
    }
    return crc.GetCRC();
}

bool GfxServer::CreateRenderer()
{
    FARPROC create = GetDllProc(kRendererDll, "Create");
    if (!create) {
        LogError("GfxServer: FELBIX.dll cannot be loaded or lacks \"Create\"");
        return false;
    }
    renderer_ = ProcAs<Renderer3DCreateFn>(create)();
    if (!renderer_)
        LogError("GfxServer: FELBIX.dll made no renderer");
    return renderer_ != nullptr;
}

bool GfxServer::Shutdown()
{
    // The stage goes first, as it holds a reference to this server and its calls act on the rows
    // and the global timeline.
    stage_.reset();
    if (globalClip_) {
        ForgetClip(globalClip_.get());
        // The viewers go before the timeline that owns their scenes, so no entry is left pointing
        // at a deleted scene.
        DestroyViewers(global_);
        globalClip_.reset();
    }
    for (PetRow& row : rows_) {
        DestroyViewers(row.viewers);
        // The row only borrowed the timeline, so the pointer is dropped and nothing is deleted.
        row.clip = nullptr;
    }
    // A renderer that is lent out is not destroyed, since its borrower may still be using it.
    // Otherwise the library that made the object also frees it.
    if (!lent_ && renderer_) {
        if (FARPROC destroy = GetDllProc(kRendererDll, "Destroy"))
            ProcAs<Renderer3DDestroyFn>(destroy)(renderer_);
        renderer_ = nullptr;
    }
    lent_ = false;
    frameSpills_->Clear();
    if (vantroReady_) {
        (vantro_ ? *vantro_ : VantroHost::Program()).Uninitialize();
        vantroReady_ = false;
    }
    return true;
}

void GfxServer::DestroyViewers(std::vector<ViewerEntry>& entries)
{
    for (ViewerEntry& entry : entries) {
        if (!entry.viewer)
            continue;
        // Scenes are left alone here: they belong to their timelines, not to the viewers.
        entry.viewer->DestroyWnd();
        delete entry.viewer;
    }
    entries.clear();
}

// --- one tick ---

void GfxServer::Update()
{
    // Rows update before their timelines are evaluated, so a viewer freed in this tick can take
    // the next due scene at once. A scene plugged into a row gets its first Update in the next
    // tick.
    const float now = Now();
    UpdateGlobal(now);
    UpdateRows(now);
    for (PetRow& row : rows_) {
        GfxClip* clip = row.clip;
        if (!clip)
            continue;
        clip->Evaluate(now - row.startTime);
        // A scene that is not due, or that found no viewer, keeps the timeline playing.
        if (clip->PendingCount() != 0)
            continue;
        const bool showing = std::any_of(row.viewers.begin(), row.viewers.end(), [clip](const ViewerEntry& entry) {
            return entry.scene && clip->Contains(entry.scene);
        });
        // The timeline is marked finished and let go, but not deleted: its owner reads the state.
        if (!showing) {
            clip->SetState(GfxClip::kFinished);
            row.clip = nullptr;
        }
    }
}

void GfxServer::UpdateGlobal(float now)
{
    if (globalClip_) {
        // Every pending global scene goes to its slot's viewer at once, whatever its time.
        const std::vector<GfxClip::Key> pending = globalClip_->GetPending();
        // The loop walks a copy because RemovePending and DestroyScene change the list.
        for (const GfxClip::Key& key : pending) {
            Scene* scene = key.scene;
            // A scene without a usable slot is skipped and stays pending.
            if (!scene || scene->GetSlot() < 0 || scene->GetSlot() >= static_cast<int>(global_.size()))
                continue;
            const int slot = scene->GetSlot();
            // Playing the timeline again makes a showing scene pending too; it runs on here
            // without a restart.
            if (global_[slot].scene == scene)
                continue;
            globalClip_->RemovePending(scene);
            // The slot's former scene is deleted, not just taken off, so it will not return when
            // the timeline is replayed.
            if (global_[slot].scene)
                DestroyScene(global_[slot].scene);
            ViewerEntry& entry = global_[slot];
            entry.scene = scene;
            entry.viewer->Show(false, false);
            entry.followsMain = false;
            entry.plugTime = now;
            scene->Attach(entry.viewer);
        }
    }
    for (ViewerEntry& entry : global_) {
        Scene* scene = entry.scene;
        // An Update result of 0 means the scene has ended; any other value keeps it in the viewer.
        if (!scene || scene->Update(entry.viewer, now - entry.plugTime) != 0)
            continue;
        scene->OnUnplug();
        // Unlike a row's scene, an ended global scene is deleted along with its key.
        DestroyScene(scene);
        entry.scene = nullptr;
    }
}

void GfxServer::UpdateRows(float now)
{
    for (PetRow& row : rows_) {
        for (ViewerEntry& entry : row.viewers) {
            Scene* scene = entry.scene;
            if (!scene)
                continue;
            // Without a timeline the scene may already be deleted, so the pointer is dropped
            // without calling anything on it.
            if (!row.clip) {
                entry.scene = nullptr;
                continue;
            }
            const int result = scene->Update(entry.viewer, now - entry.plugTime);
            if (entry.observer && scene->GetKind() == kKind3D) {
                // For a 3D scene, result 2 is the case whose pixels go to the observer.
                if (result == 2) {
                    // A tick that drew no frame has nothing to show.
                    if (const void* pixels = scene->GetFramePixels())
                        entry.observer->OnFrameData(scene->GetFrameNumber(), pixels);
                } else if (result == 0) {
                    // The end notice reads the scene's text and size, so it goes out before the
                    // scene is unplugged. The scene itself stays with its timeline.
                    entry.observer->OnFrameInfo(scene->GetText().c_str(), static_cast<int>(scene->GetWidth()),
                                                static_cast<int>(scene->GetHeight()), 4, false, true);
                    scene->OnUnplug();
                    entry.scene = nullptr;
                }
            } else if (result == 0) {
                scene->OnUnplug();
                entry.scene = nullptr;
            }
        }
    }
}

// --- timelines and scenes ---

bool GfxServer::PlayClip(GfxClip* clip, int row)
{
    if (!clip || row < 0 || row >= GetRowCount() || clip->GetState() != GfxClip::kReady)
        return false;
    PetRow& target = rows_[row];
    if (target.clip) {
        // The old timeline must still be set here, because UnplugEntry calls OnUnplug only while
        // the row has one.
        for (int i = 0; i < static_cast<int>(target.viewers.size()); ++i)
            UnplugEntry(row, i);
        // UnplugEntry hides a viewer only if it held a scene; this also hides a bubble window that
        // was left open without one.
        for (ViewerEntry& entry : target.viewers)
            if (entry.kind == kKindBubble)
                entry.viewer->Show(false, false);
        target.clip->SetState(GfxClip::kFinished);
        target.clip = nullptr;
    }
    clip->SetRow(row);
    target.clip = clip;
    clip->Play();
    // Key times count from here: a key at 2 falls due two seconds later.
    target.startTime = Now();
    return true;
}

bool GfxServer::PlugScene(Scene* scene, int kind, int row)
{
    if (!scene || row < 0 || row >= GetRowCount() || !rows_[row].clip)
        return false;
    std::vector<ViewerEntry>& entries = rows_[row].viewers;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (entries[i].kind != kind)
            continue;
        // The viewer's former scene is unplugged before its entry is overwritten, so it still gets
        // its OnUnplug.
        UnplugEntry(row, i);
        ViewerEntry& entry = entries[i];
        SceneViewerBase* viewer = entry.viewer;
        // The main viewer stays on screen across the change of scene; the others are hidden first.
        if (entry.kind != kKind3D)
            viewer->Show(false, false);
        entry.scene = scene;
        entry.followsMain = false;
        entry.plugTime = Now();
        const int sceneKind = scene->GetKind();
        if (sceneKind == kKindBubble) {
            if (auto* bubble = dynamic_cast<SceneViewerUI*>(viewer))
                bubble->SetSkin(config_.skin);
            entry.followsMain = true;
        } else if (sceneKind != kKindEffect) {
            viewer->SetDragLeft(true);
        }
        // Comes before the placement below, which reads the viewer's position and size as the
        // attached scene left them.
        scene->Attach(viewer);
        if (sceneKind == kKindBubble) {
            if (const ViewerEntry* main = MainEntry(row)) {
                POINT at = {viewer->GetX(), viewer->GetY()};
                // The place beside the main picture may lie partly off screen, so it is clamped
                // before use. Without a main viewer the bubble keeps its own position.
                PlaceWindowNear(main->viewer->GetPictureRect(), viewer->GetHwnd(), false, &at);
                int x = at.x;
                int y = at.y;
                ClampIntoWorkArea(&x, &y, viewer->GetWidth(), viewer->GetHeight());
                viewer->SetPos(x, y);
                viewer->ApplyRect();
            }
            return true;
        }
        if (sceneKind == kKind3D) {
            // The begin notice precedes every frame UpdateRows passes on; its flags are true,
            // false, and those of the end notice false, true.
            if (entry.observer)
                entry.observer->OnFrameInfo(scene->GetText().c_str(), static_cast<int>(scene->GetWidth()),
                                            static_cast<int>(scene->GetHeight()), 4, true, false);
            entry.cachePath = scene->GetCachePath();
        }
        return true;
    }
    // Reached when the row has no viewer of that kind. The scene stays pending, so Evaluate tries
    // again, and this is logged again, on each tick.
    Log(LogLevel::kWarning, LogTag::kNone, ConsoleColor::kDefault, "can not plug scene:%s\r\n",
        scene->GetText().c_str());
    return false;
}

void GfxServer::UnplugEntry(int row, int index)
{
    ViewerEntry* entry = Entry(row, index);
    if (!entry)
        return;
    // Without a timeline the scene may no longer exist, so only the pointer is cleared.
    if (rows_[row].clip && entry->scene) {
        entry->scene->OnUnplug();
        if (entry->scene->GetKind() != kKind3D)
            entry->viewer->Show(false, false);
    }
    entry->scene = nullptr;
}

void GfxServer::StopRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    PetRow& target = rows_[row];
    for (int i = 0; i < static_cast<int>(target.viewers.size()); ++i) {
        UnplugEntry(row, i);
        // UnplugEntry leaves the main viewer and empty viewers visible, so each window is hidden
        // here as well.
        target.viewers[i].viewer->Show(false, false);
    }
    // Done after the loop, since UnplugEntry needs the row's timeline to notify the scenes.
    if (target.clip) {
        target.clip->SetState(GfxClip::kFinished);
        target.clip = nullptr;
    }
}

void GfxServer::HideRowExtras(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    // Only windows are hidden; the scenes stay plugged and go on updating.
    for (ViewerEntry& entry : rows_[row].viewers)
        if (entry.kind != kKind3D)
            entry.viewer->Show(false, false);
}

int GfxServer::ForgetClip(GfxClip* clip)
{
    for (PetRow& row : rows_) {
        // A null clip matches no row. For a match neither OnUnplug nor a state change follows, as
        // the timeline may be on its way out.
        if (!clip || row.clip != clip)
            continue;
        row.clip = nullptr;
        // The timeline's scenes go with it: no viewer may keep one to be updated later.
        for (ViewerEntry& entry : row.viewers)
            if (entry.scene && clip->Contains(entry.scene))
                entry.scene = nullptr;
    }
    return GetRowCount();
}

bool GfxServer::PlayGlobalClip(int slot)
{
    // The slot is only checked against the range: Play makes the keys of all slots pending.
    if (slot < 0 || slot >= kGlobalViewers || !globalClip_)
        return false;
    globalClip_->Play();
    globalStart_ = Now();
    return true;
}

bool GfxServer::DestroyScene(Scene* scene)
{
    if (!scene)
        return true;
    // The viewers let go first, so none is left holding the pointer after the delete below.
    for (ViewerEntry& entry : global_)
        if (entry.scene == scene)
            entry.scene = nullptr;
    if (!globalClip_)
        return true;
    const std::vector<GfxClip::Key>& pending = globalClip_->GetPending();
    if (std::any_of(pending.begin(), pending.end(), [scene](const GfxClip::Key& key) { return key.scene == scene; })) {
        scene->OnUnplug();
        globalClip_->RemovePending(scene);
    }
    // Only a scene of the global timeline is deleted. One that belongs to another timeline keeps
    // its owner and is merely taken off the global viewers.
    if (globalClip_->Contains(scene)) {
        globalClip_->RemoveKey(scene);
        scene->Reset();
        delete scene;
    }
    return true;
}

// --- rows and viewers ---

void GfxServer::CreatePetRow(int index, int id)
{
    if (index < 0)
        return;
    // Gaps are filled with empty rows: index 3 in an empty list makes four.
    while (GetRowCount() <= index)
        rows_.emplace_back();
    // Taken after the list has grown, because growing may move the rows and leave an earlier
    // reference dangling.
    PetRow& row = rows_[index];
    row.id = id;
    row.clip = nullptr;
    auto* main = new SceneViewer;
    main->EnableGestures(id == 1);
    // AddViewer takes over each viewer, including when it fails, so nothing needs to be deleted
    // here.
    AddViewer(index, 0, kKind3D, main);
    AddViewer(index, 0, kKind2D, new SceneViewer);
    AddViewer(index, 0, kKindBubble, new SceneViewerUI);
    AddViewer(index, 0, kKindEffect, new SceneViewer);
}

bool GfxServer::AddViewer(int row, int, int kind, SceneViewerBase* viewer)
{
    if (!viewer)
        return false;
    std::vector<ViewerEntry>* list = nullptr;
    // Row -1 stands for the global viewers; any other row must already exist.
    if (row == -1)
        list = &global_;
    else if (row >= 0 && row < GetRowCount())
        list = &rows_[row].viewers;
    if (!list || !viewer->Create(parentWindow_)) {
        // The viewer was handed over by the caller, so the failing path has to free it.
        delete viewer;
        return false;
    }
    const int x = MiddleHalf(config_.workWidth);
    const int y = MiddleHalf(config_.workHeight);
    char title[32];
    std::snprintf(title, sizeof(title), "%d %d", row, kind);
    viewer->SetText(title);
    viewer->StoreRect(x, y, config_.width, config_.height);
    // A viewer starts hidden.
    viewer->Show(false, false);
    ViewerEntry entry;
    entry.viewer = viewer;
    entry.kind = kind;
    entry.row = row;
    entry.x = x;
    entry.y = y;
    // Growing the list may move its entries, so pointers obtained from Entry or MainEntry must not
    // be kept across this call.
    list->push_back(entry);
    return true;
}

const GfxServer::PetRow* GfxServer::GetRow(int row) const
{
    return row >= 0 && row < GetRowCount() ? &rows_[row] : nullptr;
}

GfxServer::ViewerEntry* GfxServer::Entry(int row, int index)
{
    if (row < 0 || row >= GetRowCount() || index < 0 || index >= static_cast<int>(rows_[row].viewers.size()))
        return nullptr;
    return &rows_[row].viewers[index];
}

GfxServer::ViewerEntry* GfxServer::MainEntry(int row)
{
    // Reuses the const search; dropping const is allowed because this object is not const here.
    return const_cast<ViewerEntry*>(static_cast<const GfxServer*>(this)->MainEntry(row));
}

const GfxServer::ViewerEntry* GfxServer::MainEntry(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    // The first 3D viewer counts as the row's main one; null when the row has none.
    for (const ViewerEntry& entry : rows_[row].viewers)
        if (entry.kind == kKind3D)
            return &entry;
    return nullptr;
}

Renderer3D* GfxServer::AcquireRenderer()
{
    // One borrower at a time: a second call gets null until ReleaseRenderer, so the caller must
    // test the result.
    if (lent_ || !renderer_)
        return nullptr;
    lent_ = true;
    return renderer_;
}

void GfxServer::ReleaseRenderer()
{
    // The holder is not checked, so only a caller that got a renderer from AcquireRenderer may
    // call this.
    lent_ = false;
}
