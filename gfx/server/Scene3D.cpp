/*
 * Renders a scene's drawables once into a cache file on a worker thread, then plays the cached
 * frames into a viewer. Prepare either finds a finished cache or borrows the renderer and starts
 * the thread, whose closing message reaches OnMessage; there the thread is joined, the renderer
 * returned and the waiting window told. Attach then opens the cache by the path and checksum that
 * Prepare left in job_, and Update copies one frame per call. Reset breaks off a render, and
 * Restart also clears a failure so that Prepare may try again.
 */
#include "gfx/server/Scene3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "common/picture/WholePixels.h"
#include "foundation/data/ArchiveCRC32.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/SysUtil.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/HealthHost.h"
#include "gfx/server/SceneViewerBase.h"

namespace {

// The shadow picture of "images/shadow.img" in "ui.zip": u32 width, u32 height, then one alpha
// byte per pixel. Read once per process; a damaged entry gives no shadow.
struct Shadow {
    // Set before the read is tried, so a missing or damaged entry is not looked up again on later
    // ticks.
    bool loaded = false;
    int width = 0;
    int height = 0;
    // Stays empty when no valid picture was read, which is what DrawShadowOn tests.
    std::vector<uint8_t> alphas;
};

Shadow& TheShadow()
{
    static Shadow shadow;
    if (shadow.loaded)
        return shadow;
    shadow.loaded = true;
    int size = 0;
    unsigned char* bytes = ReadArchiveEntry("ui.zip", "images/shadow.img", &size);
    if (!bytes)
        return shadow;
    if (size >= 8) {
        const uint32_t w =
            uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        const uint32_t h =
            uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
        // The product is taken in 64 bits, so huge sides cannot wrap round to a matching size; a
        // 100 × 20 picture needs exactly 2008 bytes.
        if (uint64_t(w) * h == uint64_t(size) - 8 && w > 0 && h > 0) {
            shadow.width = static_cast<int>(w);
            shadow.height = static_cast<int>(h);
            shadow.alphas.assign(bytes + 8, bytes + size);
        }
    }
    delete[] bytes;
    return shadow;
}

// Null unless the picture exists with four bytes per pixel, because callers write whole 32-bit
// values through the pointer.
uint32_t* PicturePixels(SceneViewerBase* viewer)
{
    DIBSection& picture = viewer->GetPicture();
    if (picture.IsEmpty() || picture.BytesPerPixel() != 4)
        return nullptr;
    return picture.Pixels();
}

}  // namespace

Scene3D::Scene3D(int kind) : Scene(kind) {}

Scene3D::~Scene3D()
{
    // The thread runs on this object's members: it goes first.
    CThreadImpl<Scene3D>::Stop();
    ReleaseRenderer();
    KillTimer(kRetryTimer);
    Destroy();
}

int Scene3D::FrameTiming()
{
    return static_cast<int>(cache_.Header().fps);
}

// Serialises the scene into a checksum archive opened on no file, then adds the server's render
// identity. Without a server the sum covers the description alone.
uint32_t Scene3D::ContentCrc()
{
    ArchiveCRC32 crc;
    crc.Open(nullptr, false, 0);
    Serialize(crc);
    // Frames depend on the settings and the models too, which the description does not hold.
    if (GfxServer* server = GfxServer::Instance()) {
        const uint32_t identity = server->RenderIdentity();
        crc.Write(&identity, static_cast<int>(sizeof identity));
    }
    return crc.GetCRC();
}

std::string Scene3D::CachePathFor(uint32_t contentCrc)
{
    std::string folder;
    if (ScriptValInt* values = GfxServer::LiveSystemValues())
        folder = values->GetString(kSysCacheFolder, "");
    // Without the cache folder there is nowhere to keep frames: never a name relative to
    // whatever the current folder is.
    if (folder.empty())
        return std::string();
    // The folder is joined as it stands, so its value has to end with a separator; the checksum is
    // written in decimal, as in "305419896.dat".
    return folder + std::to_string(contentCrc) + ".dat";
}

std::string Scene3D::GetCachePath()
{
    std::string path;
    uint32_t crc = 0;
    // Asked of the job, not computed anew, so it names the file Prepare chose even if the content
    // has changed since.
    job_.GetIdentity(path, crc);
    return path;
}

// The window receives both the retry timer and the thread's end message, so it has to exist before
// either is started.
void Scene3D::EnsureWindow()
{
    if (GetHwnd())
        return;
    GfxServer* server = GfxServer::Instance();
    WndObject::Create(server ? server->GetParentWindow() : nullptr);
}

