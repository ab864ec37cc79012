/*
 * Runs the queue of behaviours. AddBeh takes them in; each Update removes the finished ones, walks
 * the channels from 3 down to 0 to prepare and start others, updates those still queued and lets
 * the action models propose a new one. A behaviour goes from kQueued through kPreparing and kReady
 * to kPlaying and kFinished. Update, RemoveActor and Clear share the counter busy_: while it is
 * above zero, Destroy parks behaviours in doomed_ instead of deleting them. Init comes before the
 * first tick, and Clear ends the work and saves the context variables.
 */
#include "behavior/BehaviorServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "behavior/ActionModel.h"
#include "behavior/CFuzzyModel.h"
#include "behavior/Behavior.h"
#include "behavior/board/BehControl.h"
#include "behavior/board/LearnedWords.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/ResourceBin.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/SystemValues.h"
#include "gfx/stage/BehStage.h"

namespace {

// Points to the server constructed last; it does not own it.
BehaviorServer* g_instance = nullptr;

// A server made without the game-server client's words: the pet has learned none.
class NoLearnedWords : public LearnedWords {
public:
    int64_t FindWordIds(const std::string&) override { return 0; }
    std::string FindLearnedWord(std::vector<int32_t>&) override { return std::string(); }
    bool SaveWord(const std::string&, std::vector<int32_t>&) override { return false; }
};

LearnedWords& NoWords()
{
    static NoLearnedWords none;
    return none;
}

// Tells whether an event of the given priority pushes a behaviour out. Type 4 spares equals: with
// an event priority of 5, a behaviour of priority 5 stays under type 4 but goes under type 0. An
// add type outside 0 to 5 pushes nothing out.
bool Outranked(int priority, int eventPrio, int addType)
{
    switch (addType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5: return priority <= eventPrio;
    case 4: return priority < eventPrio;
    default: return false;
    }
}

// The rotation a transition turns to: the shorter way round.
int ShortRotation(int rotation)
{
    const int magnitude = std::abs(rotation);
    return magnitude <= 360 - magnitude ? rotation : 360 - magnitude;
}

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
}

}  // namespace

// Null without a data manager, so callers test the result before using it.
ResourceMgr* BehaviorSurroundings::Resources() const
{
    return data ? data->GetResourceMgr() : nullptr;
}

BehaviorServer::BehaviorServer(GfxObjHelper* builder, BehControl* host, const BehaviorSurroundings& with, Clock clock)
    : BehaviorServer(builder, host, with, NoWords(), std::move(clock))
{
}

// board_ is built from clock_, and uiHelper_ from board_, so these members must stay declared in
// that order in the class. The host is attached last, when all members exist and the server is
// published.
BehaviorServer::BehaviorServer(GfxObjHelper* builder, BehControl* host, const BehaviorSurroundings& with,
                               LearnedWords& words, Clock clock)
    : ActorCtxMgr(kServerActorSlots),
      builder_(builder),
      host_(host),
      with_(with),
      words_(words),
      clock_(std::move(clock)),
      board_(this, clock_),
      uiHelper_(board_),
      boardObject_(*this)
{
    g_instance = this;
    BehaviorQueue::SetInstance(this);
    if (host_)
        host_->AttachQueue(this);
}

// Each global pointer is cleared only if it still names this server, so that destroying an older
// server does not unpublish a newer one.
BehaviorServer::~BehaviorServer()
{
    if (host_)
        host_->DetachQueue(this);
    if (g_instance == this)
        g_instance = nullptr;
    if (BehaviorQueue::Instance() == this)
        BehaviorQueue::SetInstance(nullptr);
}

BehaviorServer* BehaviorServer::Instance()
{
    return g_instance;
}

BehStage& BehaviorServer::Stage()
{
    return with_.stage ? *with_.stage : BehStage::Inert();
}

