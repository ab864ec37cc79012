#include "app/PageBehaviorProgram.h"

#include "app/FrameworkServer.h"
#include "app/UICanvasHelper.h"
#include "app/UIHelper.h"
#include "app/Neighbours.h"
#include "behavior/BehaviorFace.h"

CmdDispatcher* PageBehaviorProgram::GetCmdDispatcher()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework ? framework->GetCmdDispatcher() : nullptr;
}

void PageBehaviorProgram::FireEvent(const char* name)
{
    UIHelper::FireEvent(name);
}

void PageBehaviorProgram::RemoveActor(int actor)
{
    Neighbours::Behavior().RemoveActor(actor);
}

WTLUIServer::UICanvasHelper* PageBehaviorProgram::GetCanvasHelper()
{
    return UICanvasHelper::Instance();
}