// True means the waiting window gets a message, now or later, unless Reset intervenes; false means
// none is sent. A call made while work is under way keeps the window of the earlier call.
bool Scene3D::Prepare(HWND window)
{
    // Still at work from an earlier call: the timeline hears from this scene when it is done.
    if (HasThread() || retrying_)
        return true;
    if (failed_)
        return false;
    GfxServer* server = GfxServer::Instance();
    if (!server)
        return false;
    waiting_ = window;
    // The cache is named after the content, so scenes of one text but other drawables never
    // share, overwrite or keep rendering each other's file.
    const uint32_t crc = ContentCrc();
    const std::string path = CachePathFor(crc);
    if (path.empty())
        return false;
    job_.SetIdentity(path, crc);
    job_.SetSleepRatio(server->GetPrerenderSleepRatio());

    if (cache_.Open(path, true, crc)) {
        // A render feeds the observers from OnFirstFrame; a cache hit renders nothing, so the
        // first frame is read here for them alone.
        if (server->HasRowFrameObserver(GetRow())) {
            std::vector<uint8_t> first(cache_.FrameSize());
            if (cache_.ReadNextFrame(first.data(), first.size()))
                server->FeedFrameObservers(this, first.data(), int(cache_.Header().width), int(cache_.Header().height),
                                           4);
        }
        cache_.Close();
        prepared_ = true;
        Complete(true);
        return true;
    }
    cache_.Close();
    EnsureWindow();
    if (!GetHwnd())
        return false;
    if (Renderer3D* renderer = server->AcquireRenderer())
        return StartRender(renderer);
    // Lent to another borrower, which may belong to another timeline: ask again shortly, so this
    // timeline is never left waiting for a message nobody sends.
    retrying_ = true;
    tries_ = 0;
    SetTimer(kRetryTimer, kRetryMilliseconds);
    return true;
}

// Takes over a renderer already acquired. On true it is returned after the thread has been joined;
// on false it is already back with the server.
bool Scene3D::StartRender(Renderer3D* renderer)
{
    GfxServer* server = GfxServer::Instance();
    renderer_ = renderer;
    // Copied before the thread starts, so later changes to the server's settings do not reach a
    // running render.
    settings_ = server->GetConfig();
    renderWidth_ = static_cast<int>(GetWidth());
    renderHeight_ = static_cast<int>(GetHeight());
    // Reset while no thread is running; once Start succeeds the drawables belong to the render
    // thread.
    GetRootDrawObj().Reset();
    if (Start())
        return true;
    // No thread: the renderer goes back at once, and the preparation has failed.
    ReleaseRenderer();
    failed_ = true;
    // Forgotten without a message, since the false result tells Prepare's caller. OnTimer has no
    // such caller, so it puts the window back and reports the failure itself.
    waiting_ = nullptr;
    return false;
}

// Clearing the pointer first makes one borrow give one return, however often this is called. The
// render thread must have ended before.
void Scene3D::ReleaseRenderer()
{
    if (!renderer_)
        return;
    renderer_ = nullptr;
    if (GfxServer* server = GfxServer::Instance())
        server->ReleaseRenderer();
}

void Scene3D::Complete(bool prepared)
{
    // lParam carries this object's address as a Scene3D, so the receiver can tell which scene is
    // meant.
    if (waiting_)
        PostMessageRetry(waiting_, kClipPrepareNextMessage, prepared ? 1 : 0, reinterpret_cast<LPARAM>(this));
    waiting_ = nullptr;
}

void Scene3D::OnTimer(int id)
{
    // A tick still queued when the timer was killed finds retrying_ false and is dropped.
    if (id != static_cast<int>(kRetryTimer) || !retrying_)
        return;
    GfxServer* server = GfxServer::Instance();
    Renderer3D* renderer = server ? server->AcquireRenderer() : nullptr;
    if (renderer) {
        KillTimer(kRetryTimer);
        retrying_ = false;
        const HWND waiting = waiting_;
        if (!StartRender(renderer)) {
            waiting_ = waiting;
            Complete(false);
        }
        return;
    }
    // With 150 tries 200 ms apart the wait ends after about 30 seconds; without a server it ends
    // at the next tick.
    if (++tries_ < kRendererTries && server)
        return;
    KillTimer(kRetryTimer);
    retrying_ = false;
    failed_ = true;
    Complete(false);
}

unsigned Scene3D::ThreadMain()
{
    const bool complete = job_.Run(*this, renderer_, settings_, renderWidth_, renderHeight_, stop, this);
    // The result travels only in the message; prepared_ and failed_ are set by OnMessage after the
    // join, so they need no lock.
    PostMessageRetry(GetHwnd(), kSceneRenderedMessage, complete ? 1 : 0, 0);
    return 0;
}

