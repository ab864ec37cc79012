#include "app/PageBehaviorProgram.h"

#include "app/FrameworkServer.h"
#include "app/UICanvasHelper.h"
#include "app/UIHelper.h"
#include "app/Neighbours.h"
#include "behavior/BehaviorFace.h"
#include "gfx/GfxFace.h"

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

bool PageBehaviorProgram::WatchRowFrames(int row, GfxServer::SlotDataInspector* observer)
{
    return Neighbours::Gfx().WatchRowFrames(row, observer);
}

WTLUIServer::UICanvasHelper* PageBehaviorProgram::GetCanvasHelper()
{
    return UICanvasHelper::Instance();
}
