/*
 * Lets behaviours play timelines and effects on the graphics server without knowing its types.
 * GfxBehClip passes its calls to the GfxClip it owns, and GfxBehStage hands that timeline to the
 * server for a row. Effects become 2D scenes, either in a behaviour's own timeline or in the
 * server's global one. A global effect is first added as a key; it reaches a viewer after
 * PlayGlobalClip, which needs the global timeline in the ready state.
 */
#include "gfx/server/GfxBehStage.h"

#include "gfx/server/Scene2D.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/GfxClip.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"

GfxBehClip::GfxBehClip() : clip_(std::make_unique<GfxClip>()) {}

GfxBehClip::~GfxBehClip()
{
    // A row still playing the timeline must not update its scenes after they are gone.
    if (GfxServer* server = GfxServer::Instance())
        server->ForgetClip(clip_.get());
}

int GfxBehClip::GetState() const
{
    return clip_->GetState();
}

void GfxBehClip::SetState(int state)
{
    clip_->SetState(state);
}

void GfxBehClip::Start()
{
    clip_->Start();
}

void GfxBehClip::ComputeDuration()
{
    clip_->ComputeDuration();
}

// The result of the last ComputeDuration, 0 before the first; scenes added since then are not
// counted.
float GfxBehClip::GetDuration() const
{
    return clip_->GetDuration();
}

void GfxBehClip::SetName(const std::string& name)
{
    clip_->SetName(name);
}

Scene* GfxBehClip::AddScene2D(float time, const std::string& description)
{
    return clip_->AddScene2D(time, description.c_str());
}

bool GfxBehClip::HasSceneOfKind(int kind) const
{
    return clip_->FindSceneByKind(kind, false) != nullptr;
}

void GfxBehClip::RemoveScenesOfKind(int kind)
{
    clip_->RemoveScenesOfKind(kind);
}

void GfxBehClip::SetScenesFlag(bool flag)
{
    clip_->SetScenesFlag(flag ? 1 : 0);
}

bool GfxBehClip::AllScenesFlagged() const
{
    return clip_->AllScenesFlagged();
}

std::string GfxBehClip::GetAnswer() const
{
    // The cast relies on every scene of kind kBubble being a SceneUI. A timeline without a bubble
    // gives an empty answer.
    Scene* bubble = clip_->FindSceneByKind(kBubble, true);
    return bubble ? static_cast<SceneUI*>(bubble)->GetAnswer() : std::string();
}

void GfxBehClip::AddEffect(const SceneEffect& effect)
{
    GfxBehStage::AddEffectScene(*clip_, effect);
}

Scene* GfxBehStage::AddEffectScene(GfxClip& clip, const SceneEffect& effect)
{
    if (effect.name.empty())
        return nullptr;
    // The name is used twice: "star" makes a scene from "star.2d", whose extension picks the scene
    // class the cast below relies on, and then loads "star.swf".
    Scene* scene = clip.AddScene2D(effect.start, (effect.name + ".2d").c_str());
    auto* scene2D = static_cast<Scene2D*>(scene);
    if (!scene2D)
        return nullptr;
    scene2D->SetScale(effect.scale);
    scene2D->LoadModel(effect.name + ".swf");
    scene2D->SetLength(effect.length);
    scene2D->SetKeepLastFrame(effect.keepLastFrame);
    scene2D->SetMirrored(effect.mirrored);
    // A negative slot means the effect asks for none, and the scene keeps the slot it was made
    // with.
    if (effect.slot >= 0)
        scene2D->SetSlot(effect.slot);
    if (effect.hasControl)
        scene2D->GetAnimatorFrame().SetSequence(effect.control);
    return scene2D;
}

std::unique_ptr<BehClip> GfxBehStage::NewClip()
{
    return std::make_unique<GfxBehClip>();
}

bool GfxBehStage::PlayClip(BehClip* clip, int row)
{
    // The cast gives null for a null clip and for one of another class, so both are refused before
    // the server is asked.
    auto* own = dynamic_cast<GfxBehClip*>(clip);
    return own && server_.PlayClip(own->Timeline(), row);
}

void GfxBehStage::StopRow(int row)
{
    server_.StopRow(row);
}

void GfxBehStage::ForgetClip(BehClip* clip)
{
    if (auto* own = dynamic_cast<GfxBehClip*>(clip))
        server_.ForgetClip(own->Timeline());
}

void GfxBehStage::HideRowExtras(int row)
{
    server_.HideRowExtras(row);
}

void GfxBehStage::AddGlobalEffect(const SceneEffect& effect)
{
    GfxClip* global = server_.GetGlobalClip();
    // The slot indexes the global viewers, so an effect without one (negative) is dropped here,
    // though it is accepted in a behaviour's own timeline.
    if (!global || effect.slot < 0 || effect.slot >= GfxServer::kGlobalViewers)
        return;
    // The viewer shows one scene: the one it shows now goes first.
    const auto& viewers = server_.GetGlobalViewers();
    if (effect.slot < static_cast<int>(viewers.size()) && viewers[effect.slot].scene)
        server_.DestroyScene(viewers[effect.slot].scene);
    // This adds a key but leaves the pending list alone: the scene shows once Play has copied the
    // keys.
    AddEffectScene(*global, effect);
}

bool GfxBehStage::PlayGlobalClip(int index)
{
    return server_.PlayGlobalClip(index);
}

void GfxBehStage::FinishGlobalClip()
{
    // Only the state changes: scenes already in global viewers run on, and Play is refused until
    // the state is ready again.
    if (GfxClip* global = server_.GetGlobalClip())
        global->SetState(GfxClip::kFinished);
}

void GfxBehStage::SetGlobalTimelineReady()
{
    // Sets the state without preparing any scene. Play leaves the timeline in the playing state,
    // so this is needed before it can be played again.
    if (GfxClip* global = server_.GetGlobalClip())
        global->SetState(GfxClip::kReady);
}

int GfxBehStage::GlobalViewerCount()
{
    return static_cast<int>(server_.GetGlobalViewers().size());
}

void GfxBehStage::CloseGlobalViewer(int index)
{
    const auto& viewers = server_.GetGlobalViewers();
    if (index < 0 || index >= static_cast<int>(viewers.size()))
        return;
    // The window is hidden but its entry stays in the list, so the viewer can take a later scene
    // in the same slot.
    if (viewers[index].viewer)
        viewers[index].viewer->Show(false, false);
    if (Scene* scene = viewers[index].scene)
        server_.DestroyScene(scene);
}
