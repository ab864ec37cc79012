// The graphics server's services over its pet windows: visibility, following, lookups, events,
// frame observers, snapshots, pictures of models and the animation player's exports.
#include "gfx/server/GfxServer.h"

#include <new>

#include "foundation/data/DataMgrServer.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/sys/FundLock.h"
#include "gfx/save/PictureSaving.h"
#include "gfx/server/Model2D.h"
#include "gfx/server/Scene.h"
#include "gfx/server/SceneViewerBase.h"
#include "outside/pelto/PeltoLibrary.h"
#include "outside/pelto/PeltoPlayer.h"

// Works on the pet rows only; the global viewers are not touched. Mode 0 changes the stacking
// alone and leaves petsVisible_ as it was.
void GfxServer::SetPetsVisible(int mode)
{
    if (mode == 2)
        petsVisible_ = true;
    else if (mode != 0)
        petsVisible_ = false;
    for (PetRow& row : rows_) {
        for (ViewerEntry& entry : row.viewers) {
            SceneViewerBase* viewer = entry.viewer;
            if (mode == 0) {
                viewer->PutOnTop();
            } else if (mode == 2) {
                // The hidden mark comes off every window, also those that were not showing at the
                // last hide; only the ones remembered in entry.visible are shown again.
                viewer->SetHidden(false);
                if (entry.visible)
                    viewer->Show(true, true);
            } else {
                // What shows now comes back with the next show (after a second hide: nothing).
                entry.visible = viewer->IsVisible();
                // Hiding has to come after the visibility was read above, or every window would be
                // remembered as not showing.
                viewer->SetHidden(true);
                viewer->Show(false, true);
            }
        }
    }
}

void GfxServer::RaiseBubbles()
{
    for (PetRow& row : rows_)
        for (ViewerEntry& entry : row.viewers)
            if (entry.kind == kKindBubble)
                entry.viewer->PutOnTop();
}

// Sets the flag only and moves nothing: it counts from the next FollowMainViewer on. A viewer in
// no pet row is ignored.
void GfxServer::SetFollowMain(SceneViewerBase* viewer, bool follow)
{
    int row = 0;
    int index = 0;
    if (FindViewer(viewer, &row, &index))
        rows_[row].viewers[index].followsMain = follow;
}

// Shifts the followers by the difference between the viewer's present position and the one
// remembered in the main entry, so it has to run after the main viewer has moved. Remembered at
// (100, 200) and now at (130, 190) gives dx 30 and dy -10; a bubble at (150, 120) goes to (180,
// 110) and keeps its distance.
void GfxServer::FollowMainViewer(SceneViewerBase* viewer)
{
    int row = 0;
    int index = 0;
    if (!FindViewer(viewer, &row, &index))
        return;
    ViewerEntry* main = MainEntry(row);
    // Covers a row without a main entry too: null never equals the address of the entry just
    // found, so main can be read below.
    if (main != &rows_[row].viewers[index])
        return;
    const int dx = viewer->GetX() - main->x;
    const int dy = viewer->GetY() - main->y;
    for (ViewerEntry& entry : rows_[row].viewers) {
        // Effect viewers stay where they are even with followsMain set.
        if ((entry.kind != kKind2D && entry.kind != kKindBubble) || !entry.followsMain)
            continue;
        entry.viewer->SetPos(entry.viewer->GetX() + dx, entry.viewer->GetY() + dy);
        entry.viewer->ApplyRect();
    }
    // Moving the followers sends messages that may reach this entry's row again: look it up anew.
    if (ViewerEntry* again = MainEntry(row)) {
        // Remembering the new position makes the next call start from here; without it the same
        // shift would be added again.
        again->x = viewer->GetX();
        again->y = viewer->GetY();
    }
}

