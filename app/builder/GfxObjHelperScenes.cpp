// The drawable side of the builder: plans become drawables, animators and scenes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/builder/GfxObjHelper.h"
#include "behavior/CHtmlTemplate.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/server/Scene.h"
#include "gfx/server/Scene2D.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/SceneHost.h"
#include "gfx/settings/SceneSettings.h"
#include "gfx/stage/BehStage.h"

namespace {

// Turns avatar, effect and face plans into drawables, animators and scenes. For an actor,
// BuildActorClip plans the avatar, has MakeDrawable build it and KeepModel hold its model, then
// attaches bone, turn and face animators before the scene gets the drawable; the resulting posture
// and rotation go back in the end context. For speech, BuildBubble fills the one bubble page and
// hands its content to a UI scene. Both that page and the kept models outlive a single call, so
// each call has to reset or reorder them.
DrawAvatar::ModelMeshInfo MeshOf(const GfxObjHelper::MeshPick& pick)
{
    DrawAvatar::ModelMeshInfo mesh = {};
    // A longer name is cut to leave one byte for the terminator, which string::copy does not write
    // itself.
    const size_t n = pick.name.size() < sizeof(mesh.name) - 1 ? pick.name.size() : sizeof(mesh.name) - 1;
    pick.name.copy(mesh.name, n);
    mesh.name[n] = '\0';
    mesh.colour = pick.colour;
    mesh.useColour = pick.colourValid ? 1 : 0;
    mesh.kind = static_cast<uint32_t>(pick.kind);
    return mesh;
}

DrawAvatar::MeshList MeshesOf(const std::vector<GfxObjHelper::MeshPick>& picks)
{
    DrawAvatar::MeshList list;
    for (const GfxObjHelper::MeshPick& pick : picks)
        list.push_back(MeshOf(pick));
    return list;
}

AnimatorFace* FaceOf(const std::vector<GfxObjHelper::FaceKey>& keys, bool loop)
{
    auto* face = new AnimatorFace;
    face->SetLoop(loop);
    for (const GfxObjHelper::FaceKey& key : keys)
        face->AddKey(key.time, MeshesOf(key.meshes));
    return face;
}

}  // namespace

int GfxObjHelper::SystemInt(int key, int fallback) const
{
    return values_ != nullptr ? values_->GetInt(key, fallback) : fallback;
}

// The result is always above zero: without a graphics server, or with a configured rate of zero or
// less, it is 8.
float GfxObjHelper::Fps() const
{
    const int fps = gfx_ ? gfx_->GetConfig().fps : 0;
    return fps > 0 ? static_cast<float>(fps) : 8.0f;
}

ResourceMgr* GfxObjHelper::Resources() const
{
    return gfx_ != nullptr ? gfx_->Resources() : nullptr;
}

DrawAvatar* GfxObjHelper::MakeDrawable(const AvatarPlan& plan) const
{
    auto* drawable = new DrawAvatar;
    drawable->SetResources(Resources());
    for (const MeshPick& pick : plan.meshes)
        drawable->GetMeshInfos().push_back(MeshOf(pick));
    // With no file the drawable is still returned, only without a model, so callers have to check
    // that it can play something.
    if (!plan.modelFile.empty())
        drawable->LoadModel(plan.modelFile.c_str());
    if (plan.hasFace && !plan.faceKeys.empty())
        drawable->AddAnimator(FaceOf(plan.faceKeys, plan.faceLoop));
    // The turn is applied only along with the scale; a plan not marked as scaled leaves the whole
    // transform, angle included, as it was constructed.
    if (plan.scaled) {
        Transform& transform = drawable->GetTransform();
        transform.scale = {plan.scale, plan.scale, plan.scale};
        transform.offset = {0.0f, 0.0f, 0.0f};
        transform.pivot = {0.0f, 0.0f, 0.0f};
        transform.angles.z = plan.turnRadians;
        transform.flags |= Transform::kEuler | Transform::kOutOfDate;
    }
    return drawable;
}

