// The drawable builder of a program without pet windows (the native build, tests without graphics):
// actions keep the posture they start in, no clip gets a drawable and bubbles stay empty.
#pragma once

#include "behavior/BehaviorServer.h"

class GfxObjHelperNone : public BehaviorServer::GfxObjHelper {
public:
    bool BuildActorClip(BehClip* clip, const ActorCtx& start, Scene* scene, int actor, const std::string& action,
                        const std::map<std::string, std::string>& params, const std::string& effect,
                        ActorCtx& end) override;
    void BuildBubble(Scene* scene, int actor, const std::string& command,
                     const std::vector<std::string>& params) override;
    void GetClipFileName(std::string& out, const ActorCtx& start, int actor, const std::string& action,
                         const std::map<std::string, std::string>& params, const std::string& prefix) override;
    void GetPostureActionName(std::string& out, int, int, int) override { out.clear(); }
    int GetActionPosture(int, const std::string&) override { return 0; }
    int GetTransitionStart(int postureId) override { return postureId; }
    int GetTransitionEnd(int postureId) override { return postureId; }
    void GetEmotionName(std::string& out, int) override { out.clear(); }
};