// Refuses to start without a builder or a host. A missing script machine or data manager is
// accepted: the natives or the fuzzy-model loader are then not registered, and without the script
// machine the word files are not set and the context file name stays empty.
bool BehaviorServer::Init()
{
    if (!builder_ || !host_)
        return false;
    ScriptServer* script = with_.script;
    if (script)
        script->AddCreator(new BehaviorObjCreator(this));
    if (ResourceMgr* resources = with_.Resources())
        resources->AddLoader(new BehResourceLoader);

    std::string contextFile;
    if (script) {
        ScriptValInt& values = script->GetSysValues();
        const std::string userWords = values.GetString(kSysEventBoardFile, "");
        const std::string wordAttr = values.GetString(kSysWordAttrFile, "");
        board_.SetWordFiles(userWords, wordAttr);
        contextFile = values.GetString(kSysContextFile, "");
    }
    board_.ResetFilter();
    uiHelper_.Attach(host_->GetTalkDb());
    conditionWords_ = std::make_unique<BoardConditionWords>(Words());
    contextVars_.Load(contextFile);
    return true;
}

// Deletes the models, stops and destroys all queued behaviours, then empties the board and saves
// the context variables. The destructor does none of these steps itself, so this has to run before
// it.
bool BehaviorServer::Clear()
{
    ++busy_;
    for (ActionModel* model : models_)
        delete model;
    models_.clear();
    // The queue is emptied before any Stop runs, so code called from Stop already sees an empty
    // queue; the copy keeps the loop independent of it.
    const std::list<Behavior*> queued = queue_;
    queue_.clear();
    for (Behavior* behavior : queued) {
        behavior->Stop();
        Destroy(behavior);
    }
    board_.Clear();
    contextVars_.Save();
    --busy_;
    DestroyDeferred();
    return true;
}

void BehaviorServer::Destroy(Behavior* behavior)
{
    if (busy_ > 0)
        doomed_.push_back(behavior);
    else
        delete behavior;
}

// Does nothing while an outer call is still busy; the outermost one does the deleting. The list is
// swapped out first, so a nested call finds it empty and cannot delete a behaviour twice.
void BehaviorServer::DestroyDeferred()
{
    if (busy_ > 0)
        return;
    std::vector<Behavior*> doomed;
    doomed.swap(doomed_);
    for (Behavior* behavior : doomed)
        delete behavior;
}

// The behaviour belongs to the server from here on and may already be deleted on return, so
// callers must not use the pointer again.
void BehaviorServer::AddBeh(Behavior* behavior, bool atFront)
{
    if (!behavior)
        return;
    // A forced behaviour skips the trivial test, the limit and the host's say, so the queue can
    // grow beyond kMaxQueued.
    if (!behavior->TestFlag(Behavior::kForced)) {
        if (!queue_.empty() && behavior->GetPriority() <= 0) {
            {
                Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kBrightYellow,
                    "trivial beh REJECTED : queue size : %i\n", GetQueueSize());
            }
            Destroy(behavior);
            return;
        }
        // With 10 behaviours queued, an unforced eleventh is destroyed whatever its priority.
        if (GetQueueSize() >= kMaxQueued) {
            Destroy(behavior);
            return;
        }
        // The host, or the inspector that refuses, destroys the behaviour itself.
        if (!host_ || !host_->OnAddBeh(behavior)) {
            Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kBrightYellow,
                "AddBeh : AddBeh returned when OnAddBeh failed\n");
            return;
        }
    }
    if (!queue_.empty()) {
        Behavior* last = queue_.back();
        // Only the last entry is looked at, and only if it is playing. Its clips are finished
        // before it is destroyed, so that none is left running without its behaviour.
        if (last->GetState() == Behavior::kPlaying && last->GetPriority() <= 0) {
            queue_.pop_back();
            last->FinishClips();
            Destroy(last);
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightCyan, "trivial beh removed : queue size : %i\n",
                GetQueueSize());
        }
    }
    behavior->OnAdd();
    if (atFront)
        queue_.push_front(behavior);
    else
        queue_.push_back(behavior);
    Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kMagenta, "queue size after AddBeh : %i\n", GetQueueSize());
}