// Keeps recently used models loaded between clips, newest first, by holding one DrawObj for each
// file. Without it a model could be dropped with the last clip that shows it and be read again for
// the next.
void GfxObjHelper::KeepModel(const std::string& file)
{
    if (file.empty())
        return;
    for (size_t i = 0; i < keptModels_.size(); ++i)
        if (keptModels_[i].first == file) {
            // Moves the hit to the front and shifts the ones before it back by one: with A, B, C
            // kept and C asked for, i is 2 and the order becomes C, A, B.
            std::rotate(keptModels_.begin(), keptModels_.begin() + long(i), keptModels_.begin() + long(i) + 1);
            return;
        }
    auto* holder = new DrawObj;
    holder->SetResources(Resources());
    holder->AddRef();
    if (!holder->LoadModel(file.c_str())) {
        holder->Release();
        return;
    }
    keptModels_.insert(keptModels_.begin(), {file, holder});
    // The list grows by one at a time, so dropping the last entry, the one unused for longest, is
    // enough to restore the limit.
    if (keptModels_.size() > kKeptModels) {
        keptModels_.back().second->Release();
        keptModels_.pop_back();
    }
}

void GfxObjHelper::AddEffectScenes(BehClip* clip, const std::vector<EffectPlan>& effects)
{
    for (const EffectPlan& effect : effects) {
        auto* scene = static_cast<Scene2D*>(clip->AddScene2D(effect.time, effect.text + ".ef"));
        if (!scene)
            continue;
        scene->SetScale(1.0f);
        scene->LoadModel(effect.text + ".swf");
        scene->SetLength(effect.length);
        scene->SetKeepLastFrame(false);
        char sequence[160];
        // The fixed text and two integers of at most eleven characters each stay well below the
        // 160 bytes, so the sequence is not cut.
        std::snprintf(sequence, sizeof(sequence),
                      "filter[fx:initpos2 x:%d y:%d align:me];filter[fx:lock];filter[fx:top]", effect.offsetX,
                      effect.offsetY);
        scene->GetAnimatorFrame().SetSequence(sequence);
    }
}

// Returns false before anything is added to the clip or the scene, and leaves end untouched, when
// there is no scene or the avatar cannot be planned. A missing clip only costs the effect scenes.
bool GfxObjHelper::BuildActorClip(BehClip* clip, const ActorCtx& start, Scene* scene, int actor,
                                  const std::string& action, const std::map<std::string, std::string>& params,
                                  const std::string& effect, ActorCtx& end)
{
    const int petId = PetIdOf(actor);
    AvatarPlan plan;
    int petType = 0;
    if (!scene || !PlanAvatar(petId, start.rotation, effect, plan, petType))
        return false;
    DrawAvatar* drawable = MakeDrawable(plan);
    KeepModel(plan.modelFile);

    if (clip)
        AddEffectScenes(clip, PlanEffects(petType, effect));
    if (gfx_ != nullptr)
        scene->SetSize(static_cast<float>(gfx_->GetConfig().width), static_cast<float>(gfx_->GetConfig().height));
    scene->SetParam(4, petId);

    // These hold if the action cannot be played: a pet starting at posture 1 and rotation 45 also
    // ends there.
    end.posture = start.posture;
    end.rotation = start.rotation;
    const std::string variant = ActionVariant(action, petType);
    // An action the model cannot play is no animation at all: the pet holds still for a second
    // instead of leaving a scene without a time range, which would never end.
    if (!variant.empty() && drawable->LoadAnimation(variant.c_str())) {
        const int posture = GetActionPosture(actor, action);
        const int from = GetTransitionStart(posture);
        auto* bone = new AnimatorBone;
        bone->SetTarget(drawable);
        // The action starts from a posture of its own. If the pet is in another one, the
        // transition is appended first so that the bone plays it before the action; a transition
        // that is missing or does not load is skipped.
        if (from != start.posture) {
            std::string transition;
            GetPostureActionName(transition, actor, start.posture, from);
            const std::string transitionVariant =
                transition.empty() ? std::string() : ActionVariant(transition, petType);
            if (!transitionVariant.empty() && drawable->LoadAnimation(transitionVariant.c_str()))
                bone->AppendAnimation(transitionVariant.c_str());
        }
        bone->AppendAnimation(variant.c_str());
        drawable->AddAnimator(bone);
        float first = 0.0f;
        float last = 0.0f;
        // Read after both appends, so that the turn below spans the transition and the action
        // together.
        bone->GetTimeRange(first, last);

        auto rotate = params.find("rotate");
        // The turn is relative to the starting rotation: from 90, a rotate of 270 gives 180, and
        // no rotate at all gives -90, back to zero. A difference of zero adds no animator.
        const float target = rotate == params.end() ? -static_cast<float>(start.rotation)
                                                    : static_cast<float>(std::atof(rotate->second.c_str())) -
                                                          static_cast<float>(start.rotation);
        if (target != 0.0f) {
            auto* turn = new AnimatorTransform;
            turn->AddRotationKey(first, 0.0f, 0.0f, 0.0f);
            turn->AddRotationKey(last, 0.0f, 0.0f, static_cast<float>(TurnFor(target)));
            drawable->AddAnimator(turn);
        }
        end.rotation = EndRotation(params);
        end.posture = GetTransitionEnd(posture);
    } else {
        drawable->AddAnimator(new AnimatorPlace(0.0f, 1.0f));
    }

    auto control = params.find("control");
    if (control != params.end()) {
        std::vector<std::string> parts = SplitAtChar(control->second, ';');
        std::string filters;
        bool faceTaken = false;
        for (const std::string& part : parts) {
            // Only the first part with "emo[" becomes a face, and it is left out of the filters
            // even if it yields no keys. Later ones stay among the filters: "a;emo[x];b" leaves
            // "a;b".
            if (!faceTaken && part.find("emo[") != std::string::npos) {
                faceTaken = true;
                const std::vector<FaceKey> keys = PlanFaceAnimation(petType, part);
                if (!keys.empty())
                    drawable->AddAnimator(FaceOf(keys, false));
                continue;
            }
            filters += filters.empty() ? part : ";" + part;
        }
        scene->GetAnimatorFrame().SetSequence(filters);
    }

    scene->AddDrawObj(drawable);
    end.actor = actor;
    return true;
}

