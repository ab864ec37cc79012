/*
 * Answers for pet behaviour without doing any work: the methods here log which feature was asked
 * for, and those with a result return null, false or 0.
 */
#include "behavior/BehaviorNotBuilt.h"

#include "foundation/core/NotBuiltYet.h"

ServerBase* BehaviorNotBuilt::NewServer()
{
    LogNotBuiltYet("BehaviorServer (pet behaviour)");
    return nullptr;
}

bool BehaviorNotBuilt::RunScriptFile(const char*, const char*)
{
    LogNotBuiltYet("BehaviorServer::RunScriptFile (action models)");
    return false;
}

bool BehaviorNotBuilt::AddDashboardEvent(ScriptVal*)
{
    LogNotBuiltYet("DashBoard::AddEvent (pet behaviour)");
    return false;
}

// The int behind the pointer is left unwritten, so a caller must test the result before reading
// it.
bool BehaviorNotBuilt::ReadContextInt(const char*, int*)
{
    LogNotBuiltYet("behaviour context variables (pet behaviour)");
    return false;
}

bool BehaviorNotBuilt::EvaluateCondition(const std::string&, int*)
{
    LogNotBuiltYet("EvaluateExpression (pet behaviour)");
    return false;
}

ScriptVal* BehaviorNotBuilt::DashboardRecord()
{
    LogNotBuiltYet("BehSvr_GetDashboard (pet behaviour)");
    return nullptr;
}

// The id is appended to a std::string for the log line, so it must not be null; the number is
// ignored.
void BehaviorNotBuilt::ShowPetTip(const char* tipId, int)
{
    LogNotBuiltYet((std::string("ShowPetMessage ") + tipId).c_str());
}

bool BehaviorNotBuilt::RequestNews()
{
    LogNotBuiltYet("CNews::RequestNews (news)");
    return false;
}

void BehaviorNotBuilt::TickDesktopWatcher()
{
    LogNotBuiltYet("DesktopWatcher::Tick (pet behaviour)");
}

uint32_t BehaviorNotBuilt::RecycleBinValue()
{
    LogNotBuiltYet("DesktopWatcher recycle bin (pet behaviour)");
    return 0;
}
