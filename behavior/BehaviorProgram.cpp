/*
 * Forwards the shell's requests to whichever behaviour server is live. Most methods look the
 * server up through BehaviorServer::Instance() at each call and keep no pointer to it, so they
 * turn into a refusal or a no-op before NewServer has run and after the server is gone. What has
 * to survive between calls is held here: the learned words, the variable context for conditions,
 * the news and the desktop watcher. Objects handed in by raw pointer are either passed on to the
 * server or its board, or deleted here.
 */
#include "behavior/BehaviorProgram.h"

#include "behavior/board/BehaviorQueue.h"

#include "behavior/BehUIHelper.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorServer.h"
#include "behavior/CNews.h"
#include "behavior/DesktopWatcher.h"
#include "behavior/GfxObjHelperNone.h"
#include "behavior/board/BehControl.h"
#include "behavior/GameClientWords.h"
#include "behavior/board/LearnedWords.h"
#include "behavior/conditions/ConditionEvaluator.h"
#include "gfx/stage/SceneStage.h"

namespace {

// One builder shared by the servers made without their own. Being a function static, it outlives
// them.
GfxObjHelperNone& Builder()
{
    static GfxObjHelperNone builder;
    return builder;
}

}  // namespace

BehaviorProgram::BehaviorProgram() = default;

// Only the address of the client is kept, so the client must outlive this object.
BehaviorProgram::BehaviorProgram(CBusinessInterface& client)
    : client_(&client), words_(std::make_unique<GameClientWords>(client))
{
}

BehaviorProgram::~BehaviorProgram() = default;

// The caller gets a raw pointer to a new server, whose constructor already publishes it through
// Instance(). The server holds a reference to words_, so this object must outlive it. A repeated
// call also starts a fresh skill-event context.
ServerBase* BehaviorProgram::NewServer(BehControl* host, ClipBuilderHost* builder, const BehaviorSurroundings& with)
{
    auto* server = words_ ? new BehaviorServer(builder ? builder : &Builder(), host, with, *words_)
                          : new BehaviorServer(builder ? builder : &Builder(), host, with);
    // Its conditions read the new server's board.
    skillEvents_ = std::make_unique<Behavior>(BehaviorServer::kBehaviorActorSlots);
    return server;
}

void BehaviorProgram::SetPreviewFile(const char* file)
{
    if (BehaviorServer* server = BehaviorServer::Instance())
        server->SetPreviewFile(file);
}

// Takes the executor over in either case: without a server it is deleted here, so the caller must
// not touch it afterwards.
void BehaviorProgram::AddTalkExecutor(DashBoardBase::Executor* executor)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server)
        server->GetDashboard()->AddExecutor(executor);
    else
        delete executor;
}

bool BehaviorProgram::RunScriptFile(const char* file, const char* entry)
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server && server->RunScriptFile(file, entry);
}

bool BehaviorProgram::AddDashboardEvent(ScriptVal* event)
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server && server->GetDashboard()->AddEvent(event);
}

// Looks the variable up first, because GetInt with its default of 0 could not tell a missing
// variable from one that holds 0. On false the value is left unwritten.
bool BehaviorProgram::ReadContextInt(const char* name, int* value)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (!server || !name || !value || !server->GetCtxVar()->Find(ic_string(name)))
        return false;
    *value = server->GetCtxVar()->GetInt(name, 0);
    return true;
}

// Joins two sources: the variables come from skillEvents_, made in NewServer, and the learned-word
// tests from the server, which has none before its Init.
bool BehaviorProgram::EvaluateCondition(const std::string& condition, int* result)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (!skillEvents_ || !server)
        return false;
    ConditionEvaluator evaluator;
    evaluator.words = server->GetConditionWords();
    return evaluator.EvaluateExpression(condition.c_str(), result, skillEvents_->GetVarStore(),
                                        ConditionEvaluator::kTalkContext);
}

// The record belongs to the server's board, so the pointer must not be kept beyond the server's
// life.
ScriptVal* BehaviorProgram::DashboardRecord()
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server ? &server->GetDashboard()->GetVars() : nullptr;
}

// The text goes into the shared dashboard variables before the widget is started, so that it is in
// place when the widget plays.
bool BehaviorProgram::ShowPetMessage(const char* text)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (!server || !text)
        return false;
    BehUIHelper* widgets = server->GetBehUIHelper();
    widgets->GetDashboardVars()->SetString("message", text);
    return widgets->PlayWidget(BehUIHelper::kPetMessage);
}

