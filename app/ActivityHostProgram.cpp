/*
 * Forwards each request of the activity windows to a server or helper looked up at the time of the
 * call, and keeps no state of its own.
 */
#include "app/ActivityHostProgram.h"

#include <windows.h>

#include "app/Neighbours.h"
#include "app/UIHelper.h"
#include "app/UserMessages.h"
#include "behavior/BehaviorFace.h"
#include "world/Avatar.h"
#include "world/MBehControl.h"
#include "world/WorldFace.h"

// Null while there is no pet host or no own avatar, so callers must test the result.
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
    Neighbours::Behavior().ShowActivityGains(widget, text);
}

uint32_t ActivityHostProgram::Now()
{
    return timeGetTime();
}

std::string ActivityHostProgram::TipText(const char* key)
{
    return GetTipText(key);
}
