// The drawable builder of the behaviours: for an actor's action it builds the pet's 3D drawable
// (body parts coloured from the pet's record, equipped item meshes, the face), the animators that
// play the action with its turn, the 2D effect clips of the emotion, and names the clip's frame
// cache; for "say", "choose" and "input" it fills the bubble page. It also answers the posture
// questions of the behaviour server. The framework holds one and makes the behaviour server with it.
//
// Two halves: GfxObjHelper.cpp reads the game tables and the pets into plans (AvatarPlan,
// EffectPlan); GfxObjHelperScenes.cpp turns plans into drawables, animators and scenes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "behavior/BehaviorServer.h"

class AvatarPreview;
class DrawAvatar;
class DrawObj;
class ResourceMgr;
class SceneHost;
class MBehControl;
class ScriptValInt;
class WorldMgr;
struct PetInfo;
namespace HtmlTemplate {
class CHtmlTemplate;
}

class GfxObjHelper : public BehaviorServer::GfxObjHelper {
public:
    // Postures 0 stand, 1 sit, 2 sleep; the posture ids of the action table.
    static const int kTransitions[3][3];

    // A mesh to wear: kind 0 body part, 1 item, 2 face or effect.
    struct MeshPick {
        std::string name;
        uint32_t colour = 0;
        bool colourValid = false;
        int kind = 0;
    };
    struct FaceKey {
        float time = 0.0f;
        std::vector<MeshPick> meshes;
    };
    // What a pet's drawable is made of.
    struct AvatarPlan {
        std::string modelFile;
        std::vector<MeshPick> meshes;
        bool hasFace = false;
        bool faceLoop = false;
        std::vector<FaceKey> faceKeys;
        bool scaled = false;
        float scale = 1.0f;
        float turnRadians = 0.0f;
    };
    // A 2D effect scene of an emotion: "<text>.ef" playing "<text>.swf".
    struct EffectPlan {
        float time = 0.0f;
        float length = 0.0f;
        std::string text;
        int offsetX = 0;
        int offsetY = 0;
    };

    // The graphics server gives the frame rate, the scenes' size, the bubbles' skin and the
    // previews' server (without one: 8 frames a second, no size, no skin); the system value table
    // gives how long a bubble stays (without one: 6 seconds).
    GfxObjHelper(WorldMgr& world, MBehControl& host, SceneHost* gfx = nullptr, const ScriptValInt* values = nullptr);
    ~GfxObjHelper() override;

    bool BuildActorClip(BehClip* clip, const ActorCtx& start, Scene* scene, int actor, const std::string& action,
                        const std::map<std::string, std::string>& params, const std::string& effect,
                        ActorCtx& end) override;
    void BuildBubble(Scene* scene, int actor, const std::string& command,
                     const std::vector<std::string>& params) override;
    void GetClipFileName(std::string& out, const ActorCtx& start, int actor, const std::string& action,
                         const std::map<std::string, std::string>& params, const std::string& prefix) override;
    int GetClipCacheKey(int actor, const std::string& name, const std::map<std::string, std::string>& params);
    void GetPostureActionName(std::string& out, int actor, int fromPosture, int toPosture) override;
    int GetActionPosture(int actor, const std::string& action) override;
    int GetTransitionStart(int postureId) override;
    int GetTransitionEnd(int postureId) override;
    void GetEmotionName(std::string& out, int emotionId) override;
    void CopyText(std::string& out, const std::string& text) { out = text; }
    bool UpdateValues(int, int, int) { return true; }

    // The turn of an action: the shorter way round to the target, in whole degrees.
    static int TurnFor(float target);
    // The rotation an action ends in: 0 without "rotate", 0 above 359.
    static int EndRotation(const std::map<std::string, std::string>& params);
    // The display time of a "say" bubble of that text.
    static float SayTime(const std::string& text);

    // A live preview of the pet (the paper doll's): its drawable on the named model, playing the
    // animation as varied for its species, in a loop. Null when the pet has no model row or the
    // model or the animation cannot be loaded; the caller owns the result.
    AvatarPreview* CreateAvatarPreview(const PetInfo& pet, const std::string& animation, const std::string& model);

    // The plans, from the tables and the pets (false: no such pet or model row).
    bool PlanAvatar(int petId, int rotation, const std::string& effect, AvatarPlan& plan, int& petType);
    bool PlanPetInfo(const PetInfo& record, const std::string& effect, AvatarPlan& plan);
    std::vector<EffectPlan> PlanEffects(int petType, const std::string& effect);
    // Face keys of an "emo[name:frame ...]" part; empty when none has meshes.
    std::vector<FaceKey> PlanFaceAnimation(int petType, const std::string& text);

private:
    // The drawable side (GfxObjHelperScenes.cpp).
    DrawAvatar* MakeDrawable(const AvatarPlan& plan) const;
    static void AddEffectScenes(BehClip* clip, const std::vector<EffectPlan>& effects);
    float Fps() const;
    // Where the graphics server's models and pages load from; null without one.
    ResourceMgr* Resources() const;
    int SystemInt(int key, int fallback) const;

    // The action table, for the drawable side.
    std::string ActionVariant(const std::string& action, int petType);
    int PetIdOf(int actor);
    int PetTypeOf(int actor);
    void PlanMeshes(int petType, int ageGroup, const std::string& effect, AvatarPlan& plan);

    // Keeps the model file loaded (a holder per file, the most recent kKeptModels): without it
    // every behaviour read and parsed its pet's model again once the last one was done with it.
    void KeepModel(const std::string& file);
    static constexpr size_t kKeptModels = 4;

    WorldMgr& world_;
    MBehControl& host_;
    SceneHost* gfx_;
    const ScriptValInt* values_;
    std::unique_ptr<HtmlTemplate::CHtmlTemplate> bubble_;
    std::vector<std::pair<std::string, DrawObj*>> keptModels_;  // most recent first; one reference each
};
