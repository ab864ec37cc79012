/*
 * Serves instant messaging by forwarding to the desktop, behaviour and world faces and to the
 * script events, with no state beyond the client reference. That client is handed to new two-pet
 * sessions, so it must outlive them as well as this object.
 */
#include "app/IMHostProgram.h"

#include "app/DesktopFace.h"
#include "app/FrameworkFunctions.h"
#ifdef _WIN32
#include "app/MulticatProgram.h"
#endif
#include "app/Neighbours.h"
#include "gfx/GfxFace.h"
#include "app/UIHelper.h"
#include "behavior/BehaviorFace.h"
#include "foundation/core/Log.h"
#include "foundation/core/NotBuiltYet.h"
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
    // A null text becomes an empty one before it reaches the behaviour face.
    return Neighbours::Behavior().ShowPetMessage(text != nullptr ? text : "");
}

int IMHostProgram::AutoAwayMinutes()
{
    ScriptValInt* values = Neighbours::Desktop().SystemValues();
    // The 5 stands in twice: when there is no table, and when the table has no such entry.
    return values != nullptr ? values->GetInt(kSysAutoAwayMinutes, 5) : 5;
}

const PetLevelTable& IMHostProgram::Levels()
{
    return Neighbours::World().Levels();
}

multicat_t* IMHostProgram::NewTwoPetSession(im_manager_t& session)
{
#ifndef _WIN32
    // The pets on the desktop need windows.
    (void)session;
    LogNotBuiltYet("two-pet session");
    return nullptr;
#else
    // The session lives on the pets' host of the program's world and under the controller, which
    // takes it from the caller.
    WorldFace& world = Neighbours::World();
    // Only the pets' host can be missing here; the controller comes in as a reference, so unlike
    // GameShellProgram::CreateTwoPetSession there is no session check.
    if (world.GetPetHost() == nullptr) {
        Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "no two-pet session: no pets' world\n");
        return nullptr;
    }
    return new MulticatProgram(world, Neighbours::Behavior(), Neighbours::Gfx(), session, client_);
#endif
}
