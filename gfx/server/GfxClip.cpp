/*
 * Keeps scenes sorted by start time, prepares them, and hands them to the server's viewers when
 * they fall due. Start makes the hidden window and runs PrepareNext, which may run again on a
 * message until the state is ready. Play then copies the keys to the pending list, and Evaluate
 * takes out each one the server accepts. The keys themselves stay, since they carry ownership of
 * the scenes and answer Contains while a scene is showing.
 */
#include "gfx/server/GfxClip.h"

#include <algorithm>

#include "gfx/server/Scene.h"
#include "gfx/server/GfxServer.h"

namespace {

void Discard(Scene* scene)
{
    // A key may hold no scene, so null is accepted.
    if (!scene)
        return;
    scene->Reset();
    delete scene;
}

}  // namespace

GfxClip::~GfxClip()
{
    // A late completion message must not reach a timeline half torn down.
    Destroy();
    for (Key& key : keys_)
        Discard(key.scene);
    keys_.clear();
    pending_.clear();
}

void GfxClip::AddScene(float time, Scene* scene)
{
    // upper_bound finds the first key later than time: adding 1 to keys at 0, 1, 1, 2 inserts
    // before the 2, so equal times keep the order they were added in.
    auto after =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& key) { return t < key.time; });
    keys_.insert(after, Key{time, scene});
}

Scene* GfxClip::AddScene2D(float time, const char* description)
{
    Scene* scene = Scene::CreateScene(description);
    if (scene)
        AddScene(time, scene);
    return scene;
}

void GfxClip::Start()
{
    GfxServer* server = GfxServer::Instance();
    // The window must exist before PrepareNext, which passes its handle to the scenes.
    Create(server ? server->GetParentWindow() : nullptr);
    state_ = kPreparing;
    PrepareNext();
}

void GfxClip::PrepareNext()
{
    // Starts from ready and is lowered by what the loop finds. A scene still working gives
    // preparing and the loop goes on; a later one that refuses turns that into waiting and ends
    // it.
    state_ = kReady;
    for (const Key& key : keys_) {
        Scene* scene = key.scene;
        if (!scene || scene->IsPrepared())
            continue;
        scene->SetRow(row_);
        if (!scene->Prepare(GetHwnd())) {
            state_ = kWaiting;
            break;
        }
        if (!scene->IsPrepared())
            state_ = kPreparing;
    }
    // In the other states the window stays, as a completion message may still have to arrive.
    if (state_ == kReady)
        Destroy();
}

bool GfxClip::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == kClipPrepareNextMessage)
        PrepareNext();
    return WndObject::OnMessage(msg, wParam, lParam, result);
}

void GfxClip::ComputeDuration()
{
    duration_ = 0.0f;
    for (const Key& key : keys_)
        if (key.scene)
            duration_ = std::max(duration_, key.scene->GetDuration());
}

bool GfxClip::Play()
{
    if (state_ != kReady)
        return false;
    state_ = kPlaying;
    // Keys added after this point are not pending until the timeline is played again.
    pending_ = keys_;
    return true;
}

void GfxClip::Evaluate(float t)
{
    GfxServer* server = GfxServer::Instance();
    if (!server)
        return;
    // Plugging may change the pending list (a replaced scene): walk a copy.
    const std::vector<Key> due = pending_;
    for (const Key& key : due) {
        // At t = 1.5, keys at 0.5 and 1.5 are due and one at 2 waits.
        if (!key.scene || key.time > t)
            continue;
        if (server->PlugScene(key.scene, key.scene->GetKind(), row_))
            RemovePending(key.scene);
    }
}

bool GfxClip::Contains(const Scene* scene) const
{
    return std::any_of(keys_.begin(), keys_.end(), [scene](const Key& key) { return key.scene == scene; });
}

void GfxClip::RemovePending(const Scene* scene)
{
    auto found = std::find_if(pending_.begin(), pending_.end(), [scene](const Key& key) { return key.scene == scene; });
    if (found != pending_.end())
        pending_.erase(found);
}

void GfxClip::RemoveKey(const Scene* scene)
{
    auto found = std::find_if(keys_.begin(), keys_.end(), [scene](const Key& key) { return key.scene == scene; });
    if (found != keys_.end())
        keys_.erase(found);
}

Scene* GfxClip::FindSceneByKind(int kind, bool reverse) const
{
    Scene* found = nullptr;
    for (const Key& key : keys_) {
        if (!key.scene || key.scene->GetKind() != kind)
            continue;
        // The keys are in time order, so without the break the last match is the latest one.
        found = key.scene;
        if (!reverse)
            break;
    }
    return found;
}

void GfxClip::RemoveScenesOfKind(int kind)
{
    std::vector<Key> kept;
    for (Key& key : keys_) {
        if (key.scene && key.scene->GetKind() == kind) {
            // Must come before the delete, or Evaluate would later use a freed scene through the
            // pending list.
            RemovePending(key.scene);
            Discard(key.scene);
        } else {
            kept.push_back(key);
        }
    }
    keys_.swap(kept);
}

void GfxClip::SetScenesFlag(uint8_t flag)
{
    for (Key& key : keys_)
        if (key.scene)
            key.scene->SetSkipCopies(flag);
}

bool GfxClip::AllScenesFlagged() const
{
    return std::all_of(keys_.begin(), keys_.end(),
                       [](const Key& key) { return !key.scene || key.scene->GetFlag() != 0; });
}
