#include "app/ActivityHostProgram.h"

#include <windows.h>

#include "app/Neighbours.h"
#include "app/UIHelper.h"
#include "app/UserMessages.h"
#include "behavior/BehUIHelper.h"
#include "behavior/BehaviorServer.h"
#include "world/Avatar.h"
#include "world/MBehControl.h"
#include "world/WorldFace.h"

PetInfo* ActivityHostProgram::OwnPet()
{
    MBehControl* pets = Neighbours::World().GetPetHost();
    Avatar* own = pets ? pets->GetOwnAvatar() : nullptr;
    return own ? own->GetPetInfo() : nullptr;
}

void ActivityHostProgram::FireEventArgs(const char* name, const char* argument)
{
    UIHelper::FireEventArgs(name, argument);
}

void ActivityHostProgram::ShowGains(int widget, const std::string& text)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (!server)
        return;
    BehUIHelper* widgets = server->GetBehUIHelper();
    widgets->GetDashboardVars()->SetString("actresult", text.c_str());
    widgets->PlayWidget(widget);
}

uint32_t ActivityHostProgram::Now()
{
    return timeGetTime();
}

std::string ActivityHostProgram::TipText(const char* key)
{
    return GetTipText(key);
}