// One tick. Raising busy_ keeps every behaviour alive until the end, so the pointers in the copied
// lists stay valid even when a command removes its own behaviour.
void BehaviorServer::Update()
{
    ++busy_;
    const std::list<Behavior*> queued = queue_;
    std::vector<Behavior*> finished;
    for (Behavior* behavior : queued) {
        if (behavior->GetState() != Behavior::kFinished)
            continue;
        // Finished behaviours are only collected here; the host hears of each one while it is
        // still in the queue, and removal follows in a second loop.
        finished.push_back(behavior);
        if (host_) {
            host_->OnBehFinished(behavior);
            if (!behavior->TestFlag(Behavior::kKeepScene))
                host_->RemoveAllNpcs();
        }
    }
    for (Behavior* behavior : finished) {
        queue_.remove(behavior);
        Destroy(behavior);
    }
    // Higher channels come first, so a transition in channel 3 is served before the behaviour that
    // waits for it in channel 2.
    for (int channel = 3; channel >= 0; --channel)
        ScheduleChannel(channel);
    const std::list<Behavior*> current = queue_;
    for (Behavior* behavior : current) {
        // A command of an earlier behaviour may have removed this one.
        if (std::find(queue_.begin(), queue_.end(), behavior) != queue_.end())
            behavior->Update();
    }
    SelectAction();
    --busy_;
    DestroyDeferred();
}

// Starts at most one ready behaviour of the channel and moves at most one queued behaviour on to
// preparing. Anything queued in a higher channel stops it at once.
void BehaviorServer::ScheduleChannel(int channel)
{
    for (Behavior* behavior : queue_)
        if (behavior->GetChannel() > channel)
            return;
    bool playing = false;
    for (Behavior* behavior : queue_)
        playing = playing || behavior->GetState() == Behavior::kPlaying;
    // Only one behaviour is started while none plays, whatever the channel. The preparing step
    // below runs regardless, so the next behaviour can get ready while the current one plays.
    if (!playing) {
        for (Behavior* behavior : queue_) {
            if (behavior->GetChannel() == channel && behavior->GetState() == Behavior::kReady) {
                Play(behavior);
                break;
            }
        }
    }
    // One behaviour is prepared at a time across all channels.
    for (Behavior* behavior : queue_)
        if (behavior->GetState() == Behavior::kPreparing)
            return;
    for (Behavior* behavior : queue_) {
        if (behavior->GetChannel() == channel && behavior->GetState() == Behavior::kQueued) {
            behavior->SetState(Behavior::kPreparing);
            return;
        }
    }
}

// Starts the behaviour, or puts a transition in front and sends it back to wait. For example, a
// ready behaviour of channel 1 moves to channel 2 as kQueued; once the transition in channel 3 has
// left the queue, it is prepared again and reaches this method a second time.
void BehaviorServer::Play(Behavior* behavior)
{
    {
        Log(LogLevel::kInfo, LogTag::kBeh, ConsoleColor::kBrightCyan, "playing : %s\n",
            behavior->GetDisplayName().c_str());
    }
    for (int actor : behavior->GetActors())
        Stage().HideRowExtras(actor);
    // Channels 2 and 3 skip the check, so a behaviour that has waited for its transition plays now
    // instead of asking for another.
    if (behavior->GetChannel() == 0 || behavior->GetChannel() == 1) {
        if (Behavior* transition = Transition(behavior)) {
            transition->SetChannel(3);
            // With priority 100 the transition is not trivial, and events of lower priority do not
            // drop it.
            transition->SetPriority(100);
            transition->OnAdd();
            behavior->SetChannel(2);
            behavior->SetState(Behavior::kQueued);
            queue_.push_front(transition);
            return;
        }
    }
    behavior->SetState(Behavior::kPlaying);
}

