// The server that decides what the pets play. It owns the queue of behaviours and schedules them
// by channel and priority every tick, puts a posture transition ("_tran") before a behaviour whose
// actors must first turn or change posture, lets the action models propose a behaviour every tick,
// and owns the pet's event board, the widget player and the context variables ("Context.dat"). It
// registers the script natives through which compiled scripts reach the board, the server and the
// action models. It is made with the data manager, the script machine and the graphics stages it
// works over (BehaviorSurroundings). One instance, published through Instance() while it lives.
//
// Channels: new behaviours have channel 1; a behaviour that needs a transition waits in channel 2
// while the transition plays in channel 3. A higher channel holds every lower one back while
// anything is queued in it.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "behavior/ActorCtxMgr.h"
#include "behavior/BehUIHelper.h"
#include "behavior/ClipBuilderHost.h"
#include "behavior/BehaviorSurroundings.h"
#include "behavior/VariableMgr.h"
#include "behavior/board/BoardConditionWords.h"
#include "behavior/board/BehaviorQueue.h"
#include "behavior/board/DashBoard.h"
#include "foundation/core/ServerBase.h"
#include "foundation/data/ResourceLoader.h"
#include "foundation/script/ScriptServer.h"

class ActionModel;
class BehClip;
class BehStage;
class Behavior;
class BehControl;
class Scene;

class BehaviorServer : public ServerBase, public ActorCtxMgr, public BehaviorQueue {
public:
    static constexpr int kMaxQueued = 10;
    static constexpr int kServerActorSlots = 3;
    static constexpr int kBehaviorActorSlots = 8;

    // What behaviours need of the drawable builder (ClipBuilderHost).
    using GfxObjHelper = ClipBuilderHost;

    // Script objects by class name ("ActionModel", "BehaviorServer") and the server's natives.
    class BehaviorObjCreator : public ScriptServer::ScriptObjCreator {
    public:
        explicit BehaviorObjCreator(BehaviorServer* server);
        ObjBase* CreateObject(const char* className) override;

    private:
        BehaviorServer* server_;
    };

    // Fuzzy models (".fcl") by resource name; null for any other name, so the next loader is asked.
    class BehResourceLoader : public ResourceLoader {
    public:
        Resource* Create(const std::string& name) override;
    };

    // The board as compiled scripts hold it ("Dash_..." natives).
    class BoardObject : public ObjBase {
    public:
        explicit BoardObject(BehaviorServer& server) : server_(server) {}
        int GetEvtCount();
        ScriptVal* GetVal();
        ScriptVal* GetEvt();
        bool SetEvt(ScriptVal* event);
        int CanWeGenBeh();

    private:
        BehaviorServer& server_;
    };

    // The clock gives the local time to the board and to the action models the scripts create
    // (SysDateTime::Now unless given).
    using Clock = DashBoard::Clock;

    // The learned words are the game-server client's (`words`, kept by the caller while the server
    // lives); without them the pet knows none. What `with` names outlives the server.
    BehaviorServer(GfxObjHelper* builder, BehControl* host, const BehaviorSurroundings& with, LearnedWords& words,
                   Clock clock = Clock());
    BehaviorServer(GfxObjHelper* builder, BehControl* host, const BehaviorSurroundings& with, Clock clock = Clock());
    ~BehaviorServer() override;
    BehaviorServer(const BehaviorServer&) = delete;
    BehaviorServer& operator=(const BehaviorServer&) = delete;

    static BehaviorServer* Instance();

    // ServerBase: Init, the tick (Update) and the shut-down (Clear).
    bool Init() override;
    void Tick() override { Update(); }
    bool Shutdown() override { return Clear(); }
    virtual void Update();
    virtual bool Clear();

    // Takes the behaviour: queues it or destroys it. Unless it is forced, a trivial one (priority 0
    // or less) goes only into an empty queue, at most kMaxQueued wait, and the host may refuse it;
    // a trivial behaviour playing at the back gives way to the new one.
    void AddBeh(Behavior* behavior, bool atFront = false) override;
    int QueueSize() override { return GetQueueSize(); }
    int GetQueueSize() const { return static_cast<int>(queue_.size()); }
    const std::list<Behavior*>& GetQueue() const { return queue_; }

    // EventQueue::Behaviours.
    void DropBehaviors(int eventPrio, int addType) override;
    int CountBehaviorsAbove(int prio) override;

    // BoardHost.
    DashBoardBase* PetBoard() override { return &board_; }
    void ReleaseActor(int actor) override;
    BehControl* Control() override { return host_; }
    ScriptVal* ContextVars() override { return &contextVars_; }
    LearnedWords& Words() override { return words_; }

    // Stops the actor's row, removes every behaviour with an action of the actor, resets its
    // context.
    void RemoveActor(int actor) override;
    // Runs the function "main" of a compiled script of the data archives (entry not empty); false
    // when it is missing or fails.
    bool RunScriptFile(const char* file, const char* entry);
    void SetPreviewFile(const char* name) { previewFile_ = name ? name : ""; }
    const std::string& GetPreviewFile() const { return previewFile_; }

    BehUIHelper* GetBehUIHelper() { return &uiHelper_; }
    BehControl* GetBehControl() { return host_; }
    GfxObjHelper* GetGfxObjHelper() { return builder_; }
    const BehaviorSurroundings& Surroundings() const { return with_; }
    // The graphics stage the behaviours play on: the one given, else the inert one.
    BehStage& Stage();
    // The learned-word tests of the talk conditions; null before Init.
    ConditionWords* GetConditionWords() { return conditionWords_.get(); }
    const Clock& GetClock() const { return clock_; }
    DashBoard* GetDashboard() { return &board_; }
    VariableMgr* GetCtxVar() { return &contextVars_; }
    BoardObject* GetBoardObject() { return &boardObject_; }
    // The server owns the model from now on (null is ignored).
    void AddActionModel(ActionModel* model);

    // The steps of Update.
    void Play(Behavior* behavior);
    // The "_tran" behaviour that brings the actors into the postures and rotations the behaviour
    // starts with; null when none is needed or it does not compile.
    Behavior* Transition(Behavior* behavior);
    void ScheduleChannel(int channel);
    void SelectAction();

private:
    // Deletes the behaviour, or later when the server is in the middle of a tick or a command
    // (the behaviour may be the one running).
    void Destroy(Behavior* behavior);
    void DestroyDeferred();
    void StopActorRow(int actor);

    GfxObjHelper* builder_;
    BehControl* host_;
    BehaviorSurroundings with_;
    LearnedWords& words_;
    Clock clock_;
    DashBoard board_;
    BehUIHelper uiHelper_;
    BoardObject boardObject_;
    std::list<Behavior*> queue_;
    std::vector<ActionModel*> models_;
    std::string previewFile_;
    VariableMgr contextVars_;
    std::unique_ptr<BoardConditionWords> conditionWords_;
    int busy_ = 0;
    std::vector<Behavior*> doomed_;
};
