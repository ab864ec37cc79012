// What behaviours ask of the drawable builder that the program gives the behaviour server
// (app/builder answers it): postures, the names of clips and transition actions, and filling an
// actor's clip and a speech bubble. The behaviour server knows it as BehaviorServer::GfxObjHelper.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "behavior/ActorCtxMgr.h"

class BehClip;
class Scene;

class ClipBuilderHost {
public:
    virtual ~ClipBuilderHost() = default;
    // The actor's drawable, animators and effects for the action into the clip's scene; the
    // end context gets the actor, posture and rotation the action ends in. False when the
    // actor has no drawable.
    virtual bool BuildActorClip(BehClip* clip, const ActorCtx& start, Scene* scene, int actor,
                                const std::string& action, const std::map<std::string, std::string>& params,
                                const std::string& effect, ActorCtx& end) = 0;
    // Fills a bubble scene for "say", "choose" or "input".
    virtual void BuildBubble(Scene* scene, int actor, const std::string& command,
                             const std::vector<std::string>& params) = 0;
    virtual void GetClipFileName(std::string& out, const ActorCtx& start, int actor, const std::string& action,
                                 const std::map<std::string, std::string>& params, const std::string& prefix) = 0;
    // The action moving the actor from one posture to another; empty when there is none.
    virtual void GetPostureActionName(std::string& out, int actor, int fromPosture, int toPosture) = 0;
    // The posture id of the action (0 when unknown), and the postures a posture id starts and
    // ends in.
    virtual int GetActionPosture(int actor, const std::string& action) = 0;
    virtual int GetTransitionStart(int postureId) = 0;
    virtual int GetTransitionEnd(int postureId) = 0;
    // The emotion-table name of an emotion (model) index; empty when none.
    virtual void GetEmotionName(std::string& out, int emotionId) = 0;
};