void Scene3D::TimeRange(float& start, float& end)
{
    GetRootDrawObj().TimeRange(start, end);
}

void Scene3D::Render(Renderer3D* renderer, RenderContext context)
{
    GetRootDrawObj().Render(renderer, context);
}

// Runs on the render thread, so the observers are fed from there, unlike on a cache hit.
void Scene3D::OnFirstFrame(const void* pixels, int width, int height)
{
    if (GfxServer* server = GfxServer::Instance())
        server->FeedFrameObservers(this, pixels, width, height, 4);
}

bool Scene3D::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A late message of a render that Reset already stopped finds nothing to finish.
    if (msg == kSceneRenderedMessage && HasThread()) {
        // The thread may still be between posting and returning; joining it ensures that nothing
        // uses the renderer when it goes back.
        CThreadImpl<Scene3D>::Stop();
        ReleaseRenderer();
        prepared_ = wParam != 0;
        failed_ = !prepared_;
        Complete(prepared_);
        return true;
    }
    return WndObject::OnMessage(msg, wParam, lParam, result);
}

int Scene3D::Attach(SceneViewerBase* viewer)
{
    // Fractions left over from an earlier play would otherwise shift the first step of this one.
    restX_ = restY_ = 0.0f;
    // The window in front now stays the reference for window-relative moves during the whole play,
    // even if another comes forward.
    foreground_ = GetForegroundWindow();
    viewer_ = viewer;
    frameNumber_ = 0;
    framePixels_ = nullptr;
    if (!viewer)
        return 0;
    // Read before SetSize below, so MoveViewer wraps by half the size the viewer had on arrival.
    attachWidth_ = viewer->GetWidth();
    attachHeight_ = viewer->GetHeight();
    std::string path;
    uint32_t crc = 0;
    job_.GetIdentity(path, crc);
    // A cache that opens but gets no spill file counts as not open.
    const bool open = cache_.Open(path, true, crc) && OpenSpill();
    if (!open) {
        cache_.Close();
        records_ = 0;
        return 0;
    }
    if (cache_.Header().frames > 0) {
        prepared_ = true;
        viewer->SetSize(static_cast<int>(GetWidth()), static_cast<int>(GetHeight()));
        viewer->ApplyRect();
        viewer->Show(true, false);
    }
    records_ = frame_.SetFrameCount(static_cast<int32_t>(cache_.Header().frames));
    return records_;
}

bool Scene3D::OpenSpill()
{
    // Another scene of this content (playing now, or played a moment ago) may have inflated the
    // frames already: they are read back instead of inflated again.
    GfxServer* server = GfxServer::Instance();
    const std::string key = cache_.SpillKey();
    if (server)
        if (std::shared_ptr<GfxFrameSpill> spill = server->FrameSpills().Find(key))
            if (cache_.ShareSpill(std::move(spill)))
                return true;
    std::string name;
    if (!MakeTempFileName(name) || !cache_.CreateSpillFile(name))
        return false;
    // Registered under the key so that later scenes with the same frames find it.
    if (server)
        server->FrameSpills().Keep(key, cache_.Spill());
    return true;
}

