#include "app/IMHostProgram.h"

#include "app/DesktopFace.h"
#include "app/FrameworkFunctions.h"
#include "app/Neighbours.h"
#include "app/UIHelper.h"
#include "behavior/BehaviorFace.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "world/WorldFace.h"

void IMHostProgram::FillOwnRecord(PetInfo& own)
{
    CopyOwnPetInfo(own);
}

void IMHostProgram::RaisePetEvent(const char* event, const char* attribute)
{
    UIHelper::FireEventArgs(event, attribute);
}

std::string IMHostProgram::TipText(const char* key)
{
    return Neighbours::Desktop().TipText(key);
}

bool IMHostProgram::SayPetMessage(const char* text)
{
    return Neighbours::Behavior().ShowPetMessage(text != nullptr ? text : "");
}

int IMHostProgram::AutoAwayMinutes()
{
    ScriptValInt* values = Neighbours::Desktop().SystemValues();
    return values != nullptr ? values->GetInt(kSysAutoAwayMinutes, 5) : 5;
}

const PetLevelTable& IMHostProgram::Levels()
{
    return Neighbours::World().Levels();
}
