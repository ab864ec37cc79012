/*
 * Hands page behaviours' requests to the shell, looking up the framework and the behaviour server
 * when asked instead of holding them.
 */
#include "app/PageBehaviorLink.h"

#include "app/FrameworkServer.h"
#include "app/UICanvasHelper.h"
#include "app/UIHelper.h"
#include "behavior/BehaviorServer.h"

CmdDispatcher* PageBehaviorLink::GetCmdDispatcher()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework ? framework->GetCmdDispatcher() : nullptr;
}

void PageBehaviorLink::FireEvent(const char* name)
{
    UIHelper::FireEvent(name);
}

void PageBehaviorLink::RemoveActor(int actor)
{
    // Without a behaviour server there is nothing to remove the actor from, so the call does
    // nothing.
    if (BehaviorServer* server = BehaviorServer::Instance())
        server->RemoveActor(actor);
}

WTLUIServer::UICanvasHelper* PageBehaviorLink::GetCanvasHelper()
{
    return UICanvasHelper::Instance();
}