void BehaviorProgram::RemoveActor(int actor)
{
    if (BehaviorServer* server = BehaviorServer::Instance())
        server->RemoveActor(actor);
}

void BehaviorProgram::NewsTick()
{
    if (news_)
        news_->Tick();
}

// The news object is made on the first request; until then NewsTick does nothing.
bool BehaviorProgram::RequestNews()
{
    if (client_ == nullptr)
        return false;
    if (!news_)
        news_ = std::make_unique<CNews>(*client_);
    return news_->RequestNews();
}

// A second call is ignored until DeleteDesktopWatcher has run. Without a server the watcher is
// still made and kept, loaded with null resources.
void BehaviorProgram::LoadDesktopWatcher()
{
    if (watcher_)
        return;
    BehaviorServer* server = BehaviorServer::Instance();
    watcher_ = std::make_unique<DesktopWatcher>();
    watcher_->Load(server != nullptr ? server->Surroundings().Resources() : nullptr);
}

void BehaviorProgram::DeleteDesktopWatcher()
{
    watcher_.reset();
}

void BehaviorProgram::TickDesktopWatcher()
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (watcher_ && server)
        watcher_->Tick(server->GetDashboard()->GetVars());
}

uint32_t BehaviorProgram::RecycleBinValue()
{
    return watcher_ ? watcher_->GetRecycleBinSize() : 0;
}

TalkScriptDb* BehaviorProgram::HostTalkDb()
{
    BehaviorServer* server = BehaviorServer::Instance();
    BehControl* host = server != nullptr ? server->GetBehControl() : nullptr;
    return host != nullptr ? host->GetTalkDb() : nullptr;
}

// True means that the entry loaded and was handed to the server, not that it will play: AddBeh may
// still turn it down.
bool BehaviorProgram::PlayScriptEntry(const TlkScriptEntry& entry, int priority, std::string* displayName)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server == nullptr)
        return false;
    auto* behavior = new Behavior(BehaviorServer::kBehaviorActorSlots);
    behavior->SetPriority(priority);
    if (!behavior->Load(entry)) {
        delete behavior;
        return false;
    }
    // The name has to be copied before AddBeh, which may delete the behaviour at once.
    if (displayName != nullptr)
        *displayName = behavior->GetDisplayName();
    server->AddBeh(behavior, false);
    return true;
}

void BehaviorProgram::ShowPkScore(const std::string& result, const std::string& text)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server == nullptr)
        return;
    BehUIHelper* widgets = server->GetBehUIHelper();
    widgets->GetDashboardVars()->SetString("uipkres", result.c_str());
    widgets->GetDashboardVars()->SetString("actresult", text.c_str());
    widgets->PlayWidget(BehUIHelper::kPkResult);
}

void BehaviorProgram::ShowActivityGains(int widget, const std::string& text)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server == nullptr)
        return;
    BehUIHelper* widgets = server->GetBehUIHelper();
    widgets->GetDashboardVars()->SetString("actresult", text.c_str());
    widgets->PlayWidget(widget);
}

// Asks for the published queue, which the server's constructor sets and its destructor clears, and
// so needs no server pointer.
bool BehaviorProgram::ServerRuns()
{
    return BehaviorQueue::Instance() != nullptr;
}

// Takes the filter over: the board receives it, or it is deleted here when no server lives.
void BehaviorProgram::SetEventFilter(DashBoardBase::EventFilter* filter)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server == nullptr) {
        delete filter;
        return;
    }
    server->GetDashboard()->SetEventFilter(filter);
}

void BehaviorProgram::PresenceChanged(int oldState, int newState, int message)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server != nullptr && server->GetBehControl() != nullptr)
        server->GetBehControl()->OnPresenceChanged(oldState, newState, message);
}

void BehaviorProgram::CloseGlobalViewers()
{
    BehaviorServer* server = BehaviorServer::Instance();
    FsmScript::SceneStage* stage = server != nullptr ? server->Surroundings().scenes : nullptr;
    if (stage == nullptr)
        return;
    for (int index = 0; index < stage->GlobalViewerCount(); ++index)
        stage->CloseGlobalViewer(index);
}