// Applies one record's movement: towards a target while steps are left, otherwise by a relative
// step, otherwise not at all.
void Scene3D::MoveViewer(SceneViewerBase* viewer, const FrameControl::FrameRecord& record)
{
    GfxServer* server = GfxServer::Instance();
    if (!server)
        return;
    const SceneSettings& config = server->GetConfig();
    const int workWidth = config.workWidth;
    const int workHeight = config.workHeight;
    const int w = viewer->GetWidth();
    const int h = viewer->GetHeight();
    int x = viewer->GetX();
    int y = viewer->GetY();
    if (record.stepsLeft > 0) {
        float targetX, targetY;
        RECT r = {};
        if (record.mode != 0 && foreground_ && GetWindowRect(foreground_, &r)) {
            const float sw = float(config.width), sh = float(config.height);
            // 0 puts the centre half a scene width left of the window and 100 half a width right
            // of it: for a window from 100 to 500 and a width of 200, targets 0, 50 and 100 give
            // 0, 300 and 600.
            targetX = r.left - sw / 2 + (float(r.right - r.left) + sw) * record.targetX / 100.0f;
            targetY = r.top - sh / 2 + (float(r.bottom - r.top) + sh) * record.targetY / 100.0f;
        } else {
            const float sw = float(config.width), sh = float(config.height);
            // Here 0 and 100 keep the scene just inside the work area: with a work width of 1920
            // and a width of 200, 50 gives 0.5 × 1720 + 100 = 960.
            targetX = record.targetX / 100.0f * (workWidth - sw) + sw / 2;
            targetY = record.targetY / 100.0f * (workHeight - sh) + sh / 2;
        }
        const float centreX = x + w / 2.0f, centreY = y + h / 2.0f;
        // Dividing what remains by the steps left absorbs the rounding: 90 pixels over 4 steps
        // move 22, 22, 23 and 23.
        x += static_cast<int>((targetX - centreX) / record.stepsLeft);
        y += static_cast<int>((targetY - centreY) / record.stepsLeft);
    } else if (record.stepX != 0.0f || record.stepY != 0.0f) {
        // Steps are percentages of the work area and often less than a pixel, so the fraction is
        // carried over: at 0.4 pixels a tick the third tick reaches 1.2, moves 1 and keeps 0.2.
        restX_ += workWidth * record.stepX / 100.0f;
        restY_ += workHeight * record.stepY / 100.0f;
        const float wholeX = std::trunc(restX_), wholeY = std::trunc(restY_);
        x += static_cast<int>(wholeX);
        y += static_cast<int>(wholeY);
        restX_ -= wholeX;
        restY_ -= wholeY;
    } else {
        return;
    }
    WrapIntoWorkArea(&x, &y, attachWidth_ / 2, attachHeight_ / 2);
    viewer->SetPos(x, y);
    viewer->PlaceWindow(x, y, true);
}

bool Scene3D::ReadFrame(SceneViewerBase* viewer, const FrameControl::FrameRecord& record)
{
    uint32_t* pixels = PicturePixels(viewer);
    const int width = static_cast<int>(GetWidth()), height = static_cast<int>(GetHeight());
    // The frame is read straight into the picture's memory, so the sides must match exactly.
    if (!pixels || viewer->GetPicture().Width() != width || viewer->GetPicture().Height() != height || record.index < 0)
        return false;
    const uint64_t size = uint64_t(width) * uint64_t(height) * 4;
    const uint32_t index = static_cast<uint32_t>(record.index);
    const int rotation = record.rotation;
    if (rotation != 90 && rotation != 180 && rotation != 270)
        return cache_.ReadFrame(index, pixels, size);
    if (!scratch_.GetPixels() && !scratch_.Allocate(width, height, 4))
        return false;
    if (!cache_.ReadFrame(index, scratch_.GetPixels(), size))
        return false;
    // The turned picture's own buffer, of the turned sides (kept for the following frames).
    const bool turned = rotation != 180;
    // A quarter turn swaps the sides: 200 × 300 becomes 300 × 200, while 180 degrees keeps them.
    const int turnedWidth = turned ? height : width, turnedHeight = turned ? width : height;
    if ((!rotated_.GetPixels() || rotated_.GetWidth() != turnedWidth || rotated_.GetHeight() != turnedHeight) &&
        !rotated_.Allocate(turnedWidth, turnedHeight, 4))
        return false;
    if (!RotateImage(scratch_, rotated_, rotation))
        return false;
    return viewer->CopyPicture(rotated_);
}

void Scene3D::DrawShadowOn(SceneViewerBase* viewer)
{
    uint32_t* pixels = PicturePixels(viewer);
    const Shadow& shadow = TheShadow();
    if (pixels && !shadow.alphas.empty())
        DrawShadow(pixels, viewer->GetPicture().Width(), viewer->GetPicture().Height(), shadow.alphas.data(),
                   shadow.width, shadow.height);
}

// Returns 2 while frames come and 0 when the sequence has ended or a read failed; the picture is
// pushed in both cases. The elapsed time is ignored, so the caller's tick rate sets the speed.
int Scene3D::Update(SceneViewerBase* viewer, float)
{
    if (!viewer)
        return 0;
    int result = 2;
    int alpha = 255;
    FrameControl::FrameRecord record;
    int32_t position = 0;
    framePixels_ = nullptr;
    if (!frame_.NextFrame(skipCopies_ != 0, record, position)) {
        result = 0;
    } else {
        MoveViewer(viewer, record);
        if (ReadFrame(viewer, record)) {
            frameNumber_ = record.index;
            framePixels_ = PicturePixels(viewer);
        } else {
            result = 0;
        }
        // The record's alpha counts transparency: 0 gives 255, 100 gives 155, and 255 or more
        // gives 0. NaN is tested apart and shows the frame opaque.
        const float faded = 255.0f - record.alpha;
        alpha = std::isnan(faded) ? 255 : static_cast<int>(std::max(0.0f, std::min(255.0f, faded)));
        ApplyFrameFilters(frame_.GetSeq(), record, position, viewer);
    }
    // Comes after the frame copy, which overwrites the whole picture, and after the filters; the
    // health bar follows so that it lies on top.
    DrawShadowOn(viewer);
    if (uint32_t* pixels = PicturePixels(viewer)) {
        GfxServer* server = GfxServer::Instance();
        HealthHost* health = server != nullptr ? server->GetHealthHost() : nullptr;
        // Without a health host the ratio is -1, for which no bar is drawn.
        const float ratio = health != nullptr ? health->HealthRatio(GetParam(4)) : -1.0f;
        DrawHealthBar(pixels, viewer->GetPicture().Width(), viewer->GetPicture().Height(), ratio);
    }
    viewer->PushLayeredFrame(alpha);
    return result;
}

