/*
 * Plays a 2D animation into the picture of a viewer window. LoadModel takes a shared model from
 * the resource manager, Attach points its player at the viewer's picture and sizes the frame
 * sequence, and each Update advances the player, filters a new frame and pushes the picture.
 * Scenes that share a model also share its single target, so the code checks the target's owner
 * before dropping it and takes it back before drawing. Serialize, Reset and the destructor all go
 * through ReleaseModel.
 */
#include "gfx/server/Scene2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/sys/Archive.h"
#include "foundation/data/ResourceMgr.h"
#include "gfx/anim/CFrameSeq.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/server/Model2D.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"

namespace {

// A still picture has no frame time; its length is counted in ticks of the graphics server.
constexpr float kStillFrameSeconds = 0.1f;

// Every row reversed left to right.
void MirrorRows(uint32_t* pixels, int width, int height)
{
    // Expects rows of exactly width pixels with no padding; a row a b c becomes c b a.
    for (int y = 0; y < height; ++y)
        std::reverse(pixels + size_t(y) * size_t(width), pixels + size_t(y + 1) * size_t(width));
}

ResourceMgr* Resources()
{
    return GfxServer::LiveResources();
}

}  // namespace

Scene2D::Scene2D(int kind) : Scene(kind) {}

Scene2D::~Scene2D()
{
    ReleaseModel();
}

void Scene2D::ReleaseModel()
{
    if (!model_)
        return;
    // The target has to go while the model is still held, since the release may end it. A target
    // that another scene has taken since is left alone.
    if (model_->GetTargetOwner() == this)
        model_->Render(0, 0, 4, nullptr);
    if (ResourceMgr* resources = Resources())
        resources->Release(model_);
    model_ = nullptr;
}

bool Scene2D::LoadModel(const std::string& path)
{
    ReleaseModel();
    // Kept even when loading fails, so that writing the scene still stores the path.
    modelPath_ = path;
    ResourceMgr* resources = Resources();
    Resource* resource = resources && !path.empty() ? resources->Get(path.c_str()) : nullptr;
    if (!resource)
        return false;
    model_ = dynamic_cast<Model2D*>(resource);
    if (!model_) {
        // The resource is not a 2D model; the reference that Get gave has to be returned here
        // because model_ will not hold it.
        resources->Release(resource);
        return false;
    }
    PeltoInfo info;
    model_->GetInfo(info);
    SetSize(static_cast<float>(info.width) * scale_, static_cast<float>(info.height) * scale_);
    return true;
}

bool Scene2D::Serialize(Archive& archive)
{
    if (!archive.IsReading()) {
        WriteString(archive, modelPath_);
        return Scene::Serialize(archive);
    }
    Restart();
    std::string path;
    if (!ReadString(archive, path))
        return false;
    // A model that fails to load does not stop the reading, so the base fields after the path are
    // still consumed. They also replace the size that LoadModel has just set.
    LoadModel(path);
    return Scene::Serialize(archive);
}

int Scene2D::FrameTiming()
{
    PeltoInfo info{};
    if (model_)
        model_->GetInfo(info);
    return info.frameMs;
}

bool Scene2D::TargetViewer(SceneViewerBase* viewer)
{
    GfxImage picture;
    if (!model_ || !viewer || !WrapPicture(viewer, picture)) {
        // Without a usable picture this scene's old target is dropped too, so the player does not
        // go on drawing into an earlier buffer.
        if (model_ && model_->GetTargetOwner() == this)
            model_->Render(0, 0, 4, nullptr);
        return false;
    }
    model_->Render(picture.GetWidth(), picture.GetHeight(), 4, picture.GetPixels(), this);
    return true;
}

