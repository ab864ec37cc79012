// What the behaviours are made with where the program makes them: the data manager their compiled
// scripts, talk files and fuzzy models come from, the script machine that runs the compiled
// scripts, and the graphics server's stages their clips and "scene" commands play on. Each may be
// null: nothing loads, no script runs, clips are inert (BehStage::Inert), "scene" closes nothing.
#pragma once

class BehStage;
class DataMgrServer;
class ResourceMgr;
class ScriptServer;

namespace FsmScript {
class SceneStage;
}

struct BehaviorSurroundings {
    DataMgrServer* data = nullptr;
    ScriptServer* script = nullptr;
    BehStage* stage = nullptr;
    FsmScript::SceneStage* scenes = nullptr;

    // The data manager's resources; null without one.
    ResourceMgr* Resources() const;
};