// A scene that is null or no SceneUI still gets its page loaded and its skin applied, but no
// content is set. An unknown command likewise stops after the skin.
void GfxObjHelper::BuildBubble(Scene* scene, int, const std::string& command, const std::vector<std::string>& params)
{
    auto* bubble = dynamic_cast<SceneUI*>(scene);
    std::vector<std::string> rows = params;
    std::string page = "1.htm";
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const size_t at = it->find("skin=");
        if (at == std::string::npos)
            continue;
        // The skin's name alone, nothing before it: the page of that skin.
        const std::string before = it->substr(0, at);
        const std::string name = it->substr(at + 5);
        // Exactly one side of "skin=" may be filled: "skin=blue" and "blueskin=" both choose
        // blue.htm and lose their row. With both sides filled or both empty, the row stays as text
        // and the page stays 1.htm.
        if (before.empty() != name.empty()) {
            page = (name.empty() ? before : name) + ".htm";
            rows.erase(it);
        }
        // Only the first row holding "skin=" counts. Leaving here also matters because the erase
        // has invalidated the iterator.
        break;
    }
    // The pages come from where the graphics server's models do.
    bubble_->SetResources(Resources());
    bubble_->LoadTemplate(page.c_str());
    SkinInfo skin;
    // A page without a skin leaves the configured one from an earlier bubble in place.
    if (gfx_ != nullptr && bubble_->GetSkin(skin))
        gfx_->GetConfig().skin = skin;

    if (command == "say") {
        // The page object is reused, so rows of the previous bubble would otherwise show again.
        bubble_->ClearRows();
        float seconds = static_cast<float>(SystemInt(kSysHelperInt, 6));
        // Only the first row is spoken, and its text sets the display time; the system value, or 6
        // seconds, serves a say without text.
        if (!rows.empty()) {
            bubble_->AddSayRow(rows[0].c_str());
            seconds = SayTime(rows[0]);
        }
        if (bubble)
            bubble->SetContent(bubble_->GetPage(), seconds, 1);
    } else if (command == "choose") {
        {
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightCyan, "choose \n");
        }
        bubble_->ClearRows();
        // The first row is the question and the others are the choices, so "a", "b", "c" gives one
        // say row and two choose rows.
        for (size_t i = 0; i < rows.size(); ++i)
            i == 0 ? bubble_->AddSayRow(rows[i].c_str()) : bubble_->AddChooseRow(rows[i].c_str());
        if (bubble)
            bubble->SetContent(bubble_->GetPage(), 30.0f, 0);
    } else if (command == "input") {
        {
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightCyan, "input \n");
        }
        bubble_->ClearRows();
        if (!rows.empty())
            bubble_->AddSayRow(rows[0].c_str());
        bubble_->AddInputRow("请输入：");
        if (bubble)
            bubble->SetContent(bubble_->GetPage(), 30.0f, 0);
    }
}