int Scene2D::Attach(SceneViewerBase* viewer)
{
    lastFrame_ = 0;
    viewer_ = viewer;
    if (!model_ || !model_->GetPlayer() || !viewer)
        return 0;
    viewer->SetSize(static_cast<int>(width_), static_cast<int>(height_));
    TargetViewer(viewer);
    model_->Play(1);
    cleared_ = false;
    if (mirrored_)
        spare_.assign(
            size_t(std::max(0, viewer->GetPicture().Stride())) * size_t(std::max(0, viewer->GetPicture().Height())), 0);

    PeltoInfo info;
    model_->GetInfo(info);
    const float frameSeconds = info.frameMs > 0 ? static_cast<float>(info.frameMs) * 0.001f : kStillFrameSeconds;
    // A length of about zero means the animation's own: 40 ms x 75 frames is 3 seconds. The result
    // stays in length_ for later calls.
    if (std::fabs(length_) < 0.0001f)
        length_ = static_cast<float>(info.frameMs) * static_cast<float>(info.frameCount) * 0.001f;
    // A length from a script can be anything: the sequence never grows past its own limit.
    const float frames = length_ / frameSeconds;
    int32_t count = 0;
    // Part frames are dropped: 1.02 seconds at 40 ms is 25.5 frames, so the count is 25. Negative
    // and NaN lengths fail this test and leave it at 0.
    if (frames >= 1.0f)
        count = frames >= static_cast<float>(FrameControl::kMaxFrameRecords) ? FrameControl::kMaxFrameRecords
                                                                             : static_cast<int32_t>(frames);
    frame_.SetFrameCount(count);
    return info.frameCount;
}

int Scene2D::Update(SceneViewerBase* viewer, float seconds)
{
    FrameControl::FrameRecord record;
    int32_t position = 0;
    // The frame sequence decides when the scene ends; running past length_ below only blanks the
    // picture.
    if (!frame_.NextFrame(skipCopies_ != 0, record, position) || !model_ || !model_->GetPlayer() || !viewer)
        return 0;
    DIBSection& picture = viewer->GetPicture();
    if (seconds > length_) {
        // Blanked and filtered once; later ticks push the same picture again. With keepLastFrame_
        // the last drawn frame stays.
        if (!keepLastFrame_ && !cleared_) {
            cleared_ = true;
            if (picture.Bytes())
                std::memset(picture.Bytes(), 0, size_t(picture.Stride()) * size_t(picture.Height()));
            ApplyFilters(record, position, viewer);
            viewer->Show(true, false);
        }
    } else {
        if (model_->GetTargetOwner() != this)
            TargetViewer(viewer);
        PeltoPlayer* player = model_->GetPlayer();
        player->Advance();
        const int32_t frame = player->CurrentFrame();
        // Ticks can come faster than frames; filters run only on a new frame number, and other
        // ticks push the picture as it is.
        if (frame != lastFrame_) {
            lastFrame_ = frame;
            ApplyFilters(record, position, viewer);
            viewer->Show(true, false);
        }
    }
    Push(viewer);
    return 2;
}

void Scene2D::Push(SceneViewerBase* viewer)
{
    DIBSection& picture = viewer->GetPicture();
    const size_t bytes = size_t(picture.Stride()) * size_t(picture.Height());
    // The spare buffer is sized in Attach, so a picture whose size has changed since then no
    // longer matches and is pushed unmirrored.
    if (!mirrored_ || picture.Pixels() == nullptr || picture.BytesPerPixel() != 4 || spare_.size() != bytes) {
        viewer->PushLayeredFrame(255);
        return;
    }
    // The player goes on drawing into the unmirrored picture: mirror, push, put it back.
    std::memcpy(spare_.data(), picture.Bytes(), bytes);
    MirrorRows(picture.Pixels(), picture.Width(), picture.Height());
    viewer->PushLayeredFrame(255);
    std::memcpy(picture.Bytes(), spare_.data(), bytes);
}

void Scene2D::ApplyFilters(const FrameControl::FrameRecord& record, int32_t position, SceneViewerBase* viewer)
{
    ApplyFrameFilters(frame_.GetSeq(), record, position, viewer);
}

void Scene2D::RunFilter(int32_t position, SceneViewerBase* viewer, DIBSection* picture,
                        const FrameControl::FilterParams& params)
{
    ApplyFilter(position, viewer, picture, &params);
}

void Scene2D::OnUnplug()
{
    if (viewer_ && !keepLastFrame_)
        viewer_->Show(false, false);
    viewer_ = nullptr;
    // The target lies in the picture of the viewer being left, so the player must not keep it.
    if (model_ && model_->GetTargetOwner() == this)
        model_->Render(0, 0, 4, nullptr);
    spare_.clear();
    spare_.shrink_to_fit();
}

void Scene2D::Reset()
{
    ReleaseModel();
    Scene::Reset();
}

// Unlike the base, this releases the model and drawables; Serialize relies on that before it
// reads.
void Scene2D::Restart()
{
    Reset();
}

bool Scene2D::Prepare(HWND)
{
    return true;
}
