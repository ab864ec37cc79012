/*
 * Carries the two-pet session's requests out to the shell. Dashboard and command requests look the
 * framework up at the time of the call and do nothing without it, while the event filter and the
 * viewers go through the behaviour reference given at construction. During a fight the graphics
 * side holds a pointer to health_, a member of this object, so the destructor withdraws it before
 * that member dies.
 */
#include "app/MulticatHostProgram.h"

#include "app/CmdHandleChannel.h"
#include "app/FrameworkServer.h"
#include "app/UIHelper.h"
#include "behavior/BehaviorFace.h"
#include "gfx/GfxFace.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "petrec/PetInfo.h"
#include "im/im_manager_t.h"
#include "petrec/PetRules.h"

float MulticatHostProgram::FightHealth::RatioOf(const PetInfo& own, const PetInfo* partner, int32_t petUserId)
{
    const PetInfo* pet = nullptr;
    if (!own.jid.empty() && UserIdOfJid(own.jid) == petUserId)
        pet = &own;
    else if (partner != nullptr && !partner->jid.empty() && UserIdOfJid(partner->jid) == petUserId)
        pet = partner;
    if (pet == nullptr)
        return -1.0f;
    // A full value below 1 would divide by zero or turn the sign. Health 50 of 200 gives 0.25; 50
    // of 0 gives 50.
    const float limit = pet->extraValues[3] < 1 ? 1.0f : static_cast<float>(pet->extraValues[3]);
    return static_cast<float>(pet->attributes[3]) / limit;
}

float MulticatHostProgram::FightHealth::HealthRatio(int32_t petUserId)
{
    // Tested first because the own record is dereferenced below.
    if (!im_.IsLoggedIn())
        return -1.0f;
    return RatioOf(*im_.GetMyInfo(), im_.GetPartner(), petUserId);
}

MulticatHostProgram::~MulticatHostProgram()
{
    SetFightDisplay(false);
}

void MulticatHostProgram::SetFightDisplay(bool on)
{
    // Switching off removes only this object's own source, so one installed since by another
    // session stays.
    if (on)
        gfx_.SetHealthHost(&health_);
    else if (gfx_.GetHealthHost() == &health_)
        gfx_.SetHealthHost(nullptr);
}

void MulticatHostProgram::UpdateDashboard(bool force)
{
    if (FrameworkServer* framework = FrameworkServer::Instance())
        framework->UpdateDashboard(force);
}

void MulticatHostProgram::QueueUICommand(const char* name)
{
    FrameworkServer* framework = FrameworkServer::Instance();
    CmdDispatcher* dispatcher = framework != nullptr ? framework->GetCmdDispatcher() : nullptr;
    if (dispatcher != nullptr && name != nullptr)
        dispatcher->PostCmd(new CmdObject(name, kCmdUI));
}

void MulticatHostProgram::FireUIEventArgs(const char* name, const char* text)
{
    UIHelper::FireEventArgs(name, text);
}

void MulticatHostProgram::SetPkEventFilter(bool on)
{
    behaviour_.SetEventFilter(on ? new CmdHandleChannel::PKEventFilter() : nullptr);
}

void MulticatHostProgram::ResetGlobalViewers()
{
    behaviour_.CloseGlobalViewers();
}