Behavior* BehaviorServer::Transition(Behavior* behavior)
{
    // The word "holder" marks where the next command goes. Each command brings its own holder
    // inside its braces, so with two actors the second #say ends up nested in the first; the last
    // holder is replaced by nothing.
    std::string text = "@name param=_tran \r\nholder\r\n";
    bool needed = false;
    for (int actor = 0; actor < behavior->GetSlotCount(); ++actor) {
        const ActorCtx wanted = behavior->GetCtx(actor);
        // An actor counts only if its starting context is valid and the clip in it belongs to this
        // behaviour.
        if (!wanted.valid || !behavior->OwnsClip(wanted.clip))
            continue;
        const ActorCtx current = GetCtx(actor);
        if (current.posture == wanted.posture && current.rotation == wanted.rotation)
            continue;
        std::string action;
        if (builder_)
            builder_->GetPostureActionName(action, actor, current.posture, wanted.posture);
        char command[512];
        std::snprintf(command, sizeof(command), "#say param=actor=%d param=action=%s,rotate=%d\r\n{\r\nholder\r\n}",
                      actor, action.c_str(), ShortRotation(wanted.rotation));
        ReplaceFirst(text, "holder", command);
        needed = true;
    }
    if (!needed)
        return nullptr;
    ReplaceFirst(text, "holder", "");
    auto* transition = new Behavior(kBehaviorActorSlots);
    if (!transition->CompileText(text, "_tran", true)) {
        delete transition;
        return nullptr;
    }
    return transition;
}

// The highest positive score wins, and a tie goes to the model added later: scores 3, 5, 5 choose
// the third. If no score is above 0, nothing is generated.
void BehaviorServer::SelectAction()
{
    if (models_.empty())
        return;
    int best = 0;
    ActionModel* chosen = nullptr;
    // Scoring goes over a copy, so a model added meanwhile does not disturb the loop and has its
    // turn next tick.
    const std::vector<ActionModel*> models = models_;
    for (ActionModel* model : models) {
        const int score = model->Score();
        if (score >= best) {
            best = score;
            if (score > 0)
                chosen = model;
        }
    }
    if (chosen)
        AddBeh(chosen->Generate(), false);
}

void BehaviorServer::DropBehaviors(int eventPrio, int addType)
{
    for (auto it = queue_.begin(); it != queue_.end();) {
        Behavior* behavior = *it;
        if (!Outranked(behavior->GetPriority(), eventPrio, addType)) {
            ++it;
            continue;
        }
        // A behaviour that is not playing leaves the queue at once. A playing one stays queued and
        // is only told to finish its clips, and then only if its priority is strictly lower; an
        // equal one plays on. Update removes it once it is finished.
        if (behavior->GetState() != Behavior::kPlaying) {
            it = queue_.erase(it);
            behavior->Stop();
            Destroy(behavior);
            continue;
        }
        if (behavior->GetPriority() < eventPrio)
            behavior->FinishClips();
        ++it;
    }
}

// The comparison is strict and the playing behaviour is left out: with priorities 3 (playing), 3
// and 5, the count above 2 is 2.
int BehaviorServer::CountBehaviorsAbove(int prio)
{
    int count = 0;
    for (Behavior* behavior : queue_)
        if (behavior->GetPriority() > prio && behavior->GetState() != Behavior::kPlaying)
            ++count;
    return count;
}

void BehaviorServer::StopActorRow(int actor)
{
    Stage().StopRow(host_ ? host_->GetActorRow(actor) : 0);
}

// Stops the row and resets the context but leaves the queue alone, unlike RemoveActor.
void BehaviorServer::ReleaseActor(int actor)
{
    StopActorRow(actor);
    SetCtx(ActorCtx{actor, 0, 0, nullptr, true});
}

void BehaviorServer::RemoveActor(int actor)
{
    StopActorRow(actor);
    // Removed behaviours are kept until the loop is over, even outside a tick, because Stop may
    // still call into code that uses them.
    ++busy_;
    for (auto it = queue_.begin(); it != queue_.end();) {
        Behavior* behavior = *it;
        if (!behavior->UsesActor(actor)) {
            ++it;
            continue;
        }
        it = queue_.erase(it);
        behavior->Stop();
        Destroy(behavior);
    }
    --busy_;
    DestroyDeferred();
    SetCtx(ActorCtx{actor, 0, 0, nullptr, true});
}