// Searches the pet rows, not the global list. Either output may be null, and both keep their
// values when nothing is found.
bool GfxServer::FindViewer(const SceneViewerBase* viewer, int* row, int* index) const
{
    if (!viewer)
        return false;
    for (int r = 0; r < GetRowCount(); ++r) {
        const std::vector<ViewerEntry>& entries = rows_[r].viewers;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            if (entries[i].viewer != viewer)
                continue;
            if (row)
                *row = r;
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

// A global viewer gives -1 as well, since FindViewer looks through the pet rows only.
int GfxServer::RowOfViewer(const SceneViewerBase* viewer) const
{
    int row = -1;
    return FindViewer(viewer, &row, nullptr) ? row : -1;
}

int GfxServer::RowOfWindow(HWND window) const
{
    if (!window)
        return 0;
    for (int r = 0; r < GetRowCount(); ++r)
        for (const ViewerEntry& entry : rows_[r].viewers)
            if (entry.viewer->GetHwnd() == window)
                return r;
    return 0;
}

// With several viewers of the kind, the first in the row's order is returned.
SceneViewerBase* GfxServer::FindViewerByKind(int row, int kind) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    for (const ViewerEntry& entry : rows_[row].viewers)
        if (entry.kind == kind)
            return entry.viewer;
    return nullptr;
}

// Any viewer of row 1 or 2 will do, not just its main one. Viewers of other rows, and unknown ones
// (row -1), have no partner.
SceneViewerBase* GfxServer::GetPartnerViewer(const SceneViewerBase* viewer) const
{
    const int row = RowOfViewer(viewer);
    const ViewerEntry* partner = nullptr;
    if (row == 1)
        partner = MainEntry(2);
    else if (row == 2)
        partner = MainEntry(1);
    return partner ? partner->viewer : nullptr;
}

// The flag is inverted: locked = true switches dragging with the left button off.
void GfxServer::SetViewerDraggable(SceneViewerBase* viewer, bool locked)
{
    if (viewer)
        viewer->SetDragLeft(!locked);
}

void GfxServer::FireWindowEvent(HWND window, const char* eventName, WPARAM wParam, LPARAM lParam)
{
    // A window outside the pet rows is reported with row 0, so the inspector has to tell it apart
    // by the window handle.
    if (inspector_)
        inspector_->OnGfxCommand(window, RowOfWindow(window), eventName, wParam, lParam);
}

void GfxServer::SetRowFrameObserver(int row, SlotDataInspector* observer)
{
    // FeedFrameObservers holds the same lock while it calls an observer. Replacing one here
    // therefore waits for a frame in delivery, and afterwards the old observer gets no more frames
    // through this entry.
    fund::lock::scoped_lock<fund::lock::critical_section> hold(*lock_);
    if (ViewerEntry* main = MainEntry(row))
        main->observer = observer;
}

bool GfxServer::HasRowFrameObserver(int row) const
{
    const ViewerEntry* main = MainEntry(row);
    return main && main->observer;
}

void GfxServer::FeedFrameObservers(Scene* scene, const void* pixels, int width, int height, int bytesPerPixel)
{
    // Only real frames, and only to the observers of the row the scene is made for.
    if (!pixels || width <= 0 || height <= 0)
        return;
    // No scene counts as row 0.
    const int row = scene ? scene->GetRow() : 0;
    fund::lock::scoped_lock<fund::lock::critical_section> hold(*lock_);
    if (row < 0 || row >= GetRowCount())
        return;
    for (ViewerEntry& entry : rows_[row].viewers) {
        if (entry.kind != kKind3D || !entry.observer)
            continue;
        // One frame is three calls: the size with the first flag set, the pixels, then the size
        // again with the last flag set. The pixels are the caller's own buffer, not a copy.
        entry.observer->OnFrameInfo("", width, height, bytesPerPixel, true, false);
        entry.observer->OnFrameData(0, pixels);
        entry.observer->OnFrameInfo("", width, height, bytesPerPixel, false, true);
    }
}

bool GfxServer::RenderSwfToImage(std::vector<uint8_t>& image, const char* path, int width, int height, int* outWidth,
                                 int* outHeight)
{
    image.clear();
    ResourceMgr* resources = data_ != nullptr ? data_->GetResourceMgr() : nullptr;
    if (!resources || !path)
        return false;
    // What Get returns has to be given back with Release on every way out below.
    Resource* resource = resources->Get(path);
    if (!resource)
        return false;
    auto* model = dynamic_cast<Model2D*>(resource);
    if (!model) {
        resources->Release(resource);
        return false;
    }
    // One missing side replaces both: 200 × 0 gives the model's own size, not a width of 200.
    if (width <= 0 || height <= 0) {
        PeltoInfo info;
        model->GetInfo(info);
        width = info.width;
        height = info.height;
    }
    // Counted in 64 bits, because 40000 × 40000 × 4 is 6,400,000,000 and would wrap in 32.
    // Negative sizes count as 0 and are refused like an empty picture.
    const uint64_t bytes = uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0) * 4;
    if (bytes == 0 || bytes > UINT32_MAX) {
        resources->Release(resource);
        return false;
    }
    try {
        // An allocation that fails is caught here so that the model is still released and the
        // caller gets false.
        image.assign(static_cast<size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        resources->Release(resource);
        return false;
    }
    model->Render(width, height, 4, image.data());
    // The model is shared and its player would go on drawing into the caller's picture: it keeps
    // no target that outlives this call.
    model->Render(0, 0, 4, nullptr);
    if (outWidth)
        *outWidth = width;
    if (outHeight)
        *outHeight = height;
    resources->Release(resource);
    return true;
}

void GfxServer::EnablePlayerSound(int on)
{
    PeltoEnableSound(on);
}

bool GfxServer::SaveRowSnapshot(int row, const std::string& fileName, const GfxImage* backdrop)
{
    const ViewerEntry* main = MainEntry(row);
    if (main == nullptr || main->viewer == nullptr)
        return false;
    const DIBSection& picture = main->viewer->GetPicture();
    // The pixels are passed on as 4 bytes each, so a picture of another depth is refused.
    if (picture.IsEmpty() || picture.Bytes() == nullptr || picture.BytesPerPixel() != 4)
        return false;
    return SaveCompositedImage(picture.Bytes(), picture.Width(), picture.Height(), 4, fileName, backdrop);
}

bool GfxServer::SaveRowAnimationGif(int row, const std::string& fileName, const GfxImage* backdrop, float)
{
    const ViewerEntry* main = MainEntry(row);
    if (main == nullptr)
        return false;
    // Works from the entry's cache path alone; the viewer's current picture plays no part.
    return ExportAnimatedGif(main->cachePath, fileName, backdrop);
}
