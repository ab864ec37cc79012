#include "behavior/BehaviorProgram.h"

#include "behavior/BehUIHelper.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorServer.h"
#include "behavior/CNews.h"
#include "behavior/DesktopWatcher.h"
#include "behavior/GfxObjHelperNone.h"
#include "behavior/conditions/ConditionEvaluator.h"

namespace {

GfxObjHelperNone& Builder()
{
    static GfxObjHelperNone builder;
    return builder;
}

}  // namespace

BehaviorProgram::BehaviorProgram() = default;

BehaviorProgram::~BehaviorProgram() = default;

ServerBase* BehaviorProgram::NewServer(BehControl* host, BehaviorServer::GfxObjHelper* builder)
{
    auto* server = new BehaviorServer(builder ? builder : &Builder(), host);
    // Its conditions read the new server's board.
    skillEvents_ = std::make_unique<Behavior>(BehaviorServer::kBehaviorActorSlots);
    return server;
}

void BehaviorProgram::SetPreviewFile(const char* file)
{
    if (BehaviorServer* server = BehaviorServer::Instance())
        server->SetPreviewFile(file);
}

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

bool BehaviorProgram::ReadContextInt(const char* name, int* value)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (!server || !name || !value || !server->GetCtxVar()->Find(ic_string(name)))
        return false;
    *value = server->GetCtxVar()->GetInt(name, 0);
    return true;
}

bool BehaviorProgram::EvaluateCondition(const std::string& condition, int* result)
{
    if (!skillEvents_ || !BehaviorServer::Instance())
        return false;
    ConditionEvaluator evaluator;
    return evaluator.EvaluateExpression(condition.c_str(), result, skillEvents_->GetVarStore(),
                                        ConditionEvaluator::kTalkContext);
}

ScriptVal* BehaviorProgram::DashboardRecord()
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server ? &server->GetDashboard()->GetVars() : nullptr;
}

bool BehaviorProgram::ShowPetMessage(const char* text)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (!server || !text)
        return false;
    BehUIHelper* widgets = server->GetBehUIHelper();
    widgets->GetDashboardVars()->SetString("message", text);
    return widgets->PlayWidget(BehUIHelper::kPetMessage);
}

void BehaviorProgram::NewsTick()
{
    if (news_)
        news_->Tick();
}

bool BehaviorProgram::RequestNews()
{
    if (!news_)
        news_ = std::make_unique<CNews>();
    return news_->RequestNews();
}

void BehaviorProgram::LoadDesktopWatcher()
{
    if (watcher_)
        return;
    watcher_ = std::make_unique<DesktopWatcher>();
    watcher_->Load();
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