// A null or empty entry only checks that the resource can be fetched. Otherwise the entry serves
// as a mere switch, since RunMain is what runs.
bool BehaviorServer::RunScriptFile(const char* file, const char* entry)
{
    ResourceMgr* resources = with_.Resources();
    Resource* resource = resources && file ? resources->Get(file) : nullptr;
    if (!resource)
        return false;
    bool result = true;
    if (entry && *entry) {
        auto* bin = dynamic_cast<ResourceBin*>(resource);
        ScriptServer* script = with_.script;
        result = bin && bin->GetRunner() && script && script->RunMain(bin->GetRunner());
    }
    // Pairs with Get, and is reached whether or not the script ran, so a failed run does not keep
    // the resource held.
    resources->Release(resource);
    return result;
}

// Nothing tests for duplicates, and Clear deletes each entry, so a model may be added only once.
void BehaviorServer::AddActionModel(ActionModel* model)
{
    if (model)
        models_.push_back(model);
}

// Natives and script objects.

int BehaviorServer::BoardObject::GetEvtCount()
{
    return server_.GetDashboard()->EventCount();
}

ScriptVal* BehaviorServer::BoardObject::GetVal()
{
    return &server_.GetDashboard()->GetVars();
}

ScriptVal* BehaviorServer::BoardObject::GetEvt()
{
    return server_.GetDashboard()->NextEvent();
}

bool BehaviorServer::BoardObject::SetEvt(ScriptVal* event)
{
    return server_.GetDashboard()->AddEvent(event);
}

int BehaviorServer::BoardObject::CanWeGenBeh()
{
    return server_.GetDashboard()->Queue().CanPop();
}

// Compiled scripts reach these methods by the quoted names, so a renamed method must keep its
// string.
BehaviorServer::BehaviorObjCreator::BehaviorObjCreator(BehaviorServer* server) : server_(server)
{
    AddFunction(ScriptNative::Method<&ActionModel::RunLogic>("ActionModel_RunLogic"));
    AddFunction(ScriptNative::Method<&ActionModel::SetScript>("ActionModel_SetScript"));
    AddFunction(ScriptNative::Method<&ActionModel::GetBehavior>("ActionModel_GetBehavior"));
    AddFunction(ScriptNative::Method<&ActionModel::GetTalkScriptVal>("ActionModel_GetTalkScriptVal"));
    AddFunction(ScriptNative::Method<&BehaviorServer::AddActionModel>("BehaviorServer_AddActionModel"));
    AddFunction(ScriptNative::Method<&BehaviorServer::GetBoardObject>("BehSvr_GetDashboard"));
    AddFunction(ScriptNative::Method<&BehaviorServer::GetCtxVar>("BehSvr_GetCtxVar"));
    AddFunction(ScriptNative::Method<&BoardObject::GetEvtCount>("Dash_GetEvtCount"));
    AddFunction(ScriptNative::Method<&BoardObject::GetVal>("Dash_GetVal"));
    AddFunction(ScriptNative::Method<&BoardObject::GetEvt>("Dash_GetEvt"));
    AddFunction(ScriptNative::Method<&BoardObject::SetEvt>("Dash_SetEvt"));
    AddFunction(ScriptNative::Method<&BoardObject::CanWeGenBeh>("Dash_CanWeGenBeh"));
}

ObjBase* BehaviorServer::BehaviorObjCreator::CreateObject(const char* className)
{
    if (!className)
        return nullptr;
    if (std::strcmp(className, "ActionModel") == 0)
        return ActionModel::Create(server_->GetClock(), server_->Surroundings());
    // Scripts get the running server itself here, not a new object.
    if (ic_string(className) == "BehaviorServer")
        return server_;
    return nullptr;
}

Resource* BehaviorServer::BehResourceLoader::Create(const std::string& name)
{
    // Searching for the slashes too makes sure the dot belongs to the file name: "pets/mood.fcl"
    // yields a model, while "a.fcl/mood" stops at the slash and is refused. The extension must
    // match in lower case.
    const size_t dot = name.find_last_of(".\\/");
    if (dot == std::string::npos || name[dot] != '.' || name.compare(dot, std::string::npos, ".fcl") != 0)
        return nullptr;
    return new CFuzzyModel;
}
