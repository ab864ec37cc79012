// What the drawable builder and the pet previews ask of the live graphics server: its scene
// settings, the resources its models and pages load from (null without a data manager), and its
// renderer, borrowed for one draw and given back. The graphics server answers.
#pragma once

class Renderer3D;
class ResourceMgr;
struct SceneSettings;

class SceneHost {
public:
    virtual ~SceneHost() = default;
    virtual SceneSettings& GetConfig() = 0;
    virtual ResourceMgr* Resources() = 0;
    virtual Renderer3D* AcquireRenderer() = 0;
    virtual void ReleaseRenderer() = 0;
};