// Drops what playing holds, including the pointer into the viewer's picture. The job keeps its
// path and checksum, so a later Attach can open the cache without a new render.
void Scene3D::OnUnplug()
{
    cache_.Close();
    scratch_.Free();
    rotated_.Free();
    framePixels_ = nullptr;
    viewer_ = nullptr;
}

void Scene3D::Reset()
{
    // Joined first, so the thread is done with the renderer before anyone else can borrow it.
    if (HasThread())
        CThreadImpl<Scene3D>::Stop();
    ReleaseRenderer();
    if (retrying_) {
        KillTimer(kRetryTimer);
        retrying_ = false;
    }
    Scene::Reset();
}

void Scene3D::Restart()
{
    Reset();
    waiting_ = nullptr;
    EnsureWindow();
    prepared_ = false;
    failed_ = false;
}

void Scene3D::DrawShadow(uint32_t* pixels, int width, int height, const uint8_t* alphas, int shadowWidth,
                         int shadowHeight)
{
    if (!pixels || !alphas || width <= 0 || height <= 0 || shadowWidth <= 0 || shadowHeight <= 0)
        return;
    const int bottom = kShadowRow;
    // May be negative for a shadow wider than the picture; the column test below then cuts both
    // sides.
    const int left = (width - shadowWidth) / 2;
    for (int sy = 0; sy < shadowHeight; ++sy) {
        const int y = bottom + sy;
        if (y < 0 || y >= height)
            continue;
        for (int sx = 0; sx < shadowWidth; ++sx) {
            const int x = left + sx;
            if (x < 0 || x >= width)
                continue;
            uint32_t& pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            const uint32_t shade = alphas[size_t(sy) * size_t(shadowWidth) + size_t(sx)];
            // Only fully transparent pixels take a dot, so even the pet's faintest pixels stay,
            // and drawing twice does not disturb earlier dots.
            if ((pixel >> 24) == 0 && AlphaShowsDot(shade, x, y))
                pixel = kShadowDot;
        }
    }
}

void Scene3D::DrawHealthBar(uint32_t* pixels, int width, int height, float ratio)
{
    // Written as a negated comparison so that NaN draws nothing either; a ratio between -1 and 0
    // shows an empty bar.
    if (!pixels || !(ratio > -1.0f) || width <= 0 || height <= 0)
        return;
    ratio = std::min(1.0f, std::max(0.0f, ratio));
    auto put = [&](int x, int y, uint32_t colour) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
    };
    const int x0 = (width - kBarWidth) / 2;
    // Rounds down: 0.5 fills 40 of the 80 columns, 0.99 fills 79.
    const int filled = static_cast<int>(ratio * kBarWidth);
    // Fades from red to green as the ratio grows: 0.25 gives red 191 and green 63.
    const uint32_t full = 0xFF000000u | uint32_t(static_cast<int>((1.0f - ratio) * 255.0f)) << 16 |
                          uint32_t(static_cast<int>(ratio * 255.0f)) << 8;
    for (int y = kBarTop; y < kBarTop + 8; ++y)
        for (int i = 0; i < kBarWidth; ++i)
            put(x0 + i, y, i < filled ? full : 0xFF404040u);
    // The frame lies one pixel outside the 80 × 8 bar, making it 82 × 10 in all.
    for (int i = -1; i <= kBarWidth; ++i) {
        put(x0 + i, kBarTop - 1, 0xFF000000u);
        put(x0 + i, kBarTop + 8, 0xFF000000u);
    }
    for (int y = kBarTop - 1; y <= kBarTop + 8; ++y) {
        put(x0 - 1, y, 0xFF000000u);
        put(x0 + kBarWidth, y, 0xFF000000u);
    }
}
